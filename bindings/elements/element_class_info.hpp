#pragma once
// The class info of an element host class and the members every such class is defined
// from: properties over the handle's getters and setters, createInto methods, the
// constructor and "StaticMetaClass". The generated wrapper of each class lists its own
// members; the rules live here once.
#include "bindings/elements/element_host.hpp"
#include "bindings/elements/host_values.hpp"
#include "bindings/elements/primitive_property.hpp"
#include "bindings/host_results.hpp"
#include "bindings/static_meta_class.hpp"
#include "framework/element/collection_kinds.hpp"
#include "framework/primitives/item_order.hpp"
#include "kobj/class_system.hpp"
#include "bindings/host/class_info.hpp"
#include "bindings/host/method_impl.hpp"
#include "kobj/factory/property.hpp"
#include "ky/ky_array.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <memory>
#include <string>
#include <type_traits>

namespace tvi::element_host {

// The self of a property call as a handle of C; the host's error when it is bound to no
// live element of C.
template <class C>
C selfOf(kobj::COSInterface* self)
{
    C handle = kobj::factory::impl::handleFromInterface<C>(self);
    kobj::factory::impl::validateSelfPointer(handle.getImpl(), nullptr);
    return handle;
}

template <class C, class T>
class MemberGetter final : public kobj::factory::impl::Getter {
public:
    using Read = T (C::*)() const;
    explicit MemberGetter(Read read) : m_read(read) {}
    kyArray_tag* get(kobj::COSInterface* self) const override { return HostValue<T>::to((selfOf<C>(self).*m_read)()); }

private:
    Read m_read;
};

// `key` names a property that keyed maps file the entry by; a value no map can order (a
// NaN) is refused with that name before the setter is called, so nothing changes.
// `transacted`: the write opens a transaction of its own (a derived property's).
template <class C, class T, class Arg>
class MemberSetter final : public kobj::factory::impl::Setter {
public:
    using Write = void (C::*)(Arg) const;
    explicit MemberSetter(Write write, std::string key = {}, bool transacted = false)
        : m_write(write), m_key(std::move(key)), m_transacted(transacted)
    {
    }
    void set(kobj::COSInterface* self, const kyArray_tag* value) const override
    {
        const C owner = selfOf<C>(self);
        T converted = HostValue<T>::from(value);
        if (!m_key.empty() && !qf::zero::internal::isOrderableKey(converted)) {
            refuse("InvalidPropertyValue", "'" + m_key + "' is the key of a map entry and cannot be NaN.");
        }
        if (!m_transacted) {
            (owner.*m_write)(std::move(converted));
            return;
        }
        // A derived property's setter opens no transaction of its own (a reflective write runs
        // inside its caller's): without this one a script's write would be neither recorded
        // nor undone with the transaction that abandons it.
        qf::zero::Transaction transaction = hostWriteTransaction(*owner.getImpl(), true);
        (owner.*m_write)(std::move(converted));
        transaction.commit();
    }

private:
    Write m_write;
    std::string m_key;
    bool m_transacted;
};

// Collections are read-only here: they grow through their createInto methods.
template <class C, class Collection>
class CollectionGetter final : public kobj::factory::impl::Getter {
public:
    using Read = Collection& (C::*)() const;
    explicit CollectionGetter(Read read) : m_read(read) {}
    kyArray_tag* get(kobj::COSInterface* self) const override { return announceCollection((selfOf<C>(self).*m_read)()); }

private:
    Read m_read;
};

// A property read and written through the handle; `key` and `transacted` as for MemberSetter.
template <class C, class T, class Arg>
void addMemberProperty(kobj::COSClassDefiner& definer, const char* name, T (C::*read)() const, void (C::*write)(Arg) const,
                       std::string key, bool transacted)
{
    using T0 = std::remove_cvref_t<T>;
    definer.addProperty(new kobj::factory::impl::PropertyImpl(
        name, "", 0, hostTypeName<T0>(), std::make_unique<MemberGetter<C, T>>(read),
        std::make_unique<MemberSetter<C, T0, Arg>>(write, std::move(key), transacted)));
}

template <class C, class T, class Arg>
void addProperty(kobj::COSClassDefiner& definer, const char* name, T (C::*read)() const, void (C::*write)(Arg) const)
{
    addMemberProperty(definer, name, read, write, {}, false);
}

// A property that keyed maps file the entry by: only values a map can order are set.
template <class C, class T, class Arg>
void addKeyProperty(kobj::COSClassDefiner& definer, const char* name, T (C::*read)() const, void (C::*write)(Arg) const)
{
    addMemberProperty(definer, name, read, write, name, false);
}

// A derived property: its setter opens no transaction, so the host's write brings one.
template <class C, class T, class Arg>
void addDerivedProperty(kobj::COSClassDefiner& definer, const char* name, T (C::*read)() const, void (C::*write)(Arg) const)
{
    addMemberProperty(definer, name, read, write, {}, true);
}

// A property that is only read (a derived value without a setter).
template <class C, class T>
void addReadOnlyProperty(kobj::COSClassDefiner& definer, const char* name, T (C::*read)() const)
{
    definer.addProperty(new kobj::factory::impl::PropertyImpl(name, "", 0, hostTypeName<std::remove_cvref_t<T>>(),
                                                              std::make_unique<MemberGetter<C, T>>(read), nullptr));
}

template <class C, class Collection>
void addCollectionProperty(kobj::COSClassDefiner& definer, const char* name, Collection& (C::*read)() const)
{
    const char* declared = std::is_base_of_v<qf::zero::AbstractPrimitiveCollection, Collection> ? "qf.zero.PrimitiveSet" : "qf.zero.Set";
    definer.addProperty(new kobj::factory::impl::PropertyImpl(name, "", 0, declared,
                                                              std::make_unique<CollectionGetter<C, Collection>>(read), nullptr));
}

// The owner of a createInto call: input 1, a live element of C.
template <class C>
C ownerOf(int nrhs, const kobj::COSValue* prhs)
{
    C owner = nrhs >= 1 && prhs != nullptr ? kobj::factory::impl::handleFromHostArray<C>(prhs[0]) : C();
    if (!owner) {
        refuse("InvalidHandle", "Invalid or deleted object.");
    }
    return owner;
}

// The element the inputs ask for, made by the builder (the class's own create for a class of
// another package that registered no builder), checked to be of class T. Runs inside the
// caller's transaction, so an element of the wrong class goes with it.
template <class T>
T makeElement(Creation& creation)
{
    qf::zero::ModelElement made;
    if (creation.builder) {
        made = creation.builder->create(creation.uuid);
    } else if constexpr (requires { T::create(creation.model, creation.uuid); }) {
        made = T::create(creation.model, creation.uuid);
    } else {
        qf::zero::raiseFrameworkError("InvalidValue"); // an abstract class has no instances of its own
    }
    const auto* impl = dynamic_cast<const typename T::Impl*>(made.getImpl());
    if (impl == nullptr) {
        qf::zero::raiseFrameworkError("CannotCastIncompatibleTypes", {T::metaClass().impl()->getQualifiedName()});
    }
    return T(impl);
}

// Makes a child of T in the owner's model, attaches it with `attach` and makes its host
// object, all in one transaction: when the attach is refused, or the host cannot give the
// child an object (a class it cannot load, no memory), the child is rolled back with it and
// the refused call changes nothing.
template <class T, class C, class Attach>
void createChild(const C& owner, int& nlhs, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs, Attach attach)
{
    const qf::zero::Model model = modelOf(*owner.getImpl());
    Creation creation = childInputs(model, nrhs, prhs, T::metaClass());
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction();
    const T child = makeElement<T>(creation);
    attach(child);
    // Dropped, should the commit fail, before the transaction takes the child back.
    ky::ArrayPtr result(plhs != nullptr ? announceElement(child.getImpl(), T::metaClass()) : nullptr);
    transaction.commit();
    nlhs = 1;
    if (plhs != nullptr) {
        writeResult(nlhs, plhs, result.release());
    }
}

// The attach step of a createInto: a single child replaces the previous one; a child
// collection adds by its own rule (a keyed one refuses a taken key).
struct SetChild {
    template <class C, class Member, class T>
    static void attach(const C& owner, Member write, const T& child)
    {
        (owner.*write)(child);
    }
};
struct AddToCollection {
    template <class C, class Member, class T>
    static void attach(const C& owner, Member read, const T& child)
    {
        auto& collection = (owner.*read)();
        cv::element::CollectionShape<std::remove_cvref_t<decltype(collection)>>::add(collection, child);
    }
};

// A createInto method: owner from input 1, an optional identity as input 2, the child made
// and attached by Attach through the owner's member.
template <class C, class T, class Member, class Attach>
class CreateIntoMethod final : public kobj::factory::KobjMethod {
public:
    CreateIntoMethod(const std::string& name, Member member)
        : KobjMethod(name.c_str(), kobj::factory::MethodAttributes(0), ""), m_member(member)
    {
    }
    void invoke(const kobj::COSClient*, int& nlhs, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs) override
    {
        const C owner = ownerOf<C>(nrhs, prhs);
        createChild<T>(owner, nlhs, plhs, nrhs, prhs, [&](const T& child) { Attach::attach(owner, m_member, child); });
    }

private:
    Member m_member;
};

// The signature every createInto shares: the child's class from the owner's, "any", "char".
kobj::COSMethodSignaturePtr createIntoSignature(const std::string& childHost, const std::string& ownerHost);

template <class C, class T, class Attach, class Member>
void addCreateInto(kobj::COSClassDefiner& definer, const std::string& name, Member member)
{
    std::unique_ptr<CreateIntoMethod<C, T, Member, Attach>> method(new CreateIntoMethod<C, T, Member, Attach>(name, member));
    method->setSignature(createIntoSignature(hostNameOf(T::metaClass()), hostNameOf(C::metaClass())));
    definer.addMethod(method.release());
}

// The constructor: an element of C in the model of input 1, bound to the new object.
template <class C>
void addConstructor(kobj::COSClassDefiner& definer)
{
    auto invoke = [](const kobj::factory::KobjConstructor&, const kobj::COSClient*, int&, kobj::COSValue* plhs, int nrhs,
                     const kobj::COSValue* prhs) {
        if (plhs == nullptr) {
            refuse("InvalidConstructorCall", "No object is under construction.");
        }
        Creation creation = constructorInputs(nrhs, prhs, C::metaClass());
        qf::zero::Transaction transaction = creation.model.getImpl()->beginTransaction();
        const C element = makeElement<C>(creation);
        // Bound inside the transaction: an object that cannot take the element abandons it,
        // and a commit that fails takes the binding back first.
        ConstructedBinding binding(element.getImpl(), plhs[0]);
        transaction.commit();
        binding.keep();
    };
    std::unique_ptr<kobj::factory::KobjConstructor> constructor(
        new kobj::factory::KobjConstructor(definer.getClassName(), kobj::factory::MethodAttributes(0), "", invoke));
    kobj::COSMethodSignaturePtr signature = kobj::factory::impl::Invoker::createSignature(
        "model opt_init opt_uuid", hostNameOf(C::metaClass()).c_str(), nullptr, {kModelHostClass, "any", "any"});
    signature->setNumberOfOptionalInputs(2); // the initialiser and the identity
    constructor->setSignature(std::move(signature));
    definer.addMethod(constructor.release());
}

// A property read and written reflectively through the marshaler of its type.
void addPrimitiveProperty(kobj::COSClassDefiner& definer, const qf::zero::meta::Property& property);

template <class C>
void addStaticMetaClass(kobj::COSClassDefiner& definer)
{
    using kobj::factory::MethodImpl;
    definer.addMethod(MethodImpl::create(
        "StaticMetaClass", 0x208,
        kobj::factory::impl::Invoker::createSignature("", hostNameOf(qf::zero::meta::Class::metaClass()).c_str(), nullptr, {}),
        reinterpret_cast<MethodImpl::Target>(static_cast<kobj::factory::impl::MetaClassTarget>(&C::metaClass)),
        &kobj::factory::impl::invokeStaticMetaClass));
}

// Superclass: the base's host class from its metaclass, or the framework's element class.
void setSuperclass(kobj::COSClassDefiner& definer, const std::string& baseHostName);
// Superclass of another package: the host name its meta package recorded for the type,
// read when the class is defined; none when that package recorded none.
void setImportedSuperclass(kobj::COSClassDefiner& definer, const char16_t* qualifiedName);
// Hands a class info to the host package (which owns it from then on).
void registerClass(kobj::COSPackage* package, kobj::COSClassInfo* info);

// What every element class info answers the host.
template <class C>
class ElementClassInfo : public kobj::factory::KobjFactoryClassInfo, public BindsElements {
public:
    ElementClassInfo(std::string shortName, std::string fullName, bool isAbstract)
        : KobjFactoryClassInfo(std::move(shortName), std::move(fullName)), m_abstract(isAbstract)
    {
    }
    // The host never makes the element itself: the constructor does.
    void* createNativeObject() override { return nullptr; }
    void destroyNativeObject(void* native) override { releaseBinding(native, internedHostName(C::metaClass())); }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return m_abstract; }

private:
    bool m_abstract;
};

} // namespace tvi::element_host
