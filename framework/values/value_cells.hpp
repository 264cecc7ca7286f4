#pragma once
// Filling and reading the cell of a qf::zero::Value: the steps every typed builder, reader
// and serializer of this library shares.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "framework/values/datum_kinds.hpp"
#include "framework/values/generic_functions.hpp"
#include "framework/values/value_checks.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/value/value.hpp"

namespace qf::zero::values {

// Cells are read by their leading bytes (an enumerator is the low half of its 64-bit cell).
static_assert(std::endian::native == std::endian::little, "cells are read as little-endian");

// Gives `value` a cell holding `datum` (in the value itself when T fits) and the generic
// functions of T. The deleter is in place before anything else can fail, so a value that is
// dropped frees its cell.
template <GenericDatum T, class U>
void attachCell(Value& value, U&& datum)
{
    value.emplaceCell<T>(std::forward<U>(datum));
    value.m_deleter = &Value::genericDeleter<T>;
    value.m_cloner = &Value::genericCloner<T>;
    value.m_comparator = &Value::genericComparator<T>;
    value.m_hasher = &Value::genericHasher<T>;
    value.m_extractor = nullptr;
}

// The cell of an enumeration value: the enumerator widened with its sign.
constexpr unsigned long enumeratorCell(std::int32_t enumerator) noexcept
{
    return static_cast<unsigned long>(static_cast<std::int64_t>(enumerator));
}

// The integer data held in 32-bit cells.
template <class T>
constexpr bool kInteger32 = std::is_same_v<T, int> || std::is_same_v<T, unsigned int>;

// Whether a 32-bit integer datum given `type` is an enumerator: the check of the integer
// types lets enumeration types through, and such a value must then have the enumeration's
// own 64-bit cell, or a reader of the whole cell (and the comparator of another enumeration
// value) would read past it.
template <class T>
bool isEnumeratorDatum(const meta::Type& type) noexcept
{
    return type.getImpl() && type.getImpl() != standardTypeOf<T>().getImpl() && internal::isEnumType(type);
}

// A managed single value of `type` holding `datum`, not yet checked. A 32-bit integer for
// an enumeration type makes that enumeration's value: the enumerator in a 64-bit cell
// widened with its sign, with the functions of unsigned long. `type` is any type handle; a
// borrowed CarriedType stays borrowed in the value.
template <GenericDatum T, class H, class U>
    requires std::is_base_of_v<meta::Type, H>
Value makeSingleValue(const H& type, U&& datum)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_SINGLE;
    if constexpr (kInteger32<T>) {
        if (isEnumeratorDatum<T>(type)) {
            attachCell<unsigned long>(value, enumeratorCell(static_cast<std::int32_t>(datum)));
            return value;
        }
    }
    attachCell<T>(value, std::forward<U>(datum));
    return value;
}

} // namespace qf::zero::values

namespace qf::zero {

// Only enumeration values are made this way: a 64-bit cell with the functions of unsigned
// long. The caller checks the value it made.
template <class T>
Value::Value(const meta::Type& type, const T& datum, ValueFlags kind)
{
    static_assert(std::is_same_v<T, unsigned long>, "values are made from a type and a 64-bit cell only");
    m_type = type;
    m_kind = kind;
    values::attachCell<unsigned long>(*this, datum);
}

} // namespace qf::zero

namespace qf::zero::values {

// A single enumeration value of `type`, not yet checked.
template <class H>
    requires std::is_base_of_v<meta::Type, H>
Value makeEnumeratorValue(const H& type, std::int32_t enumerator)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_SINGLE;
    attachCell<unsigned long>(value, enumeratorCell(enumerator));
    return value;
}

// The first 32 bits of the cell (the enumerator of an enumeration value); 0 without a cell.
// Every cell an integer or enumeration value has holds at least these.
inline std::int32_t readLow32(const Value& value) noexcept
{
    std::int32_t datum = 0;
    if (value.m_cell) {
        std::memcpy(&datum, value.m_cell, sizeof datum);
    }
    return datum;
}

// The datum of a checked single value whose cell is present. The integer checks let an
// enumeration value through, whose enumerator is read as the 32 bits at the cell and, for
// unsigned long, widened with its sign: never more than an enumerator's cell is sure to hold.
template <StandardPrimitive P>
P readPrimitiveCell(const Value& value)
{
    if constexpr (kInteger32<P>) {
        return static_cast<P>(readLow32(value));
    } else if constexpr (std::is_same_v<P, unsigned long>) {
        if (hasType(value, standardTypeOf<unsigned long>())) {
            return *static_cast<const unsigned long*>(value.m_cell);
        }
        return enumeratorCell(readLow32(value));
    } else {
        return *static_cast<const P*>(value.m_cell);
    }
}

// An optional value of `type` that holds nothing: no cell and no functions.
template <class H>
    requires std::is_base_of_v<meta::Type, H>
Value makeEmptyOptionalValue(const H& type)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_OPTIONAL;
    return value;
}

} // namespace qf::zero::values
