#pragma once
// qf::zero::Value::checkCompatible<T>: whether a value may be read as, or was rightly built
// as, a T. It reads only the value's type, kind and managed flag; types are compared by
// identity of the registered object, classes by conformance, never by name. Every refusal
// is CannotCastIncompatibleTypes naming the type the value holds.
#include <string>
#include <type_traits>

#include "framework/api.hpp"
#include "framework/values/datum_kinds.hpp"
#include "framework/values/qualified_name.hpp"
#include "framework/values/registry_type_names.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/type.hpp"
#include "qf0/registry/standard_types.hpp"
#include "qf0/value/value.hpp"

namespace qf::zero::values {

// Raises CannotCastIncompatibleTypes with the qualified name of the value's own type.
[[noreturn]] CV_API void refuseCast(const Value& value);

// The framework's cached handle of a standard primitive and the registry's name of it.
template <StandardPrimitive P>
struct StandardSlot;
#define CV_STANDARD_SLOT(P, HANDLE, NAME)                                                                              \
    template <>                                                                                                        \
    struct StandardSlot<P> {                                                                                           \
        static meta::PrimitiveType& handle() noexcept { return meta::StandardTypes::HANDLE; }                         \
        static constexpr const char16_t* name = NAME;                                                                 \
    };
CV_STANDARD_SLOT(bool, booleanMeta, u"Boolean")
CV_STANDARD_SLOT(int, integerMeta, u"Integer")
CV_STANDARD_SLOT(unsigned int, unlimitedNaturalMeta, u"UnlimitedNatural")
CV_STANDARD_SLOT(unsigned long, uinteger64Meta, u"UInteger64")
CV_STANDARD_SLOT(double, realMeta, u"Real")
CV_STANDARD_SLOT(std::u16string, stringMeta, u"String")
CV_STANDARD_SLOT(std::string, stdstringMeta, u"StdString")
CV_STANDARD_SLOT(kyArray_tag*, kyArrayMeta, u"KyArray")
#undef CV_STANDARD_SLOT

// Fills an empty cached handle from the registry under a lock; returns it, empty while the
// registry does not know the name.
CV_API const meta::Type& fillStandardType(meta::PrimitiveType& cached, const char16_t* name);

// The framework's standard type of a primitive, filled into the framework's cached handle on
// first use; empty while the registry does not know it. Once filled the handle stays, so
// every later check reads it inline, without a call or a lock.
template <StandardPrimitive P>
const meta::Type& standardTypeOf()
{
    meta::PrimitiveType& cached = StandardSlot<P>::handle();
    if (cached.getImpl()) [[likely]] {
        return cached;
    }
    return fillStandardType(cached, StandardSlot<P>::name);
}

// The type the registry holds under that qualified name, looked up afresh; empty when none.
CV_API meta::Type registryType(const char16_t* qualifiedName);

// Whether the value's type is that object (an empty expected type matches nothing).
inline bool hasType(const Value& value, const meta::Type& expected) noexcept
{
    return expected.getImpl() != nullptr && value.m_type.getImpl() == expected.getImpl();
}

CV_API bool isEnumerationTyped(const Value& value) noexcept;

// Whether the value's type is a class that conforms to `expected`.
CV_API bool hasConformingClass(const Value& value, const meta::Class& expected);

// Whether the value's type is no class at all.
CV_API bool hasNonClassType(const Value& value);

// Whether a single value of this type would pass the single check of R: the test the set
// checks of the enumerations make, without raising.
template <RegistryType R>
bool isRegistryTypeOf(const Value& value)
{
    const meta::Type expected = registryType(RegistryTypeName<R>::value);
    return hasType(value, expected);
}

} // namespace qf::zero::values

namespace qf::zero {

template <class T>
void Value::checkCompatible() const
{
    using namespace values;
    bool fits = false;
    if constexpr (std::is_same_v<T, AbstractPrimitiveCollection&>) {
        // A live primitive collection handed out through a value.
        fits = m_managed && m_kind >= VALUE_SEQUENCE && hasNonClassType(*this);
    } else if constexpr (OptionalOf<T>::value) {
        using Inner = typename OptionalOf<T>::Inner;
        if constexpr (StandardPrimitive<Inner>) {
            static_assert(OptionalPrimitive<Inner>, "no optional values of this type");
            // No enumeration passes here, not even for optional int.
            fits = m_kind <= VALUE_SINGLE && hasType(*this, standardTypeOf<Inner>());
        } else {
            static_assert(CollectionItem<Inner>, "no optional values of this type");
            fits = m_kind <= VALUE_SINGLE && isRegistryTypeOf<Inner>(*this);
        }
    } else if constexpr (StandardPrimitive<T>) {
        constexpr bool integerReadable =
            std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, unsigned long>;
        fits = m_kind == VALUE_SINGLE &&
               (hasType(*this, standardTypeOf<T>()) || (integerReadable && isEnumerationTyped(*this)));
    } else if constexpr (RegistryType<T>) {
        fits = m_kind == VALUE_SINGLE && isRegistryTypeOf<T>(*this);
    } else if constexpr (DetachedCollectionType<T>) {
        using Item = typename DetachedCollection<T>::Item;
        constexpr ValueFlags kind = DetachedCollection<T>::ordered ? VALUE_SEQUENCE : VALUE_SET;
        fits = m_kind == kind && !m_managed && isRegistryTypeOf<Item>(*this);
    } else {
        static_assert(ElementHandle<T>, "no check for this type");
        fits = m_kind <= VALUE_SINGLE && hasConformingClass(*this, T::metaClass());
    }
    if (!fits) {
        refuseCast(*this);
    }
}

} // namespace qf::zero
