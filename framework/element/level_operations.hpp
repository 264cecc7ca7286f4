#pragma once
// The virtual operations of one class level, each written once over the level's descriptor
// lists: Fields (the field order: attributes, single children, collections), ByIndex
// (property order) and Reflected (Fields and the derived attributes). Whatever the level
// does not own goes to the base level by a direct call.
#include "framework/element/attribute_kinds.hpp"
#include "framework/element/child_kind.hpp"
#include "framework/element/collection_kinds.hpp"
#include "framework/element/property_list.hpp"

namespace cv::element {

namespace meta = qf::zero::meta;
using Storage = ModelElement::Impl::Storage;

template <class L, class Base, class Self>
bool hasPropertyValue(const Self& self, const meta::Property& p, const Tag& tag)
{
    bool answer = false;
    if (visitOwn(L{}, p, [&](auto d) { answer = decltype(d)::has(self); })) {
        return answer;
    }
    return self.Base::hasPropertyValue(p, tag);
}

template <class L, class Base, class Self>
Value getPropertyValue(const Self& self, const meta::Property& p, const Tag& tag)
{
    Value answer;
    if (visitOwn(L{}, p, [&](auto d) { answer = decltype(d)::get(self, tag); })) {
        return answer;
    }
    return self.Base::getPropertyValue(p, tag);
}

// Many-valued properties are not set reflectively at the class level.
template <class L, class Base, class Self>
void setPropertyValue(Self& self, const meta::Property& p, const Value& v, const Tag& tag)
{
    bool done = false;
    visitOwn(L{}, p, [&](auto d) {
        using K = decltype(d);
        if constexpr (K::reflectiveSet) {
            K::set(self, v, tag);
            done = true;
        }
    });
    if (!done) {
        self.Base::setPropertyValue(p, v, tag);
    }
}

template <class L, class Base, class Self>
meta::Property getPropertyByIndex(const Self& self, unsigned long index)
{
    meta::Property answer;
    if (visitIndex(L{}, index, [&](auto d) { answer = decltype(d)::handle(); })) {
        return answer;
    }
    return self.Base::getPropertyByIndex(index);
}

template <class L, class Base, class Self>
void copyValue(const Self& self, Storage* s, unsigned long index)
{
    if (!visitIndex(L{}, index, [&](auto d) { decltype(d)::save(self, static_cast<typename decltype(d)::Storage&>(*s)); })) {
        self.Base::copyValue(s, index);
    }
}

template <class L, class Base, class Self>
void copyStateFromStorage(Self& self, Storage* s)
{
    const qf::zero::Model keep = self.getModel();
    forEach(L{}, [&](auto d) {
        if (s->isChanged(decltype(d)::index)) {
            decltype(d)::restore(self, static_cast<const typename decltype(d)::Storage&>(*s));
        }
    });
    self.Base::copyStateFromStorage(s);
}

template <class L, class BaseStorage, class LevelStorage>
void revertUnchanged(LevelStorage& s, ModelElement::Impl* e)
{
    forEach(L{}, [&](auto d) {
        using K = decltype(d);
        if (s.isChanged(K::index) && K::unchanged(s, *static_cast<const typename K::Impl*>(e))) {
            s.setChanged(K::index, false);
        }
    });
    s.BaseStorage::revertUnchanged(e);
}

template <class L, class BaseStorage, class LevelStorage>
Value getOldValue(const LevelStorage& s, const meta::Property& p, const Tag& tag)
{
    Value answer;
    bool found = false;
    visitOwn(L{}, p, [&](auto d) {
        if (s.isChanged(decltype(d)::index)) {
            answer = decltype(d)::oldValue(s);
            found = true;
        }
    });
    return found ? answer : s.BaseStorage::getOldValue(p, tag);
}

// Calls f with the descriptor of the level's own containment `p`; false for any other.
template <class L, class F>
bool visitOwnContainment(const meta::Property& p, F&& f)
{
    bool done = false;
    visitOwn(L{}, p, [&](auto d) {
        if constexpr (decltype(d)::containment) {
            f(d);
            done = true;
        }
    });
    return done;
}

template <class L, class Base, class Self>
void inverseAdd(Self& self, const ModelElement& element, const meta::Property& p)
{
    if (!visitOwnContainment<L>(p, [&](auto d) { decltype(d)::inverseAdd(self, element); })) {
        self.Base::inverseAdd(element, p);
    }
}

template <class L, class Base, class Self>
void inverseRemove(Self& self, const ModelElement& element, const meta::Property& p)
{
    if (!visitOwnContainment<L>(p, [&](auto d) { decltype(d)::inverseRemove(self, element); })) {
        self.Base::inverseRemove(element, p);
    }
}

// In property order, single children and collections mixed as their indexes come.
template <class ByIndex, class Base, class Self>
void doDestroy(Self& self, bool a, bool b)
{
    forEach(ByIndex{}, [&](auto d) { decltype(d)::destroy(self, a, b); });
    self.Base::doDestroy(a, b);
}

// Single children first, then collections: the field order.
template <class L, class Base, class Self>
void basicDisassociateAll(Self& self)
{
    forEach(L{}, [&](auto d) { decltype(d)::disassociate(self); });
    self.Base::basicDisassociateAll();
}

// Every collection the level owns is reported, values and children alike, in property order.
template <class ByIndex, class Base, class Self>
void invalidate(Self& self)
{
    forEach(ByIndex{}, [&](auto d) { decltype(d)::invalidate(self); });
    self.Base::invalidate();
}

// The level's own part of a new element: collections made empty, attributes from the builder.
template <class L, class Self>
void createCollections(Self& self)
{
    forEach(L{}, [&](auto d) { decltype(d)::createEmpty(self); });
}

template <class L, class Self, class BuilderImpl>
void initFromBuilder(Self& self, const BuilderImpl& b)
{
    forEach(L{}, [&](auto d) { decltype(d)::initFrom(self, b); });
}

template <class L, class Self, class BuilderImpl>
void fillFromBuilder(Self& self, const BuilderImpl& b)
{
    forEach(L{}, [&](auto d) {
        if constexpr (requires { decltype(d)::fill(self, b); }) {
            decltype(d)::fill(self, b);
        }
    });
}

// Single children first, then collections, each in property order (the field order).
template <class L, class Self, class BuilderImpl>
void cascadeCreation(Self& self, const BuilderImpl& b)
{
    forEach(L{}, [&](auto d) {
        if constexpr (decltype(d)::containment) {
            decltype(d)::cascade(self, b);
        }
    });
}

} // namespace cv::element
