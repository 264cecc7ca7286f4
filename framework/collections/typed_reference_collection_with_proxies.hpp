#pragma once
// The proxy-aware level under the unordered sets, the maps and the multimap. Proxies
// (references not resolved yet) never enter the container: they wait in a proxy side
// table, keyed by their identity, until resolution files the element they stand for.
// The table is allocated with the first proxy, so a collection that never holds one
// carries only a null pointer.
#include "framework/collections/proxy_id_hash.hpp"
#include "framework/collections/typed_reference_collection.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qf::zero {

template <class T, class C>
class TypedReferenceCollectionWithProxies : public TypedReferenceCollection<T, C> {
    using Base = TypedReferenceCollection<T, C>;

public:
    using ProxyTable = std::unordered_map<ProxyId, T>;

#if defined(__GLIBCXX__)
    static_assert(std::__cache_default<ProxyId, std::hash<ProxyId>>::value,
                  "proxy table entries keep the hash code of their key");
#endif

    using Base::Base;
    ~TypedReferenceCollectionWithProxies() override
    {
        // The table goes first, then the container and the view with the bases.
        proxies.reset();
    }

    // --- the protocol, in order ---

    // The container's members (the concrete class's listing), then every proxy in the
    // table's order. Resolves nothing.
    std::vector<ModelElement> getAllValuesAndProxies() const override
    {
        std::vector<ModelElement> values = this->getAllValues();
        if (proxies) {
            values.reserve(values.size() + proxies->size());
            for (const auto& entry : *proxies) {
                values.emplace_back(entry.second);
            }
        }
        return values;
    }

    // Proxy resolution (defined in proxy_resolution.hpp). None of them is a recorded change:
    // no bracket, no announcement; an element enters the container only through resolveAdd,
    // and a proxy leaves the table only once resolveAdd has taken its element.

    // Files `element` in place of the proxy filed under its persistent identity and links it
    // to the owner. The index is that of an ordered collection's slot; here it means nothing.
    void replaceProxy(const ModelElement& element, std::uint64_t index) override;
    // Every proxy the framework can resolve now, in this model or another; only for an owned
    // collection, and through a two-way relation only once the element holds the owner.
    void resolveAll() override;
    // The proxies that name an element of this model; those into another model wait.
    void resolveLocal() override;

    // The raw add the framework's generic code uses: a proxy goes to the table, anything
    // else to the concrete collection's basicAdd. An empty handle has neither a proxy state
    // nor a key and is ignored, as the collections' inserts ignore it.
    void basicAddWithProxy(const ModelElement& element) override
    {
        const ModelElement::Impl* impl = element.getImpl();
        if (!impl) {
            return;
        }
        if (!impl->isProxy()) {
            this->basicAdd(element);
            return;
        }
        // A proxy of another class would be read as a T once resolved, and by every listing
        // before: refused as a member of another class is.
        element_class::require<T>(element);
        const T proxy = Base::toHandle(element);
        addProxy(proxy);
    }

    // The container through the typed level, then the table: a copy of the source's, or
    // none when the source has none. The table is replaced after the container's bracket
    // has committed and is complete before it is installed; a proxy into another model is
    // copied whatever this collection's property allows.
    void basicCopyValues(const ReferenceCollection& source) override
    {
        const auto& from = this->template sameClass<TypedReferenceCollectionWithProxies>(source);
        Base::basicCopyValues(source);
        if (&from == this) {
            return;
        }
        std::unique_ptr<ProxyTable> replaced;
        if (from.proxies) {
            replaced = std::make_unique<ProxyTable>(*from.proxies);
        }
        replaced.swap(proxies);
    }

    // The proxies waiting in the side table, which empty() does not count.
    std::size_t proxyCount() const noexcept { return proxies ? proxies->size() : 0; }

    // Whether a proxy of the table stands for `element`; the first one whose element the
    // container takes is dropped on the way, the element linked as the passes link it.
    bool basicContainsProxyTo(const ModelElement& element) override;

    // Adds the element the proxy stood for once resolution has found it; true when it was
    // filed. Declared last among the virtual operations.
    virtual bool resolveAdd(const ModelElement& element) = 0;

    // --- proxy side table upkeep ---

    // Files a proxy under its current identity. Where the property forbids references into
    // other models, a proxy whose identity names another model (even by an empty name) is
    // refused before anything changes. An identity already filed keeps its first proxy;
    // the change is announced and committed all the same. Only proxies have an identity:
    // an empty handle or a resolved element is ignored.
    void addProxy(const T& element)
    {
        const ModelElement::Impl* impl = element.getImpl();
        if (!impl || !impl->isProxy()) {
            return;
        }
        if (forbidsCrossModel() && impl->getProxyId().value().model) {
            reportException(qf0::messages::CannotCreateCrossModelAssociation());
        }
        // Made outside the bracket and kept when a later step fails.
        if (!proxies) {
            proxies = std::make_unique<ProxyTable>();
        }
        typename Base::Operation operation(*this);
        this->modifying();
        {
            const boost::optional<ProxyId> id = impl->getProxyId();
            proxies->emplace(id.value(), element);
        }
        operation.commit();
    }

    // Drops the entry filed under the proxy's identity, whichever proxy it holds. Without a
    // table there is nothing to drop and nothing is announced; an emptied table stays.
    void removeProxy(const T& element)
    {
        if (!proxies) {
            return;
        }
        const ModelElement::Impl* impl = element.getImpl();
        if (!impl || !impl->isProxy()) {
            return;
        }
        typename Base::Operation operation(*this);
        this->modifying();
        {
            const boost::optional<ProxyId> id = impl->getProxyId();
            proxies->erase(id.value());
        }
        operation.commit();
    }

protected:
    // The generic clear's end: every proxy is forgotten, without a notice of its own, and the
    // table itself stays for later proxies.
    void forgetProxies() noexcept
    {
        if (proxies) {
            proxies->clear();
        }
    }

    bool forbidsCrossModel() const noexcept
    {
        const meta::Property& property = this->getCollectionProperty();
        return property.getImpl() && property.impl()->isNoCrossModel();
    }

    // Owned; null until the first proxy is filed or a copy brings a table.
    std::unique_ptr<ProxyTable> proxies;

private:
    // A resolution the container may take: a live element, no longer a proxy, of the element
    // class. Anything else leaves its proxy where it is.
    static bool isUsableResolution(const ModelElement& answer);
    // Resolves the proxy of one entry and offers the answer to fileResolution; true when taken.
    // `throughOpposite` asks for the owner's back-reference first, where there is one.
    bool adoptResolution(const T& proxy, bool throughOpposite);
    // Files a usable answer in place of its proxy through resolveAdd, when the collection's
    // containment may take it (owner_links::adoptionOf), and links a child nothing contained
    // to the owner; true when filed.
    bool fileResolution(const ModelElement& answer);
};

} // namespace qf::zero

#include "framework/collections/proxy_resolution.hpp"
