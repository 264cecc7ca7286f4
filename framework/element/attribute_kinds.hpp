#pragma once
// The rules of the attribute kinds, each once: a plain value, an optional value, a host
// array and a derived attribute. A descriptor D of one property supplies its level's types
// (Impl, Storage, BuilderImpl), its value Type, index, handle(), the member pointers field
// (Impl), old (Storage) and built (BuilderImpl), and initial().
#include "framework/element/element_common.hpp"
#include "framework/element/host_array_copy.hpp"
#include "framework/element/value_conversion.hpp"

namespace cv::element {

struct AttributeTraits : KindFlags<false, false> {
    static constexpr bool reflectiveSet = true;
    template <class Impl>
    static void invalidate(Impl&) {}
    template <class Impl>
    static void destroy(Impl&, bool, bool) {}
    template <class Impl>
    static void disassociate(Impl&) {}
    template <class Impl>
    static void createEmpty(Impl&) {}
};

// The setter of a plain or optional attribute.
template <class D>
void setAttribute(typename D::Impl& self, const typename D::Type& value)
{
    refuseProxy(self);
    if (sameValue(self.*D::field, value)) {
        return;
    }
    changeInTransaction(self, D::index, [&] { self.*D::field = value; });
}

template <class D>
struct Attribute : Row<D>, AttributeTraits {
    using T = typename D::Type;
    static bool has(const typename D::Impl&) { return true; }
    static Value get(const typename D::Impl& self, const Tag&) { return toValue<T>(D::type(), self.*D::field); }
    static void set(typename D::Impl& self, const Value& v, const Tag&) { D::write(self, fromValue<T>(v)); }
    static void save(const typename D::Impl& self, typename D::Storage& s) { s.*D::old = self.*D::field; }
    static void restore(typename D::Impl& self, const typename D::Storage& s) { self.*D::field = s.*D::old; }
    static bool unchanged(const typename D::Storage& s, const typename D::Impl& self) { return sameValue(s.*D::old, self.*D::field); }
    static Value oldValue(const typename D::Storage& s) { return toValue<T>(D::type(), s.*D::old); }
    static bool take(typename D::BuilderImpl& b, const Value& v)
    {
        b.*D::built = fromValue<T>(v);
        return true;
    }
    static T built(const typename D::BuilderImpl& b) { return bitOf(b, D::index) ? b.*D::built : D::initial(); }
    static void initFrom(typename D::Impl& self, const typename D::BuilderImpl& b) { self.*D::field = built(b); }
};

template <class D>
struct OptionalAttribute : Attribute<D> {
    using T = typename D::Type::value_type;
    static bool has(const typename D::Impl& self) { return bool(self.*D::field); }
    static Value get(const typename D::Impl& self, const Tag&) { return optionalToValue<T>(D::type(), self.*D::field); }
    static void set(typename D::Impl& self, const Value& v, const Tag&) { D::write(self, optionalFromValue<T>(v)); }
    static Value oldValue(const typename D::Storage& s) { return optionalToValue<T>(D::type(), s.*D::old); }
    static bool take(typename D::BuilderImpl& b, const Value& v)
    {
        b.*D::built = optionalFromValue<T>(v);
        return true;
    }

};

// The setter of a host-array attribute: identity, not content, decides whether it changed.
template <class D>
void setHostArray(typename D::Impl& self, const kyArray_tag* array)
{
    refuseProxy(self);
    if ((self.*D::field).get() == array) {
        return;
    }
    changeInTransaction(self, D::index, [&] { (self.*D::field).reset(array); });
}

// The values it hands out (get, oldValue) carry the holder's own pointer and own nothing: a
// value is valid only while its holder still holds that array. The element's goes at its next
// set, at a rollback that restores the property and with the element; a storage's goes with
// the storage, which the framework ends with its transaction or, once committed, keeps until
// the next commit. Every copy here is
// made before the array it replaces is released, so a value of the holder's own array may be
// written back to any holder.
template <class D>
struct HostArray : Row<D>, AttributeTraits {
    static Value carry(kyArray_tag* array) { return Value::createPrimitiveValue<kyArray_tag*>(D::type(), array, true); }
    static bool has(const typename D::Impl& self) { return (self.*D::field).get() != nullptr; }
    static Value get(const typename D::Impl& self, const Tag&) { return carry((self.*D::field).get()); }
    static void set(typename D::Impl& self, const Value& v, const Tag&) { setHostArray<D>(self, v.getValue<kyArray_tag*>()); }
    static void save(const typename D::Impl& self, typename D::Storage& s) { (s.*D::old).reset((self.*D::field).get()); }
    static void restore(typename D::Impl& self, const typename D::Storage& s) { (self.*D::field).reset((s.*D::old).get()); }
    static bool unchanged(const typename D::Storage& s, const typename D::Impl& self) { return (s.*D::old).get() == (self.*D::field).get(); }
    static Value oldValue(const typename D::Storage& s) { return carry((s.*D::old).get()); }
    static bool take(typename D::BuilderImpl& b, const Value& v)
    {
        (b.*D::built).reset(v.getValue<kyArray_tag*>());
        return true;
    }
    // The builder's own array while the bit is set; none otherwise.
    static const kyArray_tag* built(const typename D::BuilderImpl& b) { return bitOf(b, D::index) ? (b.*D::built).get() : nullptr; }
    static void initFrom(typename D::Impl& self, const typename D::BuilderImpl& b) { (self.*D::field).reset(built(b)); }
};

// A derived attribute has no index, storage or builder entry: reflection reaches its
// hand-written getter and setter (D::read, D::write).
template <class D>
struct DerivedAttribute : Row<D>, AttributeTraits {
    static bool has(const typename D::Impl&) { return true; }
    static Value get(const typename D::Impl& self, const Tag&) { return toValue<typename D::Type>(D::type(), D::read(self)); }
    static void set(typename D::Impl& self, const Value& v, const Tag&) { D::write(self, fromValue<typename D::Type>(v)); }
};

} // namespace cv::element
