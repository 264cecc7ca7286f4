#include "framework/element/rows.hpp"

namespace cv::element {

namespace {

// The level's own containment `p`; null for any other property.
const PropertyRow* containmentRow(const LevelRows& level, const meta::Property& p) noexcept
{
    const PropertyRow* row = storedRow(level, p);
    return row && row->ops->containment ? row : nullptr;
}

template <class F>
void inFieldOrder(const LevelRows& level, F&& f)
{
    for (std::uint32_t k = 0; k < level.count; ++k) {
        f(level.rows[level.fieldOrder[k]]);
    }
}

template <class F>
void inIndexOrder(const LevelRows& level, F&& f)
{
    for (std::uint32_t k = 0; k < level.count; ++k) {
        f(level.rows[k]);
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
    inFieldOrder(level, [&](const PropertyRow& row) {
        if (s.isChanged(row.index)) {
            row.ops->restore(row, self, s);
        }
    });
}

void revertUnchanged(const LevelRows& level, StorageBase& s, const ElementBase& self)
{
    inFieldOrder(level, [&](const PropertyRow& row) {
        if (s.isChanged(row.index) && row.ops->unchanged(row, s, self)) {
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
    inIndexOrder(level, [&](const PropertyRow& row) {
        if (row.ops->destroy) {
            row.ops->destroy(row, self, a, b);
        }
    });
}

void disassociateAll(const LevelRows& level, ElementBase& self)
{
    inFieldOrder(level, [&](const PropertyRow& row) {
        if (row.ops->disassociate) {
            row.ops->disassociate(row, self);
        }
    });
}

void invalidateAll(const LevelRows& level, ElementBase& self)
{
    inIndexOrder(level, [&](const PropertyRow& row) {
        if (row.ops->invalidate) {
            row.ops->invalidate(row, self);
        }
    });
}

void initFromBuilder(const LevelRows& level, ElementBase& self, const BuilderLevel& b)
{
    inFieldOrder(level, [&](const PropertyRow& row) {
        if (row.ops->initFrom) {
            row.ops->initFrom(row, self, b);
        }
    });
}

void fillFromBuilder(const LevelRows& level, ElementBase& self, const BuilderLevel& b)
{
    inFieldOrder(level, [&](const PropertyRow& row) {
        if (row.ops->fill) {
            row.ops->fill(row, self, b);
        }
    });
}

void cascadeCreation(const LevelRows& level, ElementBase& self, const BuilderLevel& b)
{
    inFieldOrder(level, [&](const PropertyRow& row) {
        if (row.ops->cascade) {
            row.ops->cascade(row, self, b);
        }
    });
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
