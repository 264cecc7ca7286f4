#pragma once
// The comparator, hasher, cloner and deleter a qf::zero::Value keeps for its datum. They
// are fixed when the value is built, so the framework compares, hashes, copies and frees
// values through one indirect call with no type test.
#include <cstdint>
#include <functional>

#include <boost/uuid/uuid.hpp>

#include "framework/values/datum_kinds.hpp"
#include "framework/values/hash_combine.hpp"
#include "qf0/services/qf0_hasher.hpp"
#include "qf0/value/value.hpp"

namespace qf::zero::values {

// An enumerator as a collection item hashes as its value widened with its sign.
template <PackageEnumeration E>
std::uint64_t datumHash(const E& value) noexcept
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(value)));
}

template <StandardPrimitive T>
std::uint64_t datumHash(const T& value)
{
    if constexpr (std::is_same_v<T, kyArray_tag*>) {
        return services::hashers::QF0Hasher<kyArray_tag*, void>()(value);
    } else if constexpr (std::is_integral_v<T>) {
        // int widens with its sign, the unsigned types with zeros.
        return static_cast<std::uint64_t>(value);
    } else {
        // The standard library's hashes; for reals 0 for both zeros.
        return std::hash<T>()(value);
    }
}

template <ValueRecord T>
std::uint64_t datumHash(const T& value)
{
    return std::hash<T>()(value);
}

template <ElementHandle T>
std::uint64_t datumHash(const T& element)
{
    // The element must not go while its uuid is read.
    const T held(element);
    return held.getImpl() ? services::hashers::QF0Hasher<boost::uuids::uuid, void>()(held.getImpl()->getUuid()) : 0;
}

// The items folded in container order (a set's is ascending); empty gives 0.
template <DetachedCollectionType C>
std::uint64_t datumHash(const C& items)
{
    std::uint64_t seed = 0;
    for (const auto& item : items) {
        hashCombine(seed, datumHash(item));
    }
    return seed;
}

} // namespace qf::zero::values

namespace qf::zero {

// Equality of the data when both cells hold one; otherwise only two empty cells are equal.
// Reals compare as IEEE values, elements by identity, collections item by item in order.
template <class T>
bool Value::genericComparator(void* a, void* b)
{
    static_assert(values::GenericDatum<T>, "no generic functions for this datum type");
    if (a && b) {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    }
    return a == b;
}

template <class T>
unsigned long Value::genericHasher(void* cell)
{
    static_assert(values::GenericDatum<T>, "no generic functions for this datum type");
    return cell ? values::datumHash(*static_cast<const T*>(cell)) : 0;
}

// An element cell keeps its own counted reference; a host array pointer is copied, the
// array is not.
template <class T>
void* Value::genericCloner(void* cell)
{
    static_assert(values::GenericDatum<T>, "no generic functions for this datum type");
    return cell ? new T(*static_cast<const T*>(cell)) : nullptr;
}

template <class T>
void Value::genericDeleter(void* cell)
{
    static_assert(values::GenericDatum<T>, "no generic functions for this datum type");
    delete static_cast<T*>(cell);
}

} // namespace qf::zero
