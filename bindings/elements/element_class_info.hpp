#pragma once
// What the element host classes are defined from besides their rows (host_rows.hpp): making
// an element for a constructor or a createInto call, the createInto signature, the
// superclass and the registration with the host package.
#include "bindings/elements/element_host.hpp"
#include "bindings/elements/host_rows.hpp"
#include "kobj/class_system.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tvi::element_host {

// The element the inputs ask for, made by the builder (by `plain` for a class of another
// package that registered no builder), checked to be of class `cls`. Runs inside the
// caller's transaction, so an element of the wrong class goes with it.
qf::zero::ModelElement makeElementOf(Creation& creation, const qf::zero::meta::Class& cls, PlainCreate plain);

// Makes a child of `cls` in the owner's model, attaches it with `attach` and makes its host
// object, all in one transaction: when the attach is refused, or the host cannot give the
// child an object (a class it cannot load, no memory), the child is rolled back with it and
// the refused call changes nothing.
void createChildOf(const qf::zero::ModelElement::Impl& owner, const qf::zero::meta::Class& cls, PlainCreate plain, int& nlhs,
                   kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs,
                   const std::function<void(const qf::zero::ModelElement&)>& attach);

// The same for a child of the C++ class T.
template <class T>
T makeElement(Creation& creation)
{
    const qf::zero::ModelElement made = makeElementOf(creation, T::metaClass(), nullptr);
    return T(static_cast<const typename T::Impl*>(made.getImpl()));
}

template <class T, class C, class Attach>
void createChild(const C& owner, int& nlhs, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs, Attach attach)
{
    createChildOf(*owner.getImpl(), T::metaClass(), nullptr, nlhs, plhs, nrhs, prhs, [&](const qf::zero::ModelElement& child) {
        attach(T(static_cast<const typename T::Impl*>(child.getImpl())));
    });
}

// The signature every createInto shares: the child's class from the owner's, "any", "char".
kobj::COSMethodSignaturePtr createIntoSignature(const std::string& childHost, const std::string& ownerHost);

// A property read and written reflectively through the marshaler of its type.
void addPrimitiveProperty(kobj::COSClassDefiner& definer, const qf::zero::meta::Property& property);

// Superclass: the base's host class from its metaclass, or the framework's element class.
void setSuperclass(kobj::COSClassDefiner& definer, const std::string& baseHostName);
// Superclass of another package: the host name its meta package recorded for the type,
// read when the class is defined; none when that package recorded none.
void setImportedSuperclass(kobj::COSClassDefiner& definer, const char16_t* qualifiedName);
// Hands a class info to the host package (which owns it from then on).
void registerClass(kobj::COSPackage* package, kobj::COSClassInfo* info);

} // namespace tvi::element_host
