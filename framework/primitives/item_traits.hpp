#pragma once
// How each item type of a collection of plain values (and each key type of an element map)
// finds its meta type, is read out of a Value and is carried in one.
//
// A specialisation gives:
//   Cell                          the datum a Value's cell holds for the item
//   static meta::Type metaType()  the item's meta type (possibly an empty handle)
//   static E read(const Value&)   the item a Value holds; raises CannotCastIncompatibleTypes
//                                 when the Value's type does not fit
//   static Cell toCell(const E&)  the cell datum of an item
#include "framework/primitives/primitive_meta_types.hpp"
#include "framework/values/datum_kinds.hpp"
#include "framework/values/registry_type_names.hpp"
#include "framework/values/std_string_type.hpp"
#include "framework/values/typed_values.hpp"
#include "framework/values/value_cells.hpp"

#include "qf0/registry/meta_registry.hpp"
#include "qf0/value/value.hpp"

#include <cstdint>
#include <string>

namespace qf::zero::internal {

template <class E, class Enable = void>
struct ItemTraits;

// Items read with the framework's typed getter.
template <class E, auto MetaType>
struct GetterReadItem {
    using Cell = E;
    static meta::Type metaType() { return MetaType(); }
    static E read(const Value& value) { return value.getValue<E>(); }
    static const E& toCell(const E& item) noexcept { return item; }
};

// Items read straight from the cell after the check; an empty Value gives E's zero.
template <class E, auto MetaType>
struct CellReadItem {
    using Cell = E;
    static meta::Type metaType() { return MetaType(); }
    static E read(const Value& value)
    {
        value.checkCompatible<E>();
        return value.hasCell() ? *static_cast<const E*>(value.getCell()) : E{};
    }
    static const E& toCell(const E& item) noexcept { return item; }
};

template <>
struct ItemTraits<bool> : CellReadItem<bool, &meta::internal::getBooleanType> {};
template <>
struct ItemTraits<double> : CellReadItem<double, &meta::internal::getRealType> {};
template <>
struct ItemTraits<int> : GetterReadItem<int, &meta::internal::getIntegerType> {};
template <>
struct ItemTraits<unsigned int> : GetterReadItem<unsigned int, &meta::internal::getUnlimitedNaturalType> {};
template <>
struct ItemTraits<unsigned long> : GetterReadItem<unsigned long, &meta::internal::getUInteger64Type> {};
template <>
struct ItemTraits<std::string> : GetterReadItem<std::string, &meta::internal::getStdStringType> {};
template <>
struct ItemTraits<std::u16string> : GetterReadItem<std::u16string, &meta::internal::getStringType> {};

// The package's enumerations and value types are looked up in the registry by their
// qualified name on every use: they are known only once the package is registered.
template <class E>
meta::Type packageTypeOf()
{
    return meta::MetaRegistry::getInstance()->getType(values::RegistryTypeName<E>::value);
}

template <values::ValueRecord E>
struct ItemTraits<E> {
    using Cell = E;
    static meta::Type metaType() { return packageTypeOf<E>(); }
    static E read(const Value& value) { return value.getValue<E>(); }
    static const E& toCell(const E& item) noexcept { return item; }
};

// An enumerator travels as its 32-bit value widened with its sign to a 64-bit cell, and is
// read back from the low 32 bits, so every 32-bit value comes back unchanged.
template <values::PackageEnumeration E>
struct ItemTraits<E> {
    using Cell = unsigned long;
    static meta::Type metaType() { return packageTypeOf<E>(); }
    static E read(const Value& value)
    {
        value.checkCompatible<E>();
        return static_cast<E>(values::readLow32(value));
    }
    static Cell toCell(const E& item) noexcept { return values::enumeratorCell(static_cast<std::int32_t>(item)); }
};

} // namespace qf::zero::internal
