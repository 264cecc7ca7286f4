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
#include "qf0/value/value.hpp"

namespace qf::zero::values {

// Cells are read by their leading bytes (an enumerator is the low half of its 64-bit cell).
static_assert(std::endian::native == std::endian::little, "cells are read as little-endian");

// Gives `value` a cell holding `datum` and the generic functions of T. The deleter is in
// place before anything else can fail, so a value that is dropped frees its cell.
template <GenericDatum T, class U>
void attachCell(Value& value, U&& datum)
{
    value.m_cell = new T(std::forward<U>(datum));
    value.m_deleter = &Value::genericDeleter<T>;
    value.m_cloner = &Value::genericCloner<T>;
    value.m_comparator = &Value::genericComparator<T>;
    value.m_hasher = &Value::genericHasher<T>;
    value.m_extractor = nullptr;
}

// A managed single value of `type` holding `datum`, not yet checked.
template <GenericDatum T, class U>
Value makeSingleValue(const meta::Type& type, U&& datum)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_SINGLE;
    attachCell<T>(value, std::forward<U>(datum));
    return value;
}

// The cell of an enumeration value: the enumerator widened with its sign.
constexpr unsigned long enumeratorCell(std::int32_t enumerator) noexcept
{
    return static_cast<unsigned long>(static_cast<std::int64_t>(enumerator));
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
inline Value makeEnumeratorValue(const meta::Type& type, std::int32_t enumerator)
{
    return Value(type, enumeratorCell(enumerator), VALUE_SINGLE);
}

// The datum of a checked single value whose cell is present.
template <StandardPrimitive P>
P readPrimitiveCell(const Value& value)
{
    if constexpr (std::is_same_v<P, int> || std::is_same_v<P, unsigned int>) {
        // The first 32 bits: an enumeration value lets its enumerator through here.
        P datum{};
        std::memcpy(&datum, value.m_cell, sizeof datum);
        return datum;
    } else {
        return *static_cast<const P*>(value.m_cell);
    }
}

// The first 32 bits of the cell (the enumerator of an enumeration value); 0 without a cell.
inline std::int32_t readLow32(const Value& value) noexcept
{
    return value.m_cell ? readPrimitiveCell<int>(value) : 0;
}

// An optional value of `type` that holds nothing: no cell and no functions.
inline Value makeEmptyOptionalValue(const meta::Type& type)
{
    Value value;
    value.m_type = type;
    value.m_kind = VALUE_OPTIONAL;
    return value;
}

} // namespace qf::zero::values
