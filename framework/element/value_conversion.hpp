#pragma once
// Values of one attribute type in and out of qf::zero::Value, the enumerations in their own
// 64-bit cells, everything else through the typed value builders and readers.
#include "framework/values/typed_values.hpp"
#include "framework/values/value_cells.hpp"

#include <boost/optional.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace cv::element {

using qf::zero::Value;
namespace meta = qf::zero::meta;

// A single value of an attribute of type `type` (the property's, which its row names): a
// type handle, or a CarriedType the value keeps as it is (borrowed or counted).
template <class T, class H>
Value toValue(const H& type, const T& datum)
{
    if constexpr (std::is_enum_v<T>) {
        Value value = qf::zero::values::makeEnumeratorValue(type, static_cast<std::int32_t>(datum));
        // The package's enumerations and the imported ones alike: checked by registered type.
        if constexpr (qf::zero::values::RegistryType<T>) {
            value.checkCompatible<T>();
        }
        return value;
    } else {
        return Value::createPrimitiveValue<T>(type, datum, true);
    }
}

// An optional attribute: the single form with a value, the empty optional form without.
template <class T, class H>
Value optionalToValue(const H& type, const boost::optional<T>& datum)
{
    return datum ? toValue<T>(type, *datum) : qf::zero::values::makeEmptyOptionalValue(type);
}

template <class T>
T fromValue(const Value& value)
{
    if constexpr (std::is_enum_v<T> && qf::zero::values::RegistryType<T>) {
        value.checkCompatible<T>();
        return static_cast<T>(qf::zero::values::readLow32(value));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(qf::zero::values::readLow32(value));
    } else {
        return value.getValue<T>();
    }
}

// An optional attribute takes a plain single value as a set optional and an optional value
// as it comes.
template <class T>
boost::optional<T> optionalFromValue(const Value& value)
{
    if (value.getKind() == qf::zero::VALUE_SINGLE) {
        return fromValue<T>(value);
    }
    return value.getValue<boost::optional<T>>();
}

// The setter's equality: a double by ==, so a NaN always counts as a change.
template <class T>
bool sameValue(const T& a, const T& b)
{
    return a == b;
}
// A text by its bytes: the standard comparison of 16-bit characters goes one at a time, and
// every setter of a text compares before it changes anything.
inline bool sameValue(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

} // namespace cv::element
