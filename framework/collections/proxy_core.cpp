// Proxy resolution of the proxy-aware collections (unordered sets, maps, the multimap): the
// four members through which the framework turns the proxies of a collection's side table
// into elements of its container. One body serves every element class and container; the
// containers differ only in what their resolveAdd takes (a free key, or an element not yet
// held).
//
// Resolution runs inside whatever change asked for it, so nothing here opens a bracket; a
// resolution that links its element has the owner save the collection first, and every one
// leaves its mark (resolution_record.hpp). A containment resolves a proxy in place only to
// a child it contains or one nothing contains, which it then contains, or to an element of
// another model, which it holds without a link (owner_links::adoptionOf); replacing the proxy
// moves a child of this model whatever held it, as an insert would, and files one of another
// model unlinked. An entry leaves the table only after resolveAdd has taken its element: a
// refused element keeps its proxy for a later attempt. A table emptied here stays allocated.
// The walks note the next entry before working on one and erase at the walk's position; they
// rely on the framework's resolution and on resolveAdd leaving the table alone. An exception
// leaves what was done before it: entries already erased stay erased and their elements stay
// filed.
#include "framework/collections/proxy_core.hpp"

#include "framework/collections/owner_links.hpp"
#include "framework/collections/resolution_record.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/meta/property.hpp"

#include <boost/optional.hpp>

#include <iterator>

namespace qf::zero::proxy_core {

namespace {

// A resolution the container may take: a live element, no longer a proxy, of the element
// class. Anything else leaves its proxy where it is.
bool isUsableResolution(const Filing& filing, const ModelElement& answer)
{
    const ModelElement::Impl* const impl = answer.getImpl();
    if (!answer || impl->isProxy()) {
        return false;
    }
    // The container holds T handles: an element of another class would be read as a T by
    // every later access (a map's key function first of all).
    return filing.isOfClass(answer);
}

// Files a usable answer in place of its proxy through resolveAdd, when the collection's
// containment may take it (owner_links::adoptionOf), and links a child nothing contained
// to the owner; true when filed. Only that link is saved for first: a resolution that links
// nothing saves nothing.
bool fileResolution(ReferenceCollection& c, const Filing& filing, const ModelElement& proxy, const ModelElement& answer)
{
    ModelElement::Impl* const element = answer.getImpl();
    // Through a two-way relation the owner's link is the element's own end, not a container
    // link: the full pass asks for it before it files anything.
    const owner_links::Adoption adoption =
        c.getInverseProperty() ? owner_links::Adoption::AsItIs : owner_links::adoptionOf(c, element);
    if (adoption == owner_links::Adoption::Refused) {
        return false;
    }
    if (adoption == owner_links::Adoption::OnceLinked) {
        if (!filing.mayResolveAdd(c, answer)) {
            return false;
        }
        resolution_record::saveBeforeLinking(c);
    }
    if (!filing.resolveAdd(c, answer)) {
        return false;
    }
    resolution_record::noteResolved(c, *proxy.getImpl(), *element, filing.placeOf);
    // Linked only once filed: a map whose key is taken refuses the element, which must then
    // not be left contained by an owner whose map does not list it. The adoption test has
    // ruled out what the tree refuses; a link that fails otherwise leaves the element filed
    // and its proxy waiting, as replacement does.
    if (adoption == owner_links::Adoption::OnceLinked) {
        owner_links::linkAdopted(c, element);
    }
    return true;
}

// Resolves the proxy of one entry and offers the answer to fileResolution; true when taken.
// `throughOpposite` asks for the owner's back-reference first, where there is one.
bool adoptResolution(ReferenceCollection& c, const Filing& filing, const ModelElement& proxy, bool throughOpposite)
{
    // A copy of its own, so the proxy outlives the call whatever the framework does.
    const ModelElement asked(proxy.getImpl());
    const ModelElement answer = c.resolveProxy(asked);
    if (!isUsableResolution(filing, answer)) {
        return false;
    }
    if (throughOpposite) {
        if (const meta::Property::Impl* opposite = c.getInverseProperty()) {
            const meta::Property oppositeEnd(opposite);
            if (!c.getOwner()->_inverseContainsThis(answer.getImpl(), oppositeEnd)) {
                return false;
            }
        }
    }
    return fileResolution(c, filing, asked, answer);
}

bool forbidsCrossModel(const ReferenceCollection& c) noexcept
{
    const meta::Property& property = c.getCollectionProperty();
    return property.getImpl() && property.impl()->isNoCrossModel();
}

} // namespace

ProxyTable::ProxyTable(const ProxyTable& other) = default;
ProxyTable& ProxyTable::operator=(const ProxyTable& other) = default;
ProxyTable::~ProxyTable() = default;

std::vector<ModelElement> valuesAndProxies(const ReferenceCollection& collection, const ProxyTable* table)
{
    std::vector<ModelElement> values = collection.getAllValues();
    appendProxies(table, values);
    return values;
}

void basicAddWithProxy(ReferenceCollection& collection, std::unique_ptr<ProxyTable>& table, const Filing& filing,
                       const ModelElement& element)
{
    const ModelElement::Impl* impl = element.getImpl();
    if (!impl) {
        return;
    }
    if (!impl->isProxy()) {
        collection.basicAdd(element);
        return;
    }
    // A proxy of another class would be read as a T once resolved, and by every listing
    // before: refused as a member of another class is.
    if (!filing.isOfClass(element)) {
        filing.refuse(impl->getMetaClass());
    }
    const ModelElement proxy(element.getImpl());
    addProxy(collection, table, proxy);
}

void copyTable(const ProxyTable* source, std::unique_ptr<ProxyTable>& table)
{
    std::unique_ptr<ProxyTable> replaced;
    if (source) {
        replaced = std::make_unique<ProxyTable>(*source);
    }
    replaced.swap(table);
}

void appendProxies(const ProxyTable* table, std::vector<ModelElement>& values)
{
    if (table) {
        values.reserve(values.size() + table->size());
        for (const auto& entry : *table) {
            values.emplace_back(entry.second);
        }
    }
}

void addProxy(ReferenceCollection& c, std::unique_ptr<ProxyTable>& table, const ModelElement& element)
{
    const ModelElement::Impl* impl = element.getImpl();
    if (!impl || !impl->isProxy()) {
        return;
    }
    if (forbidsCrossModel(c) && impl->getProxyId().value().model) {
        reportException(qf0::messages::CannotCreateCrossModelAssociation());
    }
    // Made outside the bracket and kept when a later step fails.
    if (!table) {
        table = std::make_unique<ProxyTable>();
    }
    AbstractOwnedCollection::Operation operation(c);
    c.modifying();
    {
        const boost::optional<ProxyId> id = impl->getProxyId();
        table->emplace(id.value(), element);
    }
    operation.commit();
}

void removeProxy(ReferenceCollection& c, ProxyTable* table, const ModelElement& element)
{
    if (!table) {
        return;
    }
    const ModelElement::Impl* impl = element.getImpl();
    if (!impl || !impl->isProxy()) {
        return;
    }
    AbstractOwnedCollection::Operation operation(c);
    c.modifying();
    {
        const boost::optional<ProxyId> id = impl->getProxyId();
        table->erase(id.value());
    }
    operation.commit();
}

void replaceProxy(ReferenceCollection& c, ProxyTable* table, const Filing& filing, const ModelElement& element)
{
    if (!table) {
        return;
    }
    ModelElement::Impl* const impl = element.getImpl();
    if (!impl) {
        return; // an empty handle has no identity to look up
    }
    const ProxyId id = impl->getPersistentProxyId(true);
    const ProxyTable::iterator found = table->find(id);
    if (found == table->end()) {
        return;
    }
    // The identity of a proxy is that proxy's own: taking it would put a proxy into the
    // container in place of itself.
    // A destroyed element would be filed for nobody, and one that names this owner would
    // outlive it.
    if (!isUsableResolution(filing, element)) {
        return;
    }
    const owner_links::Replacement replacement = owner_links::replacementOf(c, *impl);
    if (replacement == owner_links::Replacement::Refused) {
        return;
    }
    // The framework's own step of resolution: the element the proxy stood for takes its place,
    // which is no change of the collection; the link it makes is saved for first.
    if (owner_links::replacementLinks(c, replacement, impl)) {
        if (!filing.mayResolveAdd(c, element)) {
            return;
        }
        resolution_record::saveBeforeLinking(c);
    }
    const ModelElement taken(impl);
    if (!filing.resolveAdd(c, taken)) {
        return;
    }
    const ModelElement proxy = found->second;
    table->erase(found);
    resolution_record::noteResolved(c, *proxy.getImpl(), *impl, filing.placeOf);
    // A failing link leaves the element filed and the entry gone; the caller's transaction
    // is what undoes it.
    if (replacement == owner_links::Replacement::Linked) {
        owner_links::linkToOwner(c, impl);
    }
}

void resolveAll(ReferenceCollection& c, ProxyTable* table, const Filing& filing)
{
    if (!c.getOwner() || !table || table->empty()) {
        return;
    }
    for (auto entry = table->begin(); entry != table->end();) {
        const auto next = std::next(entry);
        if (adoptResolution(c, filing, entry->second, true)) {
            table->erase(entry);
        }
        entry = next;
    }
}

void resolveLocal(ReferenceCollection& c, ProxyTable* table, const Filing& filing)
{
    if (!table || table->empty()) {
        return;
    }
    for (auto entry = table->begin(); entry != table->end();) {
        const auto next = std::next(entry);
        // The proxy's identity now, not the key it was filed under. A proxy that has become
        // its element has none and is taken as local: resolving it gives the element itself.
        const bool intoAnotherModel = [&entry] {
            const boost::optional<ProxyId> id = entry->second.getImpl()->getProxyId();
            return id && id->model;
        }();
        if (!intoAnotherModel && adoptResolution(c, filing, entry->second, false)) {
            table->erase(entry);
        }
        entry = next;
    }
}

bool containsProxyTo(ReferenceCollection& c, ProxyTable* table, const Filing& filing, const ModelElement& element)
{
    if (!table || table->empty()) {
        return false;
    }
    // Only a usable element can be adopted; asking about anything else (an empty handle, a
    // proxy, which an unresolved proxy peeks as, a destroyed element) finds nothing.
    if (!isUsableResolution(filing, element)) {
        return false;
    }
    for (auto entry = table->begin(); entry != table->end(); ++entry) {
        ModelElement answer;
        {
            const ModelElement asked(entry->second.getImpl());
            answer = c.peekResolveProxy(asked);
        }
        if (answer.getImpl() != element.getImpl()) {
            continue;
        }
        if (fileResolution(c, filing, entry->second, answer)) {
            table->erase(entry);
            return true;
        }
    }
    return false;
}

} // namespace qf::zero::proxy_core
