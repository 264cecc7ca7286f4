#pragma once
// The proxy-aware level under the unordered sets, the maps and the multimap. Proxies
// (references not resolved yet) never enter the container: they wait in a proxy side
// table, keyed by their identity, until resolution files the element they stand for.
// The table is allocated with the first proxy, so a collection that never holds one
// carries only a null pointer.
#include "framework/collections/key_text.hpp"
#include "framework/collections/proxy_core.hpp"
#include "framework/collections/proxy_id_hash.hpp"
#include "framework/collections/typed_reference_collection.hpp"
#include "framework/collections/model_to_change.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qf::zero {

template <class T, class C>
class TypedReferenceCollectionWithProxies : public TypedReferenceCollection<T, C> {
    using Base = TypedReferenceCollection<T, C>;

public:
    // The proxies as plain handles: each was admitted as a T before it was filed.
    using ProxyTable = proxy_core::ProxyTable;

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
        return proxy_core::valuesAndProxies(*this, proxies.get());
    }

    // Proxy resolution (defined in proxy_resolution.hpp). None of them is a recorded change:
    // no bracket, no announcement; an element enters the container only through resolveAdd,
    // and a proxy leaves the table only once resolveAdd has taken its element.

    // Files `element` in place of the proxy filed under its persistent identity and links it
    // to the owner, unless it is of another model. The index is that of an ordered collection's slot; here it means nothing.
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
        proxy_core::basicAddWithProxy(*this, proxies, filing, element);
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
        proxy_core::copyTable(from.proxies.get(), proxies);
    }

    // The proxies waiting in the side table, which empty() does not count.
    std::size_t proxyCount() const noexcept { return proxies ? proxies->size() : 0; }

    // Every member of the side table, in its order: the proxies, and any that has become its
    // element in place since it was filed, which the table keeps until resolution files it.
    std::vector<const ModelElement::Impl*> sideTableMembers() const
    {
        std::vector<const ModelElement::Impl*> members;
        if (proxies) {
            members.reserve(proxies->size());
            for (const auto& entry : *proxies) {
                members.push_back(entry.second.getImpl());
            }
        }
        return members;
    }

    // The container's entries in its order, each with the key it is filed under as text (a
    // set's with none): what the commit compares of a saved copy and the collection.
    std::vector<std::pair<std::string, const ModelElement::Impl*>> filedEntries() const
    {
        std::vector<std::pair<std::string, const ModelElement::Impl*>> entries;
        entries.reserve(this->elements.size());
        for (const auto& entry : this->elements) {
            if constexpr (kKeyed) {
                entries.emplace_back(keyText(entry.first), entry.second.getImpl());
            } else {
                entries.emplace_back(std::string(), entry.getImpl());
            }
        }
        return entries;
    }

    // Whether a proxy of the table stands for `element`; the first one whose element the
    // container takes is dropped on the way, the element linked as the passes link it.
    bool basicContainsProxyTo(const ModelElement& element) override;

    // Adds the element the proxy stood for once resolution has found it; true when it was
    // filed. Declared last among the virtual operations.
    virtual bool resolveAdd(const ModelElement& element) = 0;
    // Whether resolveAdd would file the element, changing nothing; every container but a
    // map, which refuses a taken key, files an element that is no member yet.
    virtual bool mayResolveAdd(const ModelElement& /*element*/) { return true; }

    // --- proxy side table upkeep ---

    // Files a proxy under its current identity. Where the property forbids references into
    // other models, a proxy whose identity names another model (even by an empty name) is
    // refused before anything changes. An identity already filed keeps its first proxy;
    // the change is announced and committed all the same. Only proxies have an identity:
    // an empty handle or a resolved element is ignored.
    void addProxy(const T& element) { proxy_core::addProxy(cv::element::changeable(*this), proxies, element); }

    // Drops the entry filed under the proxy's identity, whichever proxy it holds. Without a
    // table there is nothing to drop and nothing is announced; an emptied table stays.
    void removeProxy(const T& element) { proxy_core::removeProxy(cv::element::changeable(*this), proxies.get(), element); }

    // The end of the generic clear and of the owner's destruction: every proxy is forgotten,
    // without a notice of its own, and the table itself stays for later proxies.
    void forgetProxies() noexcept
    {
        if (proxies) {
            proxies->clear();
        }
    }

protected:
    bool forbidsCrossModel() const noexcept
    {
        const meta::Property& property = this->getCollectionProperty();
        return property.getImpl() && property.impl()->isNoCrossModel();
    }

    // Owned; null until the first proxy is filed or a copy brings a table.
    std::unique_ptr<ProxyTable> proxies;

private:
    static constexpr bool kKeyed = requires { typename C::mapped_type; };

    // The container's filing of a resolved element, as the untyped resolution calls it.
    static bool fileThrough(ReferenceCollection& collection, const ModelElement& element);
    static bool mayFileThrough(ReferenceCollection& collection, const ModelElement& element)
    {
        return static_cast<TypedReferenceCollectionWithProxies&>(collection).mayResolveAdd(element);
    }
    // Where the container filed `element`: its key as text and its place among the entries of
    // that key; none in a set.
    static resolution_record::FiledPlace filedPlace(const ReferenceCollection& collection, const ModelElement::Impl& element)
    {
        resolution_record::FiledPlace place;
        if constexpr (kKeyed) {
            const auto& elements = static_cast<const TypedReferenceCollectionWithProxies&>(collection).elements;
            for (auto entry = elements.begin(); entry != elements.end(); ++entry) {
                if (entry->second.getImpl() == &element) {
                    place.key = keyText(entry->first);
                    place.rank = static_cast<std::size_t>(std::distance(elements.lower_bound(entry->first), entry));
                    break;
                }
            }
        }
        return place;
    }
    static constexpr proxy_core::Filing filing{&element_class::isOf<T>, &fileThrough, &mayFileThrough, &element_class::refuse<T>,
                                               kKeyed ? &filedPlace : nullptr};
};

} // namespace qf::zero

#include "framework/collections/proxy_resolution.hpp"
