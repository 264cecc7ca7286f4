#include "framework/element/rows.hpp"

namespace cv::element {

namespace {

// Handles are compared by identity, never by name. The meta package's handles live as long as
// the package, so the one a row names is read once; racing first readers store the same one.
bool names(const LevelRows& level, std::uint32_t k, const PropertyRow& row, const meta::Property& p)
{
    const void* known = level.known[k].load(std::memory_order_relaxed);
    if (!known) {
        known = row.handle().getImpl();
        level.known[k].store(known, std::memory_order_relaxed);
    }
    return known == p.getImpl();
}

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

const PropertyRow* indexedRow(const LevelRows& level, unsigned long index) noexcept
{
    return index - level.first < level.count ? &level.rows[index - level.first] : nullptr;
}

const PropertyRow* storedRow(const LevelRows& level, const meta::Property& p) noexcept
{
    const meta::Property::Impl* impl = p.impl();
    if (!impl) {
        return nullptr;
    }
    const PropertyRow* row = indexedRow(level, static_cast<unsigned long>(impl->getIndex()));
    return row && names(level, static_cast<std::uint32_t>(row - level.rows), *row, p) ? row : nullptr;
}

const PropertyRow* reflectedRow(const LevelRows& level, const meta::Property& p) noexcept
{
    if (const PropertyRow* row = storedRow(level, p)) {
        return row;
    }
    for (std::uint32_t k = 0; k < level.derivedCount; ++k) {
        if (p.getImpl() && names(level, level.count + k, level.derived[k], p)) {
            return &level.derived[k];
        }
    }
    return nullptr;
}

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
