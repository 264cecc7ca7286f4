#pragma once
// What every element host class shares: resolving host objects to elements, handing
// elements and collections to the host, reading the constructor's and createInto's inputs,
// and releasing the reference a binding holds. Script code may pass anything, so every
// input is checked for null, size and class before it is used.
#include "framework/api.hpp"

#include "kobj/cos_interface.hpp"
#include "kobj/descriptions.hpp"
#include "kobj/interned.hpp"
#include "qf0/element/builder.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/model/model.hpp"
#include "qf0/model/transaction.hpp"

#include <boost/uuid/uuid.hpp>

#include <memory>
#include <string>

namespace qf::zero {
class ReferenceCollection;
class AbstractPrimitiveCollection;
} // namespace qf::zero

namespace tvi::element_host {

// Host class names of the framework's own classes.
inline constexpr const char* kModelHostClass = "qf.zero.Model";
inline constexpr const char* kElementHostClass = "qf.zero.ModelElement";

// What the class info of every element host class also is: the host objects of its class
// bind elements, so their native objects may be read as elements.
class BindsElements {
public:
    virtual ~BindsElements() = default;
};

// Ends the call with the host error "Tarvo:class:<id>".
[[noreturn]] void refuse(const std::string& id, const std::string& text);

// The host class name the meta package gave the class; "" for none.
std::string hostNameOf(const qf::zero::meta::Class& cls);
CV_API kobj::InternedName internedHostName(const qf::zero::meta::Class& cls);

// The element bound to a host object under `name` or under the object's own class (an
// object of a subclass is bound under its own name); null when none is bound or it is
// no longer valid.
CV_API qf::zero::ModelElement::Impl* boundElement(const kobj::COSInterface* object, kobj::InternedName name) noexcept;
// The same for element 0 of a host array; null for a null, empty or non-object array.
CV_API qf::zero::ModelElement::Impl* boundElement(const kyArray_tag* array, kobj::InternedName name) noexcept;

// The host object bound to the element, made on first sight under the host name of the
// element's own class (`declared` when there is no element); a new binding holds one
// reference on the element.
kyArray_tag* announceElement(const qf::zero::ModelElement::Impl* element, const qf::zero::meta::Class& declared);
// The host object of a collection, under the host class its kind asks for; a new binding
// holds one reference on the collection's owner, given back when the host object goes.
kyArray_tag* announceCollection(const qf::zero::ReferenceCollection& collection);
kyArray_tag* announceCollection(const qf::zero::AbstractPrimitiveCollection& collection);

// What a constructor or createInto call asks for besides the model: the builder (from an
// initialiser, a struct or an object whose properties are its fields, else the class's
// default one; null for a class without one) and the
// identity (nil for a new one). An identity the model already uses is refused before
// anything is made, so nothing is half-built when the model says no.
struct Creation {
    qf::zero::Model model;
    std::unique_ptr<qf::zero::ModelElement::Builder> builder;
    boost::uuids::uuid uuid{};
};
// Constructor inputs: 1 the model's host object; then an identity and a one-element
// initialiser struct, in either order, each at most once.
Creation constructorInputs(int nrhs, const kobj::COSValue* prhs, const qf::zero::meta::Class& cls);
// createInto inputs after the owner: an initialiser struct or an identity; or an initialiser
// struct and then an identity.
Creation childInputs(const qf::zero::Model& model, int nrhs, const kobj::COSValue* prhs, const qf::zero::meta::Class& cls);

// The model a host call changes the element in; the host's error for an element that has
// none.
qf::zero::Model modelOf(const qf::zero::ModelElement::Impl& element);
// A transaction of the host's own around a write to the element (`internal`: the framework's
// flag of the transaction); the host's error for an element that has no model. The open
// transaction holds the model.
qf::zero::Transaction hostWriteTransaction(const qf::zero::ModelElement::Impl& element, bool internal);

// The binding of a new element to the object under construction (element 0 of `output`),
// which holds one reference on the element. Taken back again, reference and all, unless
// kept: a constructor binds before it commits, so that a failure of either leaves nothing.
class ConstructedBinding {
public:
    ConstructedBinding(const qf::zero::ModelElement::Impl* element, kobj::COSValue output);
    ~ConstructedBinding();
    ConstructedBinding(const ConstructedBinding&) = delete;
    ConstructedBinding& operator=(const ConstructedBinding&) = delete;
    void keep() noexcept { m_element = nullptr; }

private:
    const qf::zero::ModelElement::Impl* m_element;
    kobj::COSInterface* m_object;
    kobj::InternedName m_name;
};

// The release of a binding: the binding's reference on the element goes.
void releaseBinding(void* native, kobj::InternedName name) noexcept;

} // namespace tvi::element_host

namespace kobj::factory::impl {

// The element of class C bound to the host object, as a handle with its own reference;
// the null handle when nothing of class C is bound.
template <class C>
C handleFromInterface(const kobj::COSInterface* object)
{
    const auto* impl = dynamic_cast<const typename C::Impl*>(
        ::tvi::element_host::boundElement(object, ::tvi::element_host::internedHostName(C::metaClass())));
    return C(impl);
}

// The same for element 0 of a host array: the null handle for an empty array or one that
// holds no element of class C.
template <class C>
C handleFromHostArray(const kyArray_tag* array)
{
    const auto* impl = dynamic_cast<const typename C::Impl*>(
        ::tvi::element_host::boundElement(array, ::tvi::element_host::internedHostName(C::metaClass())));
    return C(impl);
}

} // namespace kobj::factory::impl
