#include "framework/element/rows.hpp"

#include <boost/dynamic_bitset.hpp>

#include <cassert>
#include <cstddef>

namespace cv::element {

namespace {

// The level's own containment `p`; null for any other property.
const PropertyRow* containmentRow(const LevelRows& level, const meta::Property& p) noexcept
{
    const PropertyRow* row = storedRow(level, p);
    return row && row->ops->containment ? row : nullptr;
}

// The level's stored rows in field order, by position: each run of the field order in turn,
// its rows ascending by index.
template <class F>
void inFieldOrder(const LevelRows& level, F&& f)
{
    for (std::uint32_t run = 0; run < level.fieldRuns; ++run) {
        for (std::uint32_t k = 0; k < level.count; ++k) {
            if (!level.fieldRun || level.fieldRun[k] == run) {
                f(k);
            }
        }
    }
}

// The generator picks each walk's rows from the kinds it knows; the records are what the
// walks call. A debug build checks at every walk that the picks are exactly the rows whose
// record has the walk's operation, in the walk's order, so a kind that gains an operation
// cannot be left out of a walk unnoticed.
template <class Op>
void checkPicks([[maybe_unused]] const LevelRows& level, [[maybe_unused]] const RowPicks& picks,
                [[maybe_unused]] Op PropertyOps::*op, [[maybe_unused]] bool fieldOrder)
{
#ifndef NDEBUG
    std::uint32_t next = 0;
    auto expect = [&](std::uint32_t k) {
        if (level.rows[k].ops->*op) {
            assert(next < picks.count && picks.at[next] == k && "a walk's picks are not the rows with its operation");
            ++next;
        }
    };
    if (fieldOrder) {
        inFieldOrder(level, expect);
    } else {
        for (std::uint32_t k = 0; k < level.count; ++k) {
            expect(k);
        }
    }
    assert(next == picks.count && "a walk's picks are not the rows with its operation");
#endif
}

template <class Op, class F>
void inPicks(const LevelRows& level, const RowPicks& picks, Op PropertyOps::*op, bool fieldOrder, F&& f)
{
    checkPicks(level, picks, op, fieldOrder);
    for (std::uint32_t k = 0; k < picks.count; ++k) {
        const PropertyRow& row = level.rows[picks.at[k]];
        f(row, row.ops->*op);
    }
}

constexpr bool FIELD_ORDER = true;
constexpr bool INDEX_ORDER = false;

// The level's rows whose property the storage marks changed, in field order: its changed bits
// once per run of the field order. A record that changed a few properties, or none of this
// level's, is not walked row by row. The bits are read as the walk goes, as `f` may clear the
// one it was handed.
template <class F>
void changedInFieldOrder(const LevelRows& level, const StorageBase& s, F&& f)
{
    const boost::dynamic_bitset<>& bits = s.changedBits();
    const std::size_t end = std::size_t{level.first} + level.count;
    auto firstChanged = [&] { return level.first == 0 ? bits.find_first() : bits.find_next(level.first - 1); };
    if (firstChanged() >= end) { // npos included
        return;
    }
    for (std::uint32_t run = 0; run < level.fieldRuns; ++run) {
        for (std::size_t i = firstChanged(); i < end; i = bits.find_next(i)) {
            const auto k = static_cast<std::uint32_t>(i - level.first);
            if (!level.fieldRun || level.fieldRun[k] == run) {
                f(level.rows[k]);
            }
        }
    }
}

} // namespace

bool setReflected(const LevelRows& level, ElementBase& self, const meta::Property& p, const Value& v, const Tag& tag)
{
    const PropertyRow* row = reflectedRow(level, p);
    if (!row || !row->ops->set) {
        return false;
    }
    row->ops->set(*row, self, v, tag);
    return true;
}

bool copyValue(const LevelRows& level, const ElementBase& self, StorageBase& s, unsigned long index)
{
    const PropertyRow* row = indexedRow(level, index);
    if (!row) {
        return false;
    }
    row->ops->save(*row, self, s);
    return true;
}

void restoreChanged(const LevelRows& level, ElementBase& self, const StorageBase& s)
{
    changedInFieldOrder(level, s, [&](const PropertyRow& row) { row.ops->restore(row, self, s); });
}

void revertUnchanged(const LevelRows& level, StorageBase& s, const ElementBase& self)
{
    changedInFieldOrder(level, s, [&](const PropertyRow& row) {
        if (row.ops->unchanged(row, s, self)) {
            s.setChanged(row.index, false);
        }
    });
}

const PropertyRow* changedRow(const LevelRows& level, const StorageBase& s, const meta::Property& p) noexcept
{
    const PropertyRow* row = storedRow(level, p);
    return row && s.isChanged(row->index) ? row : nullptr;
}

bool inverseAdd(const LevelRows& level, ElementBase& self, const ModelElement& element, const meta::Property& p)
{
    const PropertyRow* row = containmentRow(level, p);
    if (row) {
        row->ops->inverseAdd(*row, self, element);
    }
    return row != nullptr;
}

bool inverseRemove(const LevelRows& level, ElementBase& self, const ModelElement& element, const meta::Property& p)
{
    const PropertyRow* row = containmentRow(level, p);
    if (row) {
        row->ops->inverseRemove(*row, self, element);
    }
    return row != nullptr;
}

void destroyAll(const LevelRows& level, ElementBase& self, bool a, bool b)
{
    inPicks(level, level.destroying, &PropertyOps::destroy, INDEX_ORDER,
            [&](const PropertyRow& row, auto call) { call(row, self, a, b); });
}

void disassociateAll(const LevelRows& level, ElementBase& self)
{
    inPicks(level, level.disassociating, &PropertyOps::disassociate, FIELD_ORDER,
            [&](const PropertyRow& row, auto call) { call(row, self); });
}

void invalidateAll(const LevelRows& level, ElementBase& self)
{
    inPicks(level, level.invalidating, &PropertyOps::invalidate, INDEX_ORDER,
            [&](const PropertyRow& row, auto call) { call(row, self); });
}

void initFromBuilder(const LevelRows& level, ElementBase& self, const BuilderLevel& b)
{
    inPicks(level, level.initialising, &PropertyOps::initFrom, FIELD_ORDER,
            [&](const PropertyRow& row, auto call) { call(row, self, b); });
}

void fillFromBuilder(const LevelRows& level, ElementBase& self, const BuilderLevel& b)
{
    inPicks(level, level.filling, &PropertyOps::fill, FIELD_ORDER,
            [&](const PropertyRow& row, auto call) { call(row, self, b); });
}

void cascadeCreation(const LevelRows& level, ElementBase& self, const BuilderLevel& b)
{
    inPicks(level, level.cascading, &PropertyOps::cascade, FIELD_ORDER,
            [&](const PropertyRow& row, auto call) { call(row, self, b); });
}

long takeValue(const LevelRows& level, const BuilderLevel& b, const meta::Property& p, const Value& v)
{
    const PropertyRow* row = storedRow(level, p);
    if (!row || row->ops->containment || !row->ops->take(*row, b, v)) {
        return -1;
    }
    return static_cast<long>(row->index);
}

long takeChild(const LevelRows& level, const BuilderLevel& b, const meta::Property& p, BuilderPtr& child)
{
    const PropertyRow* row = storedRow(level, p);
    if (!row || !row->ops->containment || !row->ops->takeChild(*row, b, child)) {
        return -1;
    }
    return static_cast<long>(row->index);
}

} // namespace cv::element
