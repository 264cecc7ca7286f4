#pragma once
// The rules of a single contained child. D supplies, besides the attribute contract, Child
// (the child's handle class); built is the held child builder.
#include "framework/element/element_common.hpp"
#include "framework/values/typed_values.hpp"

#include "qf0/meta/meta_undo.hpp"
#include "qf0/value/value.hpp"

namespace cv::element {

// Whether the loaded element `resolved` may take the place of the stored proxy: a child has
// one container, so the owner takes only an element it contains already under this property
// or one that nothing contains (and that is not the owner or one of its containers). An
// element another owner holds stays there behind the proxy; setting it moves it.
template <class D>
bool mayResolveInPlace(const typename D::Impl& self, const ModelElement::Impl& resolved)
{
    if (resolved.basicContainer() == &self) {
        return resolved.containmentFeature().getImpl() == D::handle().getImpl();
    }
    return !resolved.basicContainer() && !self.isSelfOrContainer(&resolved);
}

// Puts `resolved` in the stored proxy's place with the links replacing the proxy would make:
// the proxy leaves the owner, the element is contained by it. The field is no recorded change
// of the owner (a read changes nothing), but inside a transaction its old value is logged
// first, so an abandoned transaction puts the proxy back as the links it undoes expect. The
// proxy's link goes before the element's is made: a failure in between leaves the proxy
// stored without a link, never an element naming an owner that does not hold it.
template <class D>
void resolveInPlace(typename D::Impl& self, typename D::Item& stored, const typename D::Item& resolved)
{
    qf::zero::meta::detail::logRestore(self, [&stored, old = stored] { stored = old; });
    ModelElement::Impl* const proxy = stored.getImpl();
    if (proxy->basicContainer() == &self && proxy->containmentFeature().getImpl() == D::handle().getImpl()) {
        ModelElement::Impl::_basicSetUncontained(proxy);
    }
    self._setContainedByThis(resolved.getImpl(), D::handle());
    stored = resolved;
}

// The resolving getter: a dead child of this model is answered as it is, one of another
// model forgotten; a proxy is replaced once the model can give a loaded element this owner
// may contain, and answered as it is otherwise.
template <class D>
typename D::Item getChild(const typename D::Impl& constSelf)
{
    using C = typename D::Item;
    auto& self = const_cast<typename D::Impl&>(constSelf);
    C& stored = self.*D::field;
    ModelElement::Impl* child = stored.getImpl();
    if (!child) {
        return C();
    }
    if (!child->isValid()) {
        if (child->getModelStamp() == self.getModelStamp()) {
            return stored;
        }
        stored = C();
        return C();
    }
    if (child->isProxy()) {
        const ModelElement resolved = self.getModel().getImpl()->resolveProxy(&self, stored);
        if (resolved && !resolved.getImpl()->isProxy() && resolved.getImpl()->getMetaClass().impl()->isKindOf(C::metaClass()) &&
            mayResolveInPlace<D>(self, *resolved.getImpl())) {
            resolveInPlace<D>(self, stored, C(static_cast<const typename C::Impl*>(resolved.getImpl())));
        }
    }
    return stored;
}

// Replaces the stored child by `child` without comparing the two: the checks that can refuse
// come first, then one transaction in which the stored child (a proxy too) leaves, `child` is
// stored and contained. Its change record saves what was stored, so an abandoned transaction
// brings that back with its container link.
template <class D>
void replaceChild(typename D::Impl& self, const typename D::Item& child)
{
    modelToChange(self);
    self.checkCompatibleModel(child.getImpl(), D::handle());
    changeInTransaction(self, D::index, [&] {
        if (ModelElement::Impl* old = (self.*D::field).getImpl(); old && (self.*D::field)) {
            ModelElement::Impl::_basicSetUncontained(old);
        }
        self.*D::field = child;
        if (child) {
            self._setContainedByThis(child.getImpl(), D::handle());
        }
    });
}

template <class D>
void setChild(typename D::Impl& self, const typename D::Item& child)
{
    refuseProxy(self);
    if (getChild<D>(self).getImpl() == child.getImpl()) {
        return;
    }
    replaceChild<D>(self, child);
}

// A single child as a value: of the child's class, or of the property's class when empty.
template <class C>
Value elementValue(const meta::Property& p, const C& child)
{
    if (child.getImpl()) {
        return Value::createElementValue<C>(p, child);
    }
    Value value = qf::zero::values::makeSingleValue<C>(C::metaClass(), C());
    value.checkCompatible<C>();
    return value;
}

template <class D>
struct Child : Row<D>, KindFlags<true, true> {
    using C = typename D::Item;
    static constexpr bool reflectiveSet = true;

    static bool has(const typename D::Impl& self) { return bool(self.*D::field); }
    static Value get(const typename D::Impl& self, const Tag& tag)
    {
        return elementValue<C>(D::handle(), isRawTag(tag) ? self.*D::field : getChild<D>(self));
    }
    static void set(typename D::Impl& self, const Value& v, const Tag& tag)
    {
        v.checkCompatible<C>();
        const C child = v.getValue<C>();
        const C& stored = self.*D::field;
        // A loader replacing a stored proxy by its element: the proxy is not compared with it
        // (resolving it could answer that very element and leave it uncontained) and raises
        // no report of its own. It still leaves the owner, so that no proxy names a container
        // that no longer holds it.
        if (isRawTag(tag) && child && !child.getImpl()->isProxy() && stored && stored.getImpl()->isProxy()) {
            refuseProxy(self);
            replaceChild<D>(self, child);
            return;
        }
        setChild<D>(self, child);
    }
    static void save(const typename D::Impl& self, typename D::Storage& s) { s.*D::old = self.*D::field; }
    static void restore(typename D::Impl& self, const typename D::Storage& s) { self.*D::field = s.*D::old; }
    static bool unchanged(const typename D::Storage& s, const typename D::Impl& self)
    {
        return (s.*D::old).getImpl() == (self.*D::field).getImpl();
    }
    static Value oldValue(const typename D::Storage& s) { return elementValue<C>(D::handle(), s.*D::old); }

    static bool takeChild(typename D::BuilderImpl& b, BuilderPtr& child)
    {
        if (!builderFits(child.get(), C::metaClass())) {
            return false;
        }
        b.*D::built = std::move(child);
        return true;
    }
    // Meant for cascadeCreation: makes (or reuses) the child inside the creation under way.
    static C built(const typename D::BuilderImpl& b)
    {
        const BuilderPtr& child = b.*D::built;
        return child ? makeChild<C>(b, *child, D::handle()) : C();
    }
    static void initFrom(typename D::Impl&, const typename D::BuilderImpl&) {}
    static void cascade(typename D::Impl& self, const typename D::BuilderImpl& b)
    {
        if (bitOf(b, D::index)) {
            setChild<D>(self, built(b));
        }
    }
    static void createEmpty(typename D::Impl&) {}
    static void destroy(typename D::Impl& self, bool a, bool b)
    {
        if (self.*D::field) {
            self.notifyModifying(D::index);
            (self.*D::field).getImpl()->destroyRecursively(a, false, b);
            self.*D::field = C();
        }
    }
    static void disassociate(typename D::Impl& self) { self.*D::field = C(); }
    // The child it replaces leaves this element, so no element names a container that no
    // longer holds it.
    static void inverseAdd(typename D::Impl& self, const ModelElement& element)
    {
        self.notifyModifying(D::index);
        C& stored = self.*D::field;
        if (stored && stored.getImpl() != element.getImpl() && stored.getImpl()->basicContainer() == &self &&
            stored.getImpl()->containmentFeature().getImpl() == D::handle().getImpl()) {
            ModelElement::Impl::_basicSetUncontained(stored.getImpl());
        }
        stored = C(static_cast<const typename C::Impl*>(element.getImpl()));
    }
    // Only the child it names is taken out: a stale remove leaves the present child in place.
    static void inverseRemove(typename D::Impl& self, const ModelElement& element)
    {
        if ((self.*D::field).getImpl() != element.getImpl()) {
            return;
        }
        self.notifyModifying(D::index);
        self.*D::field = C();
    }
    static void invalidate(typename D::Impl&) {}
    static void attach(typename D::Impl& self, const C& child) { setChild<D>(self, child); }
};

} // namespace cv::element
