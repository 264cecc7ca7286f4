/*
 * Supplies the shared steps behind element host classes: some functions fill in a class definition
 * (signature, superclass, properties) and hand it to its package, others make elements when a host
 * call asks for one. On the creation path, createChildOf turns the host inputs into a Creation,
 * opens a transaction, has makeElementOf build and check the element, attaches it, and commits
 * before it writes any output. An exception on the way leaves the transaction uncommitted and the
 * outputs unwritten.
 */
#include "bindings/elements/element_class_info.hpp"
#include "bindings/elements/primitive_property.hpp"
#include "bindings/host_results.hpp"
#include "bindings/host/method_impl.hpp"
#include "framework/values/report_exception.hpp"
#include "ky/ky_array.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include "framework/values/value_checks.hpp"
#include "kobj/host_error.hpp"

kobj::COSMethodSignaturePtr tvi::element_host::createIntoSignature(const std::string& childHost, const std::string& ownerHost)
{
    // Three inputs are declared and two are optional, so the owner alone is enough.
    kobj::COSMethodSignaturePtr signature =
        kobj::factory::impl::Invoker::createSignature("", childHost.c_str(), nullptr, {ownerHost.c_str(), "any", "char"});
    signature->setNumberOfOptionalInputs(2); // the initialiser and the identity
    return signature;
}

void tvi::element_host::setSuperclass(kobj::COSClassDefiner& definer, const std::string& baseHostName)
{
    // The conditional yields a temporary string, which this const reference keeps alive to the end
    // of the function.
    const std::string& name = baseHostName.empty() ? std::string(kElementHostClass) : baseHostName;
    definer.setSuperclass(kobj::internal::makeInterned(name), 1, 0, 1);
}

void tvi::element_host::setImportedSuperclass(kobj::COSClassDefiner& definer, const char16_t* qualifiedName)
{
    const qf::zero::meta::Type type = qf::zero::values::registryType(qualifiedName);
    const char* name = type.impl() ? type.impl()->getHostClassName() : nullptr;
    // A null name and an empty one both give an empty interned name; unlike setSuperclass, there
    // is no fallback to kElementHostClass.
    definer.setSuperclass(name && *name ? kobj::internal::makeInterned(name) : kobj::InternedName(), 1, 0, 1);
}

void tvi::element_host::registerClass(kobj::COSPackage* package, kobj::COSClassInfo* info)
{
    // Takes ownership before the check, so a null package frees the info as the exception leaves.
    std::unique_ptr<kobj::COSClassInfo> owned(info);
    if (package == nullptr) {
        throw kobj::HostError("Tarvo:class:InvalidPackage", "Classes are registered with a package.");
    }
    package->addClass(owned.release(), 2);
}

void tvi::element_host::addPrimitiveProperty(kobj::COSClassDefiner& definer, const qf::zero::meta::Property& property)
{
    definer.addProperty(new qf::zero::tvi::PrimitiveProperty(property));
}

qf::zero::ModelElement tvi::element_host::makeElementOf(Creation& creation, const qf::zero::meta::Class& cls, PlainCreate plain)
{
    qf::zero::ModelElement made;
    // A builder takes precedence, and `plain` is called only when there is none.
    if (creation.builder) {
        made = creation.builder->create(creation.uuid);
    } else if (plain != nullptr) {
        made = plain(creation.model, creation.uuid);
    } else {
        qf::zero::reportException(qf0::messages::InvalidValue()); // an abstract class has no instances of its own
    }
    // A null result is refused like one of the wrong class. The test is isKindOf, so an instance
    // of a subclass of `cls` passes.
    if (!made || !made.getImpl()->getMetaClass().impl()->isKindOf(cls)) {
        qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(cls.impl()->getQualifiedName()));
    }
    return made;
}

void tvi::element_host::createChildOf(const qf::zero::ModelElement::Impl& owner, const qf::zero::meta::Class& cls, PlainCreate plain,
                                      int& nlhs, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs,
                                      const std::function<void(const qf::zero::ModelElement&)>& attach)
{
    const qf::zero::Model model = modelOf(owner);
    Creation creation = childInputs(model, nrhs, prhs, cls);
    // Begun after the inputs are read, so input that is refused there opens no transaction.
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction();
    const qf::zero::ModelElement child = makeElementOf(creation, cls, plain);
    attach(child);
    // Dropped, should the commit fail, before the transaction takes the child back.
    ky::ArrayPtr result(plhs != nullptr ? announceElement(child.getImpl(), cls) : nullptr);
    transaction.commit();
    // Reached only once the commit has succeeded. With a null plhs the child is still created and
    // nlhs set, but no host object is made.
    nlhs = 1;
    if (plhs != nullptr) {
        writeResult(nlhs, plhs, result.release());
    }
}
