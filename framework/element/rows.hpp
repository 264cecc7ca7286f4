#pragma once
// A class level's own properties as constant rows read at run time. Each row names the
// operations record of its kind and value type (one per pair for the whole library), its
// property index, the position of its handle in the meta package, and where its value lives
// in the level's Impl, Storage (its old value) and BuilderImpl. The walks of rows.cpp hold
// every rule once; a generated virtual member hands its level's rows to one walk and the rest
// to its base.
//
// Field locators are byte offsets from the level object. The element, storage and builder
// classes derive singly and non-virtually from a polymorphic root, so every level shares the
// address of the object, and the framework's part sits at that address too.
#include "framework/collections/resolution_record.hpp"
#include "framework/element/element_common.hpp"
#include "framework/element/value_conversion.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace cv::element {

namespace meta = qf::zero::meta;
using ElementBase = ModelElement::Impl;
using StorageBase = ModelElement::Impl::Storage;

struct PropertyRow;

// A builder level as the rows see it: its own bytes, and the framework builder that keeps
// the bits of what was given.
struct BuilderLevel {
    char* base;
    ModelElement::Builder& framework;
};

template <class B>
BuilderLevel levelOf(const B& level)
{
    return {const_cast<char*>(reinterpret_cast<const char*>(&level)), level.frameworkBuilder()};
}

// What one kind does for one value type; null where the kind has nothing to do.
struct PropertyOps {
    bool containment = false;
    bool (*has)(const PropertyRow&, const ElementBase&) = nullptr;
    Value (*get)(const PropertyRow&, const ElementBase&, const Tag&) = nullptr;
    // Null for a many-valued property, which is not set reflectively at the class level.
    void (*set)(const PropertyRow&, ElementBase&, const Value&, const Tag&) = nullptr;
    void (*save)(const PropertyRow&, const ElementBase&, StorageBase&) = nullptr;
    void (*restore)(const PropertyRow&, ElementBase&, const StorageBase&) = nullptr;
    bool (*unchanged)(const PropertyRow&, const StorageBase&, const ElementBase&) = nullptr;
    Value (*oldValue)(const PropertyRow&, const StorageBase&) = nullptr;
    bool (*take)(const PropertyRow&, const BuilderLevel&, const Value&) = nullptr;
    bool (*takeChild)(const PropertyRow&, const BuilderLevel&, BuilderPtr&) = nullptr;
    void (*initFrom)(const PropertyRow&, ElementBase&, const BuilderLevel&) = nullptr;
    void (*fill)(const PropertyRow&, ElementBase&, const BuilderLevel&) = nullptr;
    void (*cascade)(const PropertyRow&, ElementBase&, const BuilderLevel&) = nullptr;
    void (*destroy)(const PropertyRow&, ElementBase&, bool, bool) = nullptr;
    void (*disassociate)(const PropertyRow&, ElementBase&) = nullptr;
    void (*invalidate)(const PropertyRow&, ElementBase&) = nullptr;
    void (*inverseAdd)(const PropertyRow&, ElementBase&, const ModelElement&) = nullptr;
    void (*inverseRemove)(const PropertyRow&, ElementBase&, const ModelElement&) = nullptr;
};

using PropertyAt = const meta::Property& (*)(std::uint32_t type, std::uint32_t position);

// The generator writes each row with named fields; a derived attribute's row leaves out what
// it does not have.
struct PropertyRow {
    const PropertyOps* ops = nullptr;
    PropertyAt propertyOf = nullptr;
    // The flat property index (base levels first); 0 for a derived attribute, which has none.
    std::uint32_t index = 0;
    // The handle: the own property at `position` of the meta package's type `type`.
    std::uint32_t type = 0;
    std::uint32_t position = 0;
    // Byte offsets of the value in the level's Impl, of its old value in the level's Storage,
    // and of what a builder was given in the level's BuilderImpl.
    std::uint32_t field = 0;
    std::uint32_t old = 0;
    std::uint32_t built = 0;
    // What the kind needs beside the record: the initial value and metamodel type of an
    // attribute, a child's class, a map's key function, a derived attribute's accessors.
    const void* extra = nullptr;

    const meta::Property& handle() const { return propertyOf(type, position); }
};

// The rows one walk visits, by their position in the level's rows, in the order it visits
// them: only those whose record has the walk's operation. A record of fifty attributes and one
// collection is invalidated with one call and no look at its attributes' records. The
// generator names each list of positions by the rows it holds (the single values a builder
// gives, the value lists, the children, the collections), and walks that pick the same rows
// share one list.
struct RowPicks {
    const std::uint8_t* at = nullptr;
    std::uint32_t count = 0;
};

// A level's rows: the stored ones by index (the level owns first .. first + count - 1), the
// runs of the order its fields are walked in, the derived attributes, which have no index,
// and the rows each walk picks. `known` keeps each row's handle (stored rows, then derived
// ones) once it was read, so that finding a row compares with it without asking the meta
// package again.
//
// The field order (attributes, single children, collections) is the index order within each
// group, so it is a few runs that each ascend by index: `fieldRun` gives each stored row its
// run, and is null where the field order is the index order. The walks over changed rows
// visit the changed bits once per run instead of every row.
struct LevelRows {
    const PropertyRow* rows = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    const std::uint8_t* fieldRun = nullptr;
    std::uint32_t fieldRuns = 0;
    const PropertyRow* derived = nullptr;
    std::uint32_t derivedCount = 0;
    std::atomic<const void*>* known = nullptr;
    // Index order: destroying, invalidating. Field order: the others.
    RowPicks initialising{};
    RowPicks filling{};
    RowPicks cascading{};
    RowPicks destroying{};
    RowPicks disassociating{};
    RowPicks invalidating{};
};

template <class T>
T& at(const void* object, std::uint32_t offset) noexcept
{
    return *reinterpret_cast<T*>(const_cast<char*>(static_cast<const char*>(object)) + offset);
}

template <class T>
T& at(const BuilderLevel& level, std::uint32_t offset) noexcept
{
    return *reinterpret_cast<T*>(level.base + offset);
}

inline bool bitOf(const BuilderLevel& level, std::uint32_t index) noexcept
{
    return level.framework.isSet(index);
}

// Rows found by handle identity: the stored ones (a range check on the handle's own index,
// then one comparison), and with them the derived attributes. Every reflective call walks
// them from the most derived level down, so they are inline: a level that does not own the
// property answers with a range check and no call.
inline const PropertyRow* indexedRow(const LevelRows& level, unsigned long index) noexcept
{
    return index - level.first < level.count ? &level.rows[index - level.first] : nullptr;
}

// Handles are compared by identity, never by name. The meta package's handles live as long as
// the package, so the one a row names is read once; racing first readers store the same one.
inline bool namesProperty(const LevelRows& level, std::uint32_t k, const PropertyRow& row, const meta::Property& p) noexcept
{
    const void* known = level.known[k].load(std::memory_order_relaxed);
    if (!known) [[unlikely]] {
        known = row.handle().getImpl();
        level.known[k].store(known, std::memory_order_relaxed);
    }
    return known == p.getImpl();
}

inline const PropertyRow* storedRow(const LevelRows& level, const meta::Property& p) noexcept
{
    const meta::Property::Impl* impl = p.impl();
    if (!impl) {
        return nullptr;
    }
    const PropertyRow* row = indexedRow(level, static_cast<unsigned long>(impl->getIndex()));
    return row && namesProperty(level, static_cast<std::uint32_t>(row - level.rows), *row, p) ? row : nullptr;
}

inline const PropertyRow* reflectedRow(const LevelRows& level, const meta::Property& p) noexcept
{
    if (const PropertyRow* row = storedRow(level, p)) {
        return row;
    }
    for (std::uint32_t k = 0; k < level.derivedCount; ++k) {
        if (p.getImpl() && namesProperty(level, level.count + k, level.derived[k], p)) {
            return &level.derived[k];
        }
    }
    return nullptr;
}

// The walks; each answers false (or null) for what the level does not own.
bool setReflected(const LevelRows& level, ElementBase& self, const meta::Property& p, const Value& v, const Tag& tag);
bool copyValue(const LevelRows& level, const ElementBase& self, StorageBase& s, unsigned long index);
void restoreChanged(const LevelRows& level, ElementBase& self, const StorageBase& s);
void revertUnchanged(const LevelRows& level, StorageBase& s, const ElementBase& self);
const PropertyRow* changedRow(const LevelRows& level, const StorageBase& s, const meta::Property& p) noexcept;
bool inverseAdd(const LevelRows& level, ElementBase& self, const ModelElement& element, const meta::Property& p);
bool inverseRemove(const LevelRows& level, ElementBase& self, const ModelElement& element, const meta::Property& p);
// In property order, single children and collections mixed as their indexes come.
void destroyAll(const LevelRows& level, ElementBase& self, bool a, bool b);
// Single children first, then collections: the field order.
void disassociateAll(const LevelRows& level, ElementBase& self);
// Every collection the level owns is reported, values and children alike, in property order.
void invalidateAll(const LevelRows& level, ElementBase& self);
// The level's own part of a new element: attributes from the builder. Its collections are
// made when first needed (collection_kinds.hpp), so a new element allocates once for itself.
void initFromBuilder(const LevelRows& level, ElementBase& self, const BuilderLevel& b);
// After the whole element is made, so that the changes the value lists announce find their storage.
void fillFromBuilder(const LevelRows& level, ElementBase& self, const BuilderLevel& b);
// Single children first, then collections, each in property order (the field order).
void cascadeCreation(const LevelRows& level, ElementBase& self, const BuilderLevel& b);
// A builder level takes its own properties and answers their index, or -1.
long takeValue(const LevelRows& level, const BuilderLevel& b, const meta::Property& p, const Value& v);
long takeChild(const LevelRows& level, const BuilderLevel& b, const meta::Property& p, BuilderPtr& child);

inline bool hasValue(const PropertyRow& row, const ElementBase& self) { return row.ops->has(row, self); }

} // namespace cv::element
