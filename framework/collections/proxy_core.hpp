#pragma once
// The proxy side table of the proxy-aware collections and its resolution, compiled once: the
// table holds its proxies as plain element handles (every one was admitted as a member of the
// collection's element class before it was filed), so nothing here depends on that class.
// The typed level (TypedReferenceCollectionWithProxies) forwards to these and hands over what
// does need the class: its test of an element and the container's own filing (resolveAdd).
#include "framework/api.hpp"
#include "framework/collections/proxy_id_hash.hpp"
#include "framework/collections/resolution_record.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/type.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qf::zero::proxy_core {

// The table of one collection. Its copy and its destruction are compiled once (proxy_core.cpp)
// rather than in the copy and the destructor of every collection.
class ProxyTable : public std::unordered_map<ProxyId, ModelElement> {
public:
    using unordered_map::unordered_map;
    ProxyTable() = default;
    ProxyTable(const ProxyTable& other);
    ProxyTable& operator=(const ProxyTable& other);
    ~ProxyTable();
};

// What the typed level supplies: whether an element may be read as a member, the filing of a
// resolved element in the container (true when filed), the refusal of an element of another
// class, and, in a keyed collection, where it filed an element (resolution_record.hpp).
struct Filing {
    bool (*isOfClass)(const ModelElement& element);
    bool (*resolveAdd)(ReferenceCollection& collection, const ModelElement& element);
    // Whether resolveAdd would take the element, asked before the save a link makes: a map
    // whose key is taken refuses it, and a refused resolution must leave no save behind.
    bool (*mayResolveAdd)(ReferenceCollection& collection, const ModelElement& element);
    void (*refuse)(const meta::Type& offered);
    resolution_record::PlaceOf placeOf;
};

// The container's members (the collection's own listing), then every proxy in the table's
// order. Resolves nothing.
std::vector<ModelElement> valuesAndProxies(const ReferenceCollection& collection, const ProxyTable* table);
// A proxy to the table, once admitted as a member of the element class; anything else to
// the collection's basicAdd; an empty handle is ignored.
void basicAddWithProxy(ReferenceCollection& collection, std::unique_ptr<ProxyTable>& table, const Filing& filing,
                       const ModelElement& element);
// Replaces `table` by a copy of `source` (none when there is no source table); the copy is
// complete before it is installed.
void copyTable(const ProxyTable* source, std::unique_ptr<ProxyTable>& table);

// The proxies appended to `values`, in the table's order.
void appendProxies(const ProxyTable* table, std::vector<ModelElement>& values);
CV_API void addProxy(ReferenceCollection& collection, std::unique_ptr<ProxyTable>& table, const ModelElement& element);
CV_API void removeProxy(ReferenceCollection& collection, ProxyTable* table, const ModelElement& element);

void replaceProxy(ReferenceCollection& collection, ProxyTable* table, const Filing& filing, const ModelElement& element);
void resolveAll(ReferenceCollection& collection, ProxyTable* table, const Filing& filing);
void resolveLocal(ReferenceCollection& collection, ProxyTable* table, const Filing& filing);
bool containsProxyTo(ReferenceCollection& collection, ProxyTable* table, const Filing& filing,
                     const ModelElement& element);

} // namespace qf::zero::proxy_core
