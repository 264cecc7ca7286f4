// The walks over a level's changed rows read the storage's changed bits of the level's range
// only and visit them in field order, which is a few runs that each ascend by index; the
// bits of other levels, bits past the storage's size and rows left unchanged are not visited.
// A walk over picked rows is checked in a debug build against the rows' records.
#include "fixture_elements.hpp"

#include "framework/element/rows.hpp"

#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using namespace qf::zero;

// The row operations are captureless function pointers, so they report through this log, which
// lives for the whole process. It must be emptied before each walk that is compared, or earlier
// visits stay at its front.
std::vector<std::uint32_t>& visited()
{
    static std::vector<std::uint32_t> indexes;
    return indexes;
}

// Holds the indexes that unchangedRow answers true for. While it is empty, every row counts as
// differing from its saved value.
std::set<std::uint32_t>& asSaved()
{
    static std::set<std::uint32_t> indexes;
    return indexes;
}

void restoreRow(const cv::element::PropertyRow& row, cv::element::ElementBase&, const cv::element::StorageBase&)
{
    visited().push_back(row.index);
}

// The visit is logged before the answer is given, so rows that stay changed show up in the log as
// well.
bool unchangedRow(const cv::element::PropertyRow& row, const cv::element::StorageBase&, const cv::element::ElementBase&)
{
    visited().push_back(row.index);
    return asSaved().count(row.index) != 0;
}

void invalidateRow(const cv::element::PropertyRow& row, cv::element::ElementBase&) { visited().push_back(row.index); }

const meta::Property& noHandle(std::uint32_t, std::uint32_t)
{
    static const meta::Property none;
    return none;
}

// These rows leave invalidate null. That null is what separates them from the collection rows, and
// the picks of an invalidating walk have to agree with it.
constexpr cv::element::PropertyOps stored{.restore = &restoreRow, .unchanged = &unchangedRow};
constexpr cv::element::PropertyOps collection{.restore = &restoreRow, .unchanged = &unchangedRow, .invalidate = &invalidateRow};

// Indexes 60..67, across a word of the bits. Field order: 60 61 64 65 67 | 63 | 62 66, as a
// level of attributes (and a value list at 65), a single child and two collections of children.
constexpr std::uint32_t FIRST = 60;
// A row's index is FIRST plus its position, so position 5 is index 65. The picks and fieldRun are
// by position, while the changed bits and the log are by index.
const cv::element::PropertyRow rows[] = {
    {.ops = &stored, .propertyOf = &noHandle, .index = 60, .position = 0},
    {.ops = &stored, .propertyOf = &noHandle, .index = 61, .position = 1},
    {.ops = &collection, .propertyOf = &noHandle, .index = 62, .position = 2},
    {.ops = &stored, .propertyOf = &noHandle, .index = 63, .position = 3},
    {.ops = &stored, .propertyOf = &noHandle, .index = 64, .position = 4},
    {.ops = &collection, .propertyOf = &noHandle, .index = 65, .position = 5},
    {.ops = &collection, .propertyOf = &noHandle, .index = 66, .position = 6},
    {.ops = &stored, .propertyOf = &noHandle, .index = 67, .position = 7}};
// Gives the run of each row by position: run 0 holds positions 0, 1, 4, 5 and 7, run 1 holds 3,
// run 2 holds 2 and 6. The row at 65 has collection operations yet sits in run 0, so the run can't
// be derived from the operations.
constexpr std::uint8_t fieldRun[] = {0, 0, 2, 1, 0, 0, 2, 0};
// Positions, not indexes, in ascending order: exactly the rows whose operations have invalidate.
constexpr std::uint8_t collectionRows[] = {2, 5, 6};
std::atomic<const void*> known[8]{};
const cv::element::LevelRows level{.rows = rows,
                                   .first = FIRST,
                                   .count = 8,
                                   .fieldRun = fieldRun,
                                   .fieldRuns = 3,
                                   .known = known,
                                   .invalidating = {collectionRows, 3}};

struct Changed {
    const char* what;
    std::size_t bitCount;
    std::vector<std::uint32_t> set;
    std::vector<std::uint32_t> fieldOrder; // the changed rows of the level, as visited
};

// Expected orders follow from fieldRun, not from the order in which bits are set. With 64 bits,
// indexes 0 to 63 exist, so rows 64 to 67 have no bit; 60 is in run 0, 63 in run 1 and 62 in run
// 2, which gives 60, 63, 62.
const std::vector<Changed>& changedCases()
{
    static const std::vector<Changed> cases{
        {"nothing changed", 128, {}, {}},
        {"only other levels' properties", 128, {1, 59, 68, 100}, {}},
        {"every row, with neighbours", 128, {59, 60, 61, 62, 63, 64, 65, 66, 67, 68}, {60, 61, 64, 65, 67, 63, 62, 66}},
        {"one row of each run, backwards by index", 128, {67, 66, 63}, {67, 63, 66}},
        {"the first and last row", 68, {60, 67}, {60, 67}},
        {"bits that end inside the level", 64, {60, 62, 63}, {60, 63, 62}},
        {"bits that end before the level", 40, {3}, {}},
    };
    return cases;
}

struct Fixture : ::testing::Test {
    collections_fixture::Item item = collections_fixture::makeItem(collections_fixture::Meta::get().model);

    // Only marks bits and saves no values, which is enough because the row operations here never
    // read the storage. Each index in a case must lie below its bitCount.
    std::unique_ptr<cv::element::StorageBase> storage(const Changed& c)
    {
        auto s = std::make_unique<cv::element::StorageBase>(boost::uuids::nil_uuid(), collections_fixture::Meta::get().model,
                                                            collections_fixture::Meta::get().holder, c.bitCount);
        for (std::uint32_t index : c.set) {
            s->setChanged(index);
        }
        return s;
    }
    // A new fixture is built for each test, but the two static containers outlive it and would
    // carry one test's entries into the next.
    void SetUp() override
    {
        visited().clear();
        asSaved().clear();
    }
};

using RowWalks = Fixture;

TEST_F(RowWalks, ARestoreVisitsTheLevelsChangedRowsInFieldOrder)
{
    for (const Changed& c : changedCases()) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not once per case, so the loop has to empty the log itself.
        visited().clear();
        auto s = storage(c);
        cv::element::restoreChanged(level, *item.getImpl(), *s);
        EXPECT_EQ(visited(), c.fieldOrder);
    }
}

TEST_F(RowWalks, RevertingClearsOnlyTheLevelsRowsThatAreAsSavedAndKeepsEveryOtherBit)
{
    for (const Changed& c : changedCases()) {
        SCOPED_TRACE(c.what);
        visited().clear();
        // Every other changed row of the level is as saved; the neighbours' bits are no row's.
        asSaved() = {59, 61, 62, 64, 67, 68};
        auto s = storage(c);
        cv::element::revertUnchanged(level, *s, *item.getImpl());
        EXPECT_EQ(visited(), c.fieldOrder);
        for (std::uint32_t index : c.set) {
            // In the case with every row set, 61, 62, 64 and 67 lose their bits while 60, 63, 65
            // and 66 keep theirs. 59 and 68 are listed as saved too, yet stay set because they lie
            // outside 60 to 67.
            const bool inLevel = index >= FIRST && index < FIRST + 8;
            EXPECT_EQ(s->isChanged(index), !(inLevel && asSaved().count(index))) << index;
        }
    }
}

TEST_F(RowWalks, AWalkOverPickedRowsCallsThemInTheirOrder)
{
    // No storage is involved, so changed bits play no part. The order is that of the picks: field
    // order would have given 65, 62, 66.
    cv::element::invalidateAll(level, *item.getImpl());
    EXPECT_EQ(visited(), (std::vector<std::uint32_t>{62, 65, 66}));
}

TEST_F(RowWalks, PicksThatDisagreeWithTheRecordsAreCaughtInADebugBuild)
{
#ifdef NDEBUG
    GTEST_SKIP() << "only a debug build checks the picks";
#endif
    constexpr std::uint8_t missing[] = {2, 6};
    constexpr std::uint8_t extra[] = {2, 3, 5, 6};
    constexpr std::uint8_t reordered[] = {5, 2, 6};
    struct Case {
        const char* what;
        cv::element::RowPicks picks;
    };
    // The first case drops position 5, the second adds position 3, whose operations have no
    // invalidate, and the third puts 5 ahead of 2.
    for (const Case& c : {Case{"a row with the operation left out", {missing, 2}},
                          Case{"a row without the operation picked", {extra, 4}},
                          Case{"rows out of the walk's order", {reordered, 3}}}) {
        SCOPED_TRACE(c.what);
        // Copying the level copies its pointers, so the rows stay shared and only the picks
        // differ; the shared level is left as it was for other tests.
        cv::element::LevelRows wrong = level;
        wrong.invalidating = c.picks;
        EXPECT_DEATH(cv::element::invalidateAll(wrong, *item.getImpl()), "picks are not the rows with its operation");
    }
}

} // namespace
