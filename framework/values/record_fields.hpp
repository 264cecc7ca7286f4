#pragma once
// Equality, the two orders and the hash of a value-type record, folded over its fields in
// field order. The generated record names its fields once, in RecordFields<Record>; the
// rules of each step are written here once for every record.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>

#include "framework/values/field_order.hpp"
#include "framework/values/hash_combine.hpp"

namespace qf::zero::values {

// Specialised by the generated record header: `members`, a tuple of pointers to the
// record's data members in field order.
template <class Record>
struct RecordFields;

template <class Record>
inline constexpr std::size_t kRecordFieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields<Record>::members)>>;

// The member type of field `I`.
template <class Record, std::size_t I>
using RecordFieldType =
    std::remove_cvref_t<decltype(std::declval<const Record&>().*std::get<I>(RecordFields<Record>::members))>;

// Every field equal, stopping at the first difference; fields compare with their own ==.
template <class Record>
bool equalFields(const Record& a, const Record& b)
{
    return std::apply([&](auto... member) { return ((a.*member == b.*member) && ...); }, RecordFields<Record>::members);
}

// The first field that decides under `step`, or 0.
template <class Record, class Step>
int foldFields(const Record& a, const Record& b, Step step)
{
    return std::apply(
        [&](auto... member) {
            int order = 0;
            ((order = order != 0 ? order : step(a.*member, b.*member)), ...);
            return order;
        },
        RecordFields<Record>::members);
}

// -1, 0 or 1; a NaN field decides nothing.
template <class Record>
int compareFields(const Record& a, const Record& b)
{
    return foldFields(a, b, [](const auto& x, const auto& y) { return compareField(x, y); });
}

// -1, 0 or 1 in the strict weak order of sets and maps.
template <class Record>
int orderFields(const Record& a, const Record& b)
{
    return foldFields(a, b, [](const auto& x, const auto& y) { return orderField(x, y); });
}

// The standard library's hash of each field, folded from 0 with hashCombine.
template <class Record>
std::uint64_t hashFields(const Record& record)
{
    std::uint64_t seed = 0;
    std::apply(
        [&](auto... member) {
            (hashCombine(seed, std::hash<std::remove_cvref_t<decltype(record.*member)>>()(record.*member)), ...);
        },
        RecordFields<Record>::members);
    return seed;
}

} // namespace qf::zero::values
