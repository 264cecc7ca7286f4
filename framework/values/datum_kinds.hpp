#pragma once
// Which C++ types a qf::zero::Value of this library can carry, sorted by how they are
// compared, hashed and checked.
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/optional.hpp>

#include "framework/values/enumerations.hpp"
#include "framework/values/rate_info.hpp"
#include "framework/values/service_port_key.hpp"
#include "qf0/element/model_element.hpp"

struct kyArray_tag;

namespace qf::zero::values {

template <class T>
concept ValueRecord = std::is_same_v<T, ZodovIroInfoRepo::RateInfo> || std::is_same_v<T, ZodovIroInfoRepo::ServicePortKey>;

// The framework's standard primitive types.
template <class T>
concept StandardPrimitive = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                            std::is_same_v<T, unsigned long> || std::is_same_v<T, double> ||
                            std::is_same_v<T, std::string> || std::is_same_v<T, std::u16string> ||
                            std::is_same_v<T, kyArray_tag*>;

// The primitives that may be held as an optional attribute.
template <class T>
concept OptionalPrimitive = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned long>;

// A handle class whose implementation objects are model elements: the framework's base
// handle or any element class.
template <class T>
concept ElementHandle = std::is_base_of_v<ModelElement, T> && std::is_base_of_v<ModelElement::Impl, typename T::Impl> &&
                        requires { { T::metaClass() }; };

// The items a detached collection value can hold.
template <class T>
concept CollectionItem = ValueRecord<T> || PackageEnumeration<T>;

template <class C>
struct DetachedCollection : std::false_type {};
template <CollectionItem I>
struct DetachedCollection<std::vector<I>> : std::true_type {
    using Item = I;
    static constexpr bool ordered = true;
};
template <CollectionItem I>
struct DetachedCollection<std::set<I>> : std::true_type {
    using Item = I;
    static constexpr bool ordered = false;
};

template <class C>
concept DetachedCollectionType = DetachedCollection<C>::value;

// Every type with comparator, hasher, cloner and deleter of its own. Enumeration values
// are carried in 64-bit cells and use those of unsigned long.
template <class T>
concept GenericDatum = StandardPrimitive<T> || ValueRecord<T> || ElementHandle<T> || DetachedCollectionType<T>;

template <class T>
struct OptionalOf : std::false_type {};
template <class P>
struct OptionalOf<boost::optional<P>> : std::true_type {
    using Inner = P;
};

} // namespace qf::zero::values
