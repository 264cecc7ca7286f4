#pragma once
// The rules of the attribute kinds, each once per value type: a plain value, an optional
// value, a host array and a derived attribute. A row's extra is the AttributeExtra (or
// DerivedExtra) of its property.
#include "framework/element/host_array_copy.hpp"
#include "framework/element/rows.hpp"

#include <boost/optional.hpp>

#include <atomic>
#include <string>

namespace cv::element {

// V is the field's type: the value type, or boost::optional of it.
template <class V>
struct AttributeExtra {
    meta::Type (*type)();
    V (*initial)();
    // The class's own setter where it does more than the plain one (a key a map files its
    // entries by); null otherwise.
    void (*write)(ElementBase&, const V&);
    // What `type` answered, once it answered a type; racing first readers store the same one.
    mutable std::atomic<const meta::Type::Impl*> known{nullptr};
};

// The type of an attribute's values, borrowed by the value that carries it: it is the type
// of the row's property, which holds it as long as the package lives, and a built package is
// never unloaded. So a read neither asks for it again nor counts a reference to it. A type
// the registry does not know (yet) is asked for at every read, as before.
template <class V>
qf::zero::CarriedType attributeType(const AttributeExtra<V>& extra)
{
    const meta::Type::Impl* known = extra.known.load(std::memory_order_relaxed);
    if (!known) [[unlikely]] {
        const meta::Type type = extra.type();
        if (!type.getImpl()) {
            return qf::zero::CarriedType(type);
        }
        known = type.impl();
        extra.known.store(known, std::memory_order_relaxed);
    }
    return qf::zero::CarriedType::borrow(known);
}

template <class T>
struct DerivedExtra {
    meta::Type (*type)();
    T (*read)(const ElementBase&);
    void (*write)(ElementBase&, const T&);
};

// The setter of a plain or optional attribute.
template <class V>
void setAttribute(const PropertyRow& row, ElementBase& self, const V& value)
{
    refuseProxy(self);
    V& field = at<V>(&self, row.field);
    if (sameValue(field, value)) {
        return;
    }
    changeInTransaction(self, row.index, [&] { field = value; });
}

template <class V>
struct ValueOf {
    using T = V;
    static constexpr bool optional = false;
    template <class H>
    static Value to(const H& type, const V& v)
    {
        return toValue<V>(type, v);
    }
    static V from(const Value& v) { return fromValue<V>(v); }
};
template <class T0>
struct ValueOf<boost::optional<T0>> {
    using T = T0;
    static constexpr bool optional = true;
    template <class H>
    static Value to(const H& type, const boost::optional<T0>& v)
    {
        return optionalToValue<T0>(type, v);
    }
    static boost::optional<T0> from(const Value& v) { return optionalFromValue<T0>(v); }
};

template <class V>
struct AttributeOps {
    static const AttributeExtra<V>& extra(const PropertyRow& row) { return *static_cast<const AttributeExtra<V>*>(row.extra); }
    static bool has(const PropertyRow& row, const ElementBase& self);
    static Value get(const PropertyRow& row, const ElementBase& self, const Tag&);
    static void set(const PropertyRow& row, ElementBase& self, const Value& v, const Tag&);
    static void save(const PropertyRow& row, const ElementBase& self, StorageBase& s);
    static void restore(const PropertyRow& row, ElementBase& self, const StorageBase& s);
    static bool unchanged(const PropertyRow& row, const StorageBase& s, const ElementBase& self);
    static Value oldValue(const PropertyRow& row, const StorageBase& s);
    static bool take(const PropertyRow& row, const BuilderLevel& b, const Value& v);
    static void initFrom(const PropertyRow& row, ElementBase& self, const BuilderLevel& b);
    // What the builder holds for the property, or its initial value.
    static V built(const PropertyRow& row, const BuilderLevel& b);
    static const PropertyOps record;
};

template <class V>
bool AttributeOps<V>::has(const PropertyRow& row, const ElementBase& self)
{
    if constexpr (ValueOf<V>::optional) {
        return bool(at<V>(&self, row.field));
    } else {
        return true;
    }
}
template <class V>
Value AttributeOps<V>::get(const PropertyRow& row, const ElementBase& self, const Tag&)
{
    return ValueOf<V>::to(attributeType(extra(row)), at<V>(&self, row.field));
}
// Reflective writes go through the class's own setter, so a map entry's key attribute is
// re-filed in its owner's map like a typed write.
template <class V>
void AttributeOps<V>::set(const PropertyRow& row, ElementBase& self, const Value& v, const Tag&)
{
    const V value = ValueOf<V>::from(v);
    if (extra(row).write) {
        extra(row).write(self, value);
    } else {
        setAttribute<V>(row, self, value);
    }
}
template <class V>
void AttributeOps<V>::save(const PropertyRow& row, const ElementBase& self, StorageBase& s)
{
    at<V>(&s, row.old) = at<V>(&self, row.field);
}
template <class V>
void AttributeOps<V>::restore(const PropertyRow& row, ElementBase& self, const StorageBase& s)
{
    at<V>(&self, row.field) = at<V>(&s, row.old);
}
template <class V>
bool AttributeOps<V>::unchanged(const PropertyRow& row, const StorageBase& s, const ElementBase& self)
{
    return sameValue(at<V>(&s, row.old), at<V>(&self, row.field));
}
template <class V>
Value AttributeOps<V>::oldValue(const PropertyRow& row, const StorageBase& s)
{
    return ValueOf<V>::to(attributeType(extra(row)), at<V>(&s, row.old));
}
template <class V>
bool AttributeOps<V>::take(const PropertyRow& row, const BuilderLevel& b, const Value& v)
{
    at<V>(b, row.built) = ValueOf<V>::from(v);
    return true;
}
template <class V>
V AttributeOps<V>::built(const PropertyRow& row, const BuilderLevel& b)
{
    return bitOf(b, row.index) ? at<V>(b, row.built) : extra(row).initial();
}
template <class V>
void AttributeOps<V>::initFrom(const PropertyRow& row, ElementBase& self, const BuilderLevel& b)
{
    at<V>(&self, row.field) = built(row, b);
}
template <class V>
const PropertyOps AttributeOps<V>::record{
    .has = &has, .get = &get, .set = &set, .save = &save, .restore = &restore, .unchanged = &unchanged,
    .oldValue = &oldValue, .take = &take, .initFrom = &initFrom};

// An optional attribute's rules are the plain ones over boost::optional: absent is a value too.
template <class T>
using OptionalAttributeOps = AttributeOps<boost::optional<T>>;

template <class V>
V builtAttribute(const PropertyRow& row, const BuilderLevel& b)
{
    return AttributeOps<V>::built(row, b);
}

// A derived attribute has no index, storage or builder entry: reflection reaches its
// hand-written getter and setter.
template <class T>
struct DerivedOps {
    static const DerivedExtra<T>& extra(const PropertyRow& row) { return *static_cast<const DerivedExtra<T>*>(row.extra); }
    static bool has(const PropertyRow&, const ElementBase&);
    static Value get(const PropertyRow& row, const ElementBase& self, const Tag&);
    static void set(const PropertyRow& row, ElementBase& self, const Value& v, const Tag&);
    static const PropertyOps record;
};
template <class T>
bool DerivedOps<T>::has(const PropertyRow&, const ElementBase&)
{
    return true;
}
template <class T>
Value DerivedOps<T>::get(const PropertyRow& row, const ElementBase& self, const Tag&)
{
    return toValue<T>(extra(row).type(), extra(row).read(self));
}
template <class T>
void DerivedOps<T>::set(const PropertyRow& row, ElementBase& self, const Value& v, const Tag&)
{
    extra(row).write(self, fromValue<T>(v));
}
template <class T>
const PropertyOps DerivedOps<T>::record{.has = &has, .get = &get, .set = &set};

// A host array: identity, not content, decides whether it changed. The values it hands out
// (get, oldValue) carry the holder's own pointer and own nothing: a value is valid only while
// its holder still holds that array. The element's goes at its next set, at a rollback that
// restores the property and with the element; a storage's goes with the storage, which the
// framework ends with its transaction or, once committed, keeps until the next commit. Every
// copy here is made before the array it replaces is released, so a value of the holder's own
// array may be written back to any holder.
extern const PropertyOps hostArrayOps;
void setHostArray(const PropertyRow& row, ElementBase& self, const kyArray_tag* array);
// The builder's own array while the bit is set; none otherwise.
const kyArray_tag* builtHostArray(const PropertyRow& row, const BuilderLevel& b);

// The value types of the framework's own, made once in attribute_kinds.cpp.
#define CV_ELEMENT_PLAIN_TYPES(X)                                                                                           \
    X(bool) X(int) X(unsigned int) X(unsigned long) X(double) X(std::string) X(std::u16string)
#define CV_ELEMENT_OPTIONAL_TYPES(X) X(boost::optional<bool>) X(boost::optional<int>) X(boost::optional<unsigned long>)
#define CV_ELEMENT_EXTERN_ATTRIBUTE(T)                                                                                      \
    extern template struct AttributeOps<T>;                                                                                 \
    extern template void setAttribute<T>(const PropertyRow&, ElementBase&, const T&);
CV_ELEMENT_PLAIN_TYPES(CV_ELEMENT_EXTERN_ATTRIBUTE)
CV_ELEMENT_OPTIONAL_TYPES(CV_ELEMENT_EXTERN_ATTRIBUTE)
#undef CV_ELEMENT_EXTERN_ATTRIBUTE

} // namespace cv::element
