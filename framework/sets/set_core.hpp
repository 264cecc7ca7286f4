#pragma once
// The body of UnorderedElementSet and of its generic view that does not depend on the element
// class, compiled once: the rules of adding, removing and listing (model checks, proxy routing
// to the side table, the change bracket, containment upkeep). What needs the class, the hash
// set of handles of T itself, is reached through one constant table per element class.
#include "framework/collections/proxy_core.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/type.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace qf::zero::set_core {

using Impl = ModelElement::Impl;

// What the core needs of the typed hash set. Elements handed to it are of the element class,
// or empty handles where a member says so.
struct SetAccess {
    // Whether an element (which must hold an implementation object) may be read as a T.
    bool (*isOfClass)(const ModelElement& element);
    // Raises CannotAddIncompatibleTypes: the offered class first, then the element class.
    void (*refuse)(const meta::Type& offered);
    std::size_t (*size)(const void* members) noexcept;
    // Whether the very element object is a member.
    bool (*holds)(const void* members, const ModelElement& element);
    // Adds a new handle of the element; true when it was not a member yet.
    bool (*file)(void* members, const ModelElement& element);
    // Takes out the entry of the element, when there is one.
    void (*drop)(void* members, const ModelElement& element);
    // Calls `each` on every member in the hash set's order.
    void (*visit)(const void* members, void (*each)(void* context, Impl* element), void* context);
    // Takes out every member.
    void (*clear)(void* members);
};

template <class T>
T handleOf(const ModelElement& element)
{
    return T(static_cast<typename T::Impl*>(element.getImpl()));
}

template <class T>
std::size_t sizeOf(const void* members) noexcept
{
    return static_cast<const std::unordered_set<T>*>(members)->size();
}

template <class T>
bool holds(const void* members, const ModelElement& element)
{
    const auto& set = *static_cast<const std::unordered_set<T>*>(members);
    return set.find(handleOf<T>(element)) != set.end();
}

template <class T>
bool file(void* members, const ModelElement& element)
{
    return static_cast<std::unordered_set<T>*>(members)->insert(handleOf<T>(element)).second;
}

template <class T>
void drop(void* members, const ModelElement& element)
{
    static_cast<std::unordered_set<T>*>(members)->erase(handleOf<T>(element));
}

template <class T>
void visit(const void* members, void (*each)(void* context, Impl* element), void* context)
{
    for (const T& element : *static_cast<const std::unordered_set<T>*>(members)) {
        each(context, element.getImpl());
    }
}

template <class T>
void clear(void* members)
{
    auto& set = *static_cast<std::unordered_set<T>*>(members);
    set.erase(set.begin(), set.end());
}

// One set as the core sees it: the collection, its hash set, its table and its proxies.
struct Set {
    ReferenceCollection& collection;
    void* members;
    const SetAccess& access;
    std::unique_ptr<proxy_core::ProxyTable>& proxies;

    std::size_t size() const noexcept { return access.size(members); }
};

// The members of UnorderedElementSet of the same names (insert without its answer).
void insert(const Set& s, const ModelElement& element);
std::vector<ModelElement> allValues(const Set& s);
void basicAdd(const Set& s, const ModelElement& element);
void basicRemove(const Set& s, const ModelElement& element);
bool resolveAdd(const Set& s, const ModelElement& element);

// The element-type-independent view of an unordered element set (WrapperInterface). Each
// element is checked against the set's element class before the set sees it, so a set never
// holds an element of a foreign class.
class SetView : public GenericCollectionInterface {
public:
    explicit SetView(const Set& set) noexcept : m_set(set) {}
    ~SetView() override = default;
    SetView(const SetView&) = delete;
    SetView& operator=(const SetView&) = delete;

    // Resolved members only: proxies waiting for their targets are not members yet.
    std::uint64_t genericSize() const override;
    // An empty handle or a destroyed element is no error and changes nothing. Elements of
    // the set's class and of its subclasses go to the set's insert, which keeps the
    // containment link and routes proxies to the proxy table.
    void genericAdd(const ModelElement& element) override;
    // A proxy is forgotten from the proxy table; a resolved element leaves the set with its
    // containment link undone. An element the set does not hold changes nothing and
    // announces nothing.
    void genericRemove(const ModelElement& element) override;
    // Every member leaves in one change of the set, then every proxy is forgotten. The
    // proxies need no notice of their own, but they must go after that change is
    // announced: the announcement is when the owner saves the set, proxy table included,
    // for an undo.
    void genericClear() override;
    // Empties the members without containment upkeep; proxies stay.
    void genericBasicClear() override;
    // Membership of the very element object among the resolved members; an element of a
    // foreign class is simply absent, and so is a proxy.
    bool genericContains(const ModelElement& element) const override;

private:
    const Set m_set; // the set owns its view
};

} // namespace qf::zero::set_core
