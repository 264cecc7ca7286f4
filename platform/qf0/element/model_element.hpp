#pragma once
// Element handles and the base implementation object of every model element.
#include "qf0/element/element_impl.hpp"
#include "qf0/ids/proxy_id.hpp"
#include "qf0/model/model.hpp"

#include <boost/optional.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qf::zero {

class Value;
class ReferenceCollection;
namespace meta {
class Class;
class Property;
class Operation;
} // namespace meta

// A counted handle of an element. Equality is identity of the implementation object.
class ModelElement {
public:
    class Impl;
    class Builder;
    class Constrainables;
    struct CollectionPrivateTag {};

    ModelElement() noexcept = default;
    explicit ModelElement(const Impl* impl) noexcept;
    ModelElement(const ModelElement& other) noexcept;
    ModelElement(ModelElement&& other) noexcept : m_impl(other.m_impl) { other.m_impl = nullptr; }
    ModelElement& operator=(const ModelElement& other) noexcept;
    ModelElement& operator=(ModelElement&& other) noexcept;
    ~ModelElement() { removeRef(); }

    void addRef() const noexcept;
    void removeRef() const noexcept;

    // True when the handle refers to an element that has not been destroyed.
    explicit operator bool() const noexcept;

    Impl* getImpl() const noexcept { return m_impl; }
    void reset() noexcept;

    friend bool operator==(const ModelElement& a, const ModelElement& b) noexcept { return a.m_impl == b.m_impl; }

    // The framework's root class: every element class conforms to it.
    static const meta::Class& metaClass();
    static const boost::uuids::uuid& Uuid();

protected:
    Impl* m_impl = nullptr;
};

class ModelElement::Impl : public ElementImpl {
public:
    // Access tags of reflective calls, recognised by address.
    struct ReflectionPrivateTag {
        const char* name;
        static const ReflectionPrivateTag PUBLIC_ACCESS;
        static const ReflectionPrivateTag IN_MEMORY_ONLY;
        static const ReflectionPrivateTag NO_PROXY_RESOLVE;
    };

    class Changes;
    class Storage;

    static constexpr std::uint64_t NO_INDEX = ~std::uint64_t{0};

    Impl(const Model& model, const boost::uuids::uuid& uuid);
    // A new element in the builder's model.
    Impl(Builder& builder, const boost::uuids::uuid& uuid);
    // A proxy: a placeholder in `model` for the element `id` names.
    Impl(const Model& model, const boost::uuids::uuid& uuid, const ProxyId& id);
    ~Impl() override;

    // Identity, validity, proxy state.
    const boost::uuids::uuid& getUuid() const noexcept { return m_uuid; }
    bool isValid() const noexcept { return m_valid; }
    bool isProxy() const noexcept { return m_proxyId != nullptr; }
    boost::optional<ProxyId> getProxyId() const { return m_proxyId ? boost::optional<ProxyId>(*m_proxyId) : boost::none; }
    // The identity under which a proxy of this element is filed.
    ProxyId getPersistentProxyId(bool forCurrentModel) const;
    // Two elements made in one model keep equal stamps after either is invalidated.
    std::uint64_t getModelStamp() const noexcept { return m_modelStamp; }
    // Turns a proxy into a plain element (the stand-in's loader does this once the target arrives).
    void clearProxyState() noexcept { m_proxyId.reset(); }

    // Container link.
    meta::Property containmentFeature() const;
    ModelElement container() const;
    Impl* basicContainer() const noexcept { return m_container; }
    // Whether `candidate` is this element or one of its containers: what this element must
    // never contain, so that destroying a subtree always ends.
    bool isSelfOrContainer(const Impl* candidate) const noexcept
    {
        for (const Impl* e = this; e; e = e->m_container) {
            if (e == candidate) {
                return true;
            }
        }
        return false;
    }
    // Raises CannotContainItself where isSelfOrContainer holds.
    void checkMayContain(const Impl& child) const;
    std::uint64_t containerIndex() const noexcept { return m_containerIndex; }
    void basicSetContainer(Impl* container, const meta::Property& property, std::uint64_t index);

    // Notifications, inside the model's open transaction.
    void notifyCreated();
    void notifyModifying(std::uint64_t propertyIndex);

    // Handle to this object (adds a reference).
    ModelElement self() const { return ModelElement(this); }

    // --- virtual operations; generated classes override them and hand the rest down ---
    virtual Model getModel() const;
    virtual const meta::Class& getMetaClass() const;
    virtual void invalidate();
    virtual bool hasPropertyValue(const meta::Property& p, const ReflectionPrivateTag& tag) const;
    virtual Value getPropertyValue(const meta::Property& p, const ReflectionPrivateTag& tag) const;
    virtual void setPropertyValue(const meta::Property& p, const Value& v, const ReflectionPrivateTag& tag);
    virtual Value invoke(const meta::Operation& op, const std::vector<Value>& args, const ReflectionPrivateTag& tag);
    virtual std::u16string identifier() const;
    virtual void doDestroy(bool recordUndo, bool notify);
    virtual void inverseAdd(const ModelElement& element, const meta::Property& p);
    virtual void inverseRemove(const ModelElement& element, const meta::Property& p);
    virtual bool inverseContainsProxyTo(const ModelElement& element, const meta::Property& p) const;
    virtual void notifyDestroying();
    virtual void disassociateIncoming();
    virtual void convertReferencesToProxies(bool, boost::optional<ProxyId>&);
    virtual void aboutToDestroy() {}
    virtual void didCreate() {}
    virtual void basicDisassociateAll();
    virtual void convertToProxy(const meta::Property& p, const ProxyId& id, const ModelElement& element);
    virtual Changes* createChanges() const;
    virtual Storage* createStorage() const;
    virtual void copyValue(Storage* storage, unsigned long index) const;
    virtual void copyStateFromStorage(Storage* storage);
    virtual meta::Property getPropertyByIndex(unsigned long index) const;

    // --- helpers the generated classes and collections call ---
    // Raises when `child` may not be held by this element through `p` (another model).
    void checkCompatibleModel(const Impl* child, const meta::Property& p) const;
    void _setContainedByThis(Impl* child, const meta::Property& p);
    static void _setContainedByThis(Impl* owner, Impl* child, const meta::Property& p) { owner->_setContainedByThis(child, p); }
    static void _basicSetUncontained(Impl* child);
    // Asks `other` to take this element into, or out of, its property `p`.
    void _inverseAddThis(Impl* other, const meta::Property& p, bool notify);
    void _inverseRemoveThis(Impl* other, const meta::Property& p);
    // Whether `other` holds this element under `p`.
    bool _inverseContainsThis(const Impl* other, const meta::Property& p) const;
    static void _basicAdd(ReferenceCollection* collection, const ModelElement& element);
    static void _basicRemove(ReferenceCollection* collection, const ModelElement& element);
    static void _basicClear(ReferenceCollection* collection);
    // A null source leaves the destination empty.
    static void _basicCopyValues(ReferenceCollection* destination, const ReferenceCollection* source);
    // Destroys this element and its subtree; removes it from its model.
    void destroyRecursively(bool recordUndo, bool detachFromContainer, bool notify);
    // Destroys this element through its model (Model::Impl::destroy); nothing for an element
    // whose model is gone.
    void destroy();

    Model::Impl* getModelImpl() const noexcept { return m_model; }

private:
    friend class Model::Impl;

    boost::uuids::uuid m_uuid{};
    bool m_valid = true;
    Model::Impl* m_model = nullptr; // not counted: the model owns its elements
    std::uint64_t m_modelStamp = 0;
    Impl* m_container = nullptr;
    const ElementImpl* m_containingProperty = nullptr; // counted by hand: meta::Property::Impl
    std::uint64_t m_containerIndex = NO_INDEX;
    // Held apart: few elements are proxies, and every element pays for what it holds inline.
    std::unique_ptr<const ProxyId> m_proxyId;
    // What the model's open outermost transaction knows of this element, so that its changes
    // find their records without a lookup: valid while m_changeEpoch is that transaction's.
    std::uint64_t m_changeEpoch = 0;
    std::uint64_t m_createdIn = 0;                 // transaction that made it, 0 when made earlier
    std::size_t m_changeRecord = ~std::size_t{0}; // position of its old-value record, if it has one
};

// Handle copies are on every hot path (collections, values): keep them inline.
inline ModelElement::ModelElement(const Impl* impl) noexcept : m_impl(const_cast<Impl*>(impl)) { addRef(); }

inline ModelElement::ModelElement(const ModelElement& other) noexcept : m_impl(other.m_impl) { addRef(); }

inline ModelElement& ModelElement::operator=(const ModelElement& other) noexcept
{
    other.addRef();
    removeRef();
    m_impl = other.m_impl;
    return *this;
}

inline ModelElement& ModelElement::operator=(ModelElement&& other) noexcept
{
    if (this != &other) {
        removeRef();
        m_impl = other.m_impl;
        other.m_impl = nullptr;
    }
    return *this;
}

inline void ModelElement::addRef() const noexcept
{
    if (m_impl) {
        m_impl->addRef();
    }
}

inline void ModelElement::removeRef() const noexcept
{
    if (m_impl) {
        m_impl->removeRef();
    }
}

inline void ModelElement::reset() noexcept
{
    removeRef();
    m_impl = nullptr;
}

inline ModelElement::operator bool() const noexcept { return m_impl && m_impl->isValid(); }

} // namespace qf::zero
