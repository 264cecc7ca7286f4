// Finding a level's row for a property handle: a range check on the handle's own index, then
// identity. A handle of another class that shares an index, one outside the level's range and
// one of no property are the level's base's to answer; a derived attribute, which has no
// index, is found by identity alone; a handle once read is kept for the next lookup.
#include "fixture_elements.hpp"

#include "framework/element/rows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace {

using namespace qf::zero;

meta::Property makeProperty(const char16_t* name, std::uint64_t index)
{
    meta::Property p(new meta::Property::Impl(collections_fixture::Meta::get().model, boost::uuids::nil_uuid(), name, nullptr));
    p.impl()->setIndex(index);
    return p;
}

// The level's own properties at positions 0..2 (indexes 4, 5, 6) and its derived one at 3.
const std::array<meta::Property, 4>& own()
{
    static const std::array<meta::Property, 4> handles{makeProperty(u"a", 4), makeProperty(u"b", 5), makeProperty(u"c", 6),
                                                       makeProperty(u"derived", 0)};
    return handles;
}

const meta::Property& ownAt(std::uint32_t, std::uint32_t position) { return own()[position]; }

constexpr cv::element::PropertyOps noOps{};
const cv::element::PropertyRow rows[] = {{.ops = &noOps, .propertyOf = &ownAt, .index = 4, .position = 0},
                                         {.ops = &noOps, .propertyOf = &ownAt, .index = 5, .position = 1},
                                         {.ops = &noOps, .propertyOf = &ownAt, .index = 6, .position = 2}};
const cv::element::PropertyRow derived[] = {{.ops = &noOps, .propertyOf = &ownAt, .position = 3}};
std::atomic<const void*> known[4]{};
const cv::element::LevelRows level{.rows = rows, .first = 4, .count = 3, .fieldRuns = 1, .derived = derived, .derivedCount = 1, .known = known};

} // namespace

TEST(RowLookup, OwnHandlesFindTheirRowsAndEverythingElseIsLeftToTheBase)
{
    const meta::Property sameIndexElsewhere = makeProperty(u"b", 5);
    const meta::Property beyond = makeProperty(u"d", 7);
    const meta::Property before = makeProperty(u"z", 3);
    const meta::Property none;
    struct Case {
        const char* what;
        const meta::Property& p;
        const cv::element::PropertyRow* stored;
        const cv::element::PropertyRow* reflected;
    };
    const Case cases[] = {
        {"first own", own()[0], &rows[0], &rows[0]},
        {"last own", own()[2], &rows[2], &rows[2]},
        {"derived own", own()[3], nullptr, &derived[0]},
        {"another class's property under an own index", sameIndexElsewhere, nullptr, nullptr},
        {"an index past the level", beyond, nullptr, nullptr},
        {"an index of a base level", before, nullptr, nullptr},
        {"no property", none, nullptr, nullptr},
    };
    // The second pass compares with the handles the first one kept.
    for (const char* pass : {"first lookup", "handles kept"}) {
        SCOPED_TRACE(pass);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(cv::element::storedRow(level, c.p), c.stored);
            EXPECT_EQ(cv::element::reflectedRow(level, c.p), c.reflected);
        }
    }
}

TEST(RowLookup, AnIndexFindsItsRowOnlyInsideTheLevelsRange)
{
    for (unsigned long index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        const cv::element::PropertyRow* row = cv::element::indexedRow(level, index);
        EXPECT_EQ(row, index >= 4 && index <= 6 ? &rows[index - 4] : nullptr);
    }
    const cv::element::LevelRows empty{};
    EXPECT_EQ(cv::element::indexedRow(empty, 0), nullptr);
    EXPECT_EQ(cv::element::reflectedRow(empty, own()[0]), nullptr);
}
