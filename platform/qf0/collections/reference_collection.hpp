#pragma once
// Abstract base of every element collection: the protocol through which the framework
// reaches a collection without knowing its element type, and the services it offers them.
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace qf::zero {

// Its default bodies, and with them its vtable and type, are compiled into whichever library
// implements the collections; that one exports them, so a program can test for the class.
class [[gnu::visibility("default")]] ReferenceCollection : public AbstractOwnedCollection {
public:
    ReferenceCollection(ModelElement::Impl* owner, const meta::Property& property, const meta::Property::Impl* inverse = nullptr)
        : AbstractOwnedCollection(owner, property), m_inverse(inverse)
    {
    }
    ~ReferenceCollection() override { delete m_genericView; }

    // --- the protocol, in order ---
    // The default bodies are the library's (framework/collections/reference_collection.cpp).
    void copyContents(const AbstractOwnedCollection& source) override;
    virtual void genericAdd(const ModelElement& element);
    virtual void genericRemove(const ModelElement& element);
    virtual std::vector<ModelElement> getAllValues() const = 0;
    virtual std::vector<ModelElement> getAllValuesAndProxies() const;
    virtual GenericCollectionInterface* getGenericInterface() const;
    virtual void replaceProxy(const ModelElement& element, std::uint64_t index) = 0;
    virtual void resolveAll() = 0;
    virtual void resolveLocal() = 0;
    virtual void basicAdd(const ModelElement& element) = 0;
    virtual void basicAddWithProxy(const ModelElement& element);
    virtual void basicRemove(const ModelElement& element) = 0;
    virtual void basicClear() = 0;
    virtual void basicCopyValues(const ReferenceCollection& source) = 0;
    // Adopts the element in place of a proxy that stands for it; true when one did.
    virtual bool basicContainsProxyTo(const ModelElement& element) = 0;

    // --- services ---
    // Returns when `element` may join this collection; raises otherwise.
    void checkCompatibleModel(const ModelElement::Impl* element) const;
    bool isComposite() const noexcept { return m_property && m_property.impl()->isComposite(); }
    // The element a proxy stands for, else the proxy (or an empty handle for an empty one).
    ModelElement resolveProxy(const ModelElement& proxy) const;
    // The same answer, resolving nothing and recording nothing.
    ModelElement peekResolveProxy(const ModelElement& proxy) const;

    const meta::Property::Impl* getInverseProperty() const noexcept { return m_inverse; }

protected:
    // Concrete collections hand their view over once; the collection owns it.
    void setGenericView(GenericCollectionInterface* view) noexcept { m_genericView = view; }

private:
    const meta::Property::Impl* m_inverse; // not counted
    GenericCollectionInterface* m_genericView = nullptr;
};

} // namespace qf::zero
