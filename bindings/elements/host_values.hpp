#pragma once
// Property values to and from host arrays, one rule per value kind. Whatever script code
// assigns is checked for class, size and range before it becomes a value; a refused value
// changes nothing.
#include "bindings/elements/element_host.hpp"
#include "bindings/host_names.hpp"
#include "bindings/marshalers/empty_host_value.hpp"
#include "bindings/value_types/value_class_wrapper.hpp"
#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "bindings/host/marshaler.hpp"
#include "kobj/factory/scalars.hpp"
#include "ky/ky_array.hpp"

#include <boost/optional.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace tvi::element_host {

// Whether a number is whole and within [low, high]: only then does it convert to an integer
// type of that range.
inline bool isWholeWithin(double value, double low, double high) noexcept
{
    return std::isfinite(value) && value == std::trunc(value) && value >= low && value <= high;
}

// A number of the host of one element, whole and within [low, high]; else refused naming
// the type wanted.
double wholeNumber(const kyArray_tag* array, double low, double high, const char* wanted);

template <class T, class = void>
struct HostValue;

template <class T>
std::string hostTypeName();

template <>
struct HostValue<bool> {
    static constexpr const char* type = "logical scalar";
    static kyArray_tag* to(bool v) { return kyCreateLogicalScalar(v); }
    static bool from(const kyArray_tag* a) { return kobj::factory::fromHostArray<bool>(a); }
};
template <>
struct HostValue<int> {
    static constexpr const char* type = "int32 scalar";
    static kyArray_tag* to(int v) { return kyCreateNumericScalar(ky::INT32_CLASS, 0, v); }
    static int from(const kyArray_tag* a)
    {
        return static_cast<int>(wholeNumber(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), type));
    }
};
template <>
struct HostValue<unsigned int> {
    static constexpr const char* type = "uint32 scalar";
    static kyArray_tag* to(unsigned int v) { return kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, v); }
    static unsigned int from(const kyArray_tag* a)
    {
        return static_cast<unsigned int>(wholeNumber(a, 0, std::numeric_limits<unsigned int>::max(), type));
    }
};
template <>
struct HostValue<unsigned long> {
    static constexpr const char* type = "uint64 scalar";
    static kyArray_tag* to(unsigned long v) { return kyCreateUint64Scalar(v); }
    static unsigned long from(const kyArray_tag* a)
    {
        // A uint64 array carries every value exactly, its largest ones beside the double 2^64,
        // but only once its cell is a whole number in that range: a cell written over with
        // anything else is no uint64. Of any other class only whole numbers below 2^64 (every
        // double below it converts exactly).
        if (a != nullptr && a->classId == ky::UINT64_CLASS) {
            (void)wholeNumber(a, 0, 18446744073709551616.0, type);
            return kyGetUint64(a, 0);
        }
        return static_cast<unsigned long>(wholeNumber(a, 0, 18446744073709549568.0, type));
    }
};
template <>
struct HostValue<double> {
    static constexpr const char* type = "double scalar";
    static kyArray_tag* to(double v) { return kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, v); }
    static double from(const kyArray_tag* a) { return kobj::factory::fromHostArray<double>(a); }
};
template <>
struct HostValue<std::u16string> {
    static constexpr const char* type = "KobjFactoryString scalar";
    static kyArray_tag* to(const std::u16string& v) { return kyCreateString_UTF16(v.c_str()); }
    static std::u16string from(const kyArray_tag* a) { return kobj::factory::fromHostArray<std::u16string>(a); }
};
template <>
struct HostValue<std::string> {
    static constexpr const char* type = "char";
    static kyArray_tag* to(const std::string& v) { return kyCreateString_UTF8(v.c_str()); }
    static std::string from(const kyArray_tag* a);
};

// The host class name another package registered for its enumeration.
std::string registeredHostName(const char16_t* qualifiedName);

// An enumeration travels as a host object of its class over an int32; nothing else is one.
// Those of other packages go under the host class names their packages registered.
template <class E>
struct HostValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const std::string& typeName()
    {
        if constexpr (qf::zero::values::PackageEnumeration<E>) {
            return builtInHostClassName<E>();
        } else {
            static const std::string name = registeredHostName(qf::zero::values::RegistryTypeName<E>::value);
            return name;
        }
    }
    static kyArray_tag* to(E v)
    {
        (void)kobj::COSClass::getClass(kobj::internal::makeInterned(typeName()), nullptr);
        ky::ArrayPtr storage(kyCreateNumericScalar(ky::INT32_CLASS, 0, static_cast<double>(static_cast<std::int32_t>(v))));
        return omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(typeName()), storage.get());
    }
    static E from(const kyArray_tag* a)
    {
        // Script code clears a setting with an empty value: the literal 0, this package's
        // enumerations and another package's alike.
        if (a != nullptr && kyGetNumberOfElements(a) == 0) {
            return static_cast<E>(0);
        }
        const kyArray_tag* storage = a != nullptr && omIsKOBJ(a) && kyIsClass(a, typeName().c_str()) ? omGetUnderlyingArray(a) : nullptr;
        if (storage == nullptr || storage->cells.empty() ||
            !isWholeWithin(storage->cells[0], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())) {
            refuse("InvalidPropertyValue", "The value must be an object of class '" + typeName() + "'.");
        }
        return static_cast<E>(static_cast<std::int32_t>(storage->cells[0]));
    }
};

// A value record: the host object holds its own copy.
template <class T>
struct HostValue<T, std::enable_if_t<std::is_same_v<T, ZodovIroInfoRepo::RateInfo> || std::is_same_v<T, ZodovIroInfoRepo::ServicePortKey>>> {
    static const std::string& typeName() { return builtInHostClassName<T>(); }
    static kyArray_tag* to(const T& v)
    {
        return kobj::factory::basic::BindingRegistry::announceWithoutStoring(
            v, kobj::internal::makeInterned(typeName()), &kobj::factory::Marshaler<kobj::factory::DataTypePolicy>::copier<T>);
    }
    static T from(const kyArray_tag* a)
    {
        const void* record = value_class::recordOf(a, kobj::internal::makeInterned(typeName()));
        if (record == nullptr || !omIsKOBJ(a)) {
            refuse("InvalidPropertyValue", "The value must be an object of class '" + typeName() + "'.");
        }
        return *static_cast<const T*>(record);
    }
};

// The numeric class an optional scalar travels in: its value as a 1x1 array of the class,
// none as a 0x0 one.
template <class T>
struct OptionalClass;
template <>
struct OptionalClass<bool> {
    static constexpr std::int32_t id = ky::LOGICAL_CLASS;
};
template <>
struct OptionalClass<int> {
    static constexpr std::int32_t id = ky::INT32_CLASS;
};
template <>
struct OptionalClass<unsigned long> {
    static constexpr std::int32_t id = ky::UINT64_CLASS;
};

// An optional value: an array without elements is none. An optional scalar takes the first
// element of an array of exactly its class; what is of another class is refused rather than
// read as if it were.
template <class T>
struct HostValue<boost::optional<T>> {
    static const std::string& typeName()
    {
        static const std::string name = ::tvi::hostTypeNameOf(hostTypeName<T>());
        return name;
    }
    static kyArray_tag* to(const boost::optional<T>& v)
    {
        if (v) {
            return HostValue<T>::to(*v); // of the optional's class: each scalar kind's is its own
        }
        if constexpr (requires { OptionalClass<T>::id; }) {
            return kyCreateNumericMatrix(0, 0, OptionalClass<T>::id, 0);
        } else {
            return kyCreateNumericMatrix(0, 0);
        }
    }
    static boost::optional<T> from(const kyArray_tag* a)
    {
        if (a != nullptr && kyGetNumberOfElements(a) == 0) {
            return boost::none;
        }
        if constexpr (requires { OptionalClass<T>::id; }) {
            if (a == nullptr || a->classId != OptionalClass<T>::id || a->cells.empty()) {
                refuse("InvalidPropertyValue", "The value must be a " + typeName() + " array or empty.");
            }
            ky::ArrayPtr first(kyCopyNumericElement(a, 0));
            return HostValue<T>::from(first.get());
        } else {
            return HostValue<T>::from(a);
        }
    }
};

// Whether the array, or any array within it, holds a host object of the modelling
// framework: a model, an element of any package's class, a collection.
bool holdsModelObject(const kyArray_tag* array);

// A host array held by the element: script code reads its own copy, so nothing it frees
// belongs to the element; a write hands the element the array to copy. The copy shares the
// host objects in it, and the object of a model, an element or a collection holds its model:
// kept by an element, it would keep the element's own model (or, kept both ways, two models)
// alive after script code has let go of everything, so such arrays are refused.
template <>
struct HostValue<const kyArray_tag*> {
    static constexpr const char* type = "any";
    static kyArray_tag* to(const kyArray_tag* v) { return v ? new kyArray_tag(*v) : kyCreateNumericMatrix(0, 0); }
    static const kyArray_tag* from(const kyArray_tag* a)
    {
        if (a == nullptr) {
            refuse("InvalidPropertyValue", "A value is required.");
        }
        if (holdsModelObject(a)) {
            refuse("InvalidPropertyValue", "The value must hold no model, element or collection object.");
        }
        return a;
    }
};

// A single child: the host object bound to it; assigning takes an element of the class or
// an empty array (no child).
template <class T>
struct HostValue<T, std::enable_if_t<std::is_base_of_v<qf::zero::ModelElement, T>>> {
    static std::string typeName() { return hostNameOf(T::metaClass()); }
    static kyArray_tag* to(const T& v) { return announceElement(v.getImpl(), T::metaClass()); }
    static T from(const kyArray_tag* a)
    {
        if (a != nullptr && kyGetNumberOfElements(a) == 0) {
            return T();
        }
        T child = kobj::factory::impl::handleFromHostArray<T>(a);
        if (!child) {
            refuse("InvalidPropertyValue", "The value must be an element of class '" + typeName() + "' or empty.");
        }
        return child;
    }
};

template <class T>
std::string hostTypeName()
{
    // Every kind answers through the one name its adapters use.
    if constexpr (requires { HostValue<T>::type; }) {
        return HostValue<T>::type;
    } else {
        return HostValue<T>::typeName();
    }
}

} // namespace tvi::element_host
