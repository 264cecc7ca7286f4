#pragma once
// The proxy side table of the proxy-aware collections and its resolution, compiled once: the
// table holds its proxies as plain element handles (every one was admitted as a member of the
// collection's element class before it was filed), so nothing here depends on that class.
// The typed level (TypedReferenceCollectionWithProxies) forwards to these and hands over what
// does need the class: its test of an element and the container's own filing (resolveAdd).
#include "framework/collections/proxy_id_hash.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qf::zero::proxy_core {

using ProxyTable = std::unordered_map<ProxyId, ModelElement>;

// What the typed level supplies: whether an element may be read as a member, and the filing
// of a resolved element in the container (true when filed).
struct Filing {
    bool (*isOfClass)(const ModelElement& element);
    bool (*resolveAdd)(ReferenceCollection& collection, const ModelElement& element);
};

// The proxies appended to `values`, in the table's order.
void appendProxies(const ProxyTable* table, std::vector<ModelElement>& values);
void addProxy(ReferenceCollection& collection, std::unique_ptr<ProxyTable>& table, const ModelElement& element);
void removeProxy(ReferenceCollection& collection, ProxyTable* table, const ModelElement& element);

void replaceProxy(ReferenceCollection& collection, ProxyTable* table, const Filing& filing, const ModelElement& element);
void resolveAll(ReferenceCollection& collection, ProxyTable* table, const Filing& filing);
void resolveLocal(ReferenceCollection& collection, ProxyTable* table, const Filing& filing);
bool containsProxyTo(ReferenceCollection& collection, ProxyTable* table, const Filing& filing,
                     const ModelElement& element);

} // namespace qf::zero::proxy_core
