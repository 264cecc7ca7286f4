#include "framework/element/child_kind.hpp"

#include "framework/collections/owner_links.hpp"
#include "framework/element/saved_containment.hpp"

namespace cv::element {

namespace {

const ChildType& typeOf(const PropertyRow& row) { return *static_cast<const ChildType*>(row.extra); }

// Every child handle class is the framework handle and nothing more.
ModelElement& stored(const PropertyRow& row, const ElementBase& self) { return at<ModelElement>(&self, row.field); }
SavedChild& saved(const PropertyRow& row, const StorageBase& s) { return at<SavedChild>(&s, row.old); }
BuilderPtr& builder(const PropertyRow& row, const BuilderLevel& b) { return at<BuilderPtr>(b, row.built); }

bool sameProperty(const ModelElement::Impl& element, const meta::Property& p)
{
    return element.containmentFeature().getImpl() == p.getImpl();
}

// Puts `resolved` in the stored proxy's place with the links replacing the proxy would make:
// the proxy leaves the owner, an element of this model is contained by it (one of another
// model gets no link), as `adoption` (owner_links::adoptionOf) answered. Where that makes or
// breaks a link, the owner saves first (resolution_record): an abandoned transaction then puts
// the proxy back beside the links it undoes. The proxy's link goes before the element's is
// made: a failure in between leaves the proxy stored without a link, never an element naming
// an owner that does not hold it.
void resolveInPlace(const PropertyRow& row, ElementBase& self, ModelElement& slot, const ModelElement& resolved,
                    qf::zero::owner_links::Adoption adoption)
{
    const ModelElement proxy = slot;
    const meta::Property& p = row.handle();
    const bool linkedProxy = proxy.getImpl()->basicContainer() == &self && sameProperty(*proxy.getImpl(), p);
    // Taken as it is, the element (of another model, or contained here already) gets no link.
    const bool links = adoption == qf::zero::owner_links::Adoption::OnceLinked;
    if (linkedProxy || links) {
        qf::zero::resolution_record::saveBeforeLinking(self, row.index);
    }
    if (linkedProxy) {
        ModelElement::Impl::_basicSetUncontained(proxy.getImpl());
    }
    if (links) {
        self._setContainedByThis(resolved.getImpl(), p);
    }
    slot = resolved;
    qf::zero::resolution_record::noteResolved(self, row.index, *proxy.getImpl(), *resolved.getImpl());
}

// Replaces the stored child by `child` without comparing the two: the checks that can refuse
// come first, then one transaction in which the stored child (a proxy too) leaves, `child` is
// stored and contained. Its change record saves what was stored, so an abandoned transaction
// brings that back with its container link. Only a child this owner contains leaves it: an
// element of another model that a resolution put here keeps the links its own model gave it.
void replaceChild(const PropertyRow& row, ElementBase& self, const ModelElement& child)
{
    modelToChange(self);
    const meta::Property& p = row.handle();
    self.checkCompatibleModel(child.getImpl(), p);
    ModelElement& slot = stored(row, self);
    changeInTransaction(self, row.index, [&] {
        if (ModelElement::Impl* old = slot.getImpl(); old && slot && old->basicContainer() == &self) {
            ModelElement::Impl::_basicSetUncontained(old);
        }
        slot = child;
        if (child) {
            self._setContainedByThis(child.getImpl(), p);
        }
    });
}

bool has(const PropertyRow& row, const ElementBase& self) { return bool(stored(row, self)); }

Value get(const PropertyRow& row, const ElementBase& self, const Tag& tag)
{
    return typeOf(row).toValue(row.handle(), isRawTag(tag) ? stored(row, self) : resolvedChild(row, self));
}

void set(const PropertyRow& row, ElementBase& self, const Value& v, const Tag& tag)
{
    const ModelElement child = typeOf(row).fromValue(v);
    const ModelElement& slot = stored(row, self);
    // A loader replacing a stored proxy by its element: the proxy is not compared with it
    // (resolving it could answer that very element and leave it uncontained) and raises
    // no report of its own. It still leaves the owner, so that no proxy names a container
    // that no longer holds it.
    if (isRawTag(tag) && child && !child.getImpl()->isProxy() && slot && slot.getImpl()->isProxy()) {
        refuseProxy(self);
        replaceChild(row, self, child);
        return;
    }
    setChild(row, self, child);
}

void save(const PropertyRow& row, const ElementBase& self, StorageBase& s)
{
    SavedChild& old = saved(row, s);
    old.value = stored(row, self);
    old.mark = qf::zero::resolution_record::noteSave(self, row.index, recorded(s));
}
void restore(const PropertyRow& row, ElementBase& self, const StorageBase& s)
{
    const SavedChild& old = saved(row, s);
    qf::zero::resolution_record::undoSave(self, row.index, old.mark, recorded(s));
    stored(row, self) = old.value;
}
// The same child is no change. Where a resolution saved the child, a proxy that a resolution
// replaced counts as the element it was replaced by, so the resolution alone is no change of
// the owner; any other proxy is compared as saved. A proxy that a write replaced is a change
// whatever took its place, the element it names included, and is reported as the old value.
bool unchanged(const PropertyRow& row, const StorageBase& s, const ElementBase& self)
{
    const SavedChild& old = saved(row, s);
    const qf::zero::resolution_record::Marks marks =
        qf::zero::resolution_record::takeMarks(self, row.index, old.mark, recorded(s)).value_or(qf::zero::resolution_record::Marks());
    const ModelElement::Impl* current = stored(row, self).getImpl();
    return old.value.getImpl() == current ||
           (current && qf::zero::resolution_record::countedAs(marks, old.value.getImpl()) ==
                           qf::zero::resolution_record::countedAs(marks, current));
}
Value oldValue(const PropertyRow& row, const StorageBase& s) { return typeOf(row).toValue(row.handle(), saved(row, s).value); }

bool takeChild(const PropertyRow& row, const BuilderLevel& b, BuilderPtr& child)
{
    if (!builderFits(child.get(), typeOf(row).metaClass())) {
        return false;
    }
    builder(row, b) = std::move(child);
    return true;
}

void cascade(const PropertyRow& row, ElementBase& self, const BuilderLevel& b)
{
    if (bitOf(b, row.index)) {
        setChild(row, self, builtChild(row, b));
    }
}

// An element of another model is let go, not destroyed: its own model decides its life.
void destroy(const PropertyRow& row, ElementBase& self, bool a, bool b)
{
    ModelElement& slot = stored(row, self);
    if (slot) {
        self.notifyModifying(row.index);
        if (!qf::zero::owner_links::isOfAnotherModel(self, *slot.getImpl())) {
            slot.getImpl()->destroyRecursively(a, false, b);
        }
        slot = ModelElement();
    }
}

void disassociate(const PropertyRow& row, ElementBase& self) { stored(row, self) = ModelElement(); }

// The child it replaces leaves this element, so no element names a container that no
// longer holds it.
void inverseAdd(const PropertyRow& row, ElementBase& self, const ModelElement& element)
{
    self.notifyModifying(row.index);
    ModelElement& slot = stored(row, self);
    if (slot && slot.getImpl() != element.getImpl() && slot.getImpl()->basicContainer() == &self &&
        sameProperty(*slot.getImpl(), row.handle())) {
        ModelElement::Impl::_basicSetUncontained(slot.getImpl());
    }
    slot = ModelElement(element.getImpl());
}

// Only the child it names is taken out: a stale remove leaves the present child in place.
void inverseRemove(const PropertyRow& row, ElementBase& self, const ModelElement& element)
{
    ModelElement& slot = stored(row, self);
    if (slot.getImpl() != element.getImpl()) {
        return;
    }
    self.notifyModifying(row.index);
    slot = ModelElement();
}

} // namespace

const PropertyOps childOps{.containment = true, .has = &has, .get = &get, .set = &set, .save = &save, .restore = &restore,
                           .unchanged = &unchanged, .oldValue = &oldValue, .takeChild = &takeChild, .cascade = &cascade,
                           .destroy = &destroy, .disassociate = &disassociate, .inverseAdd = &inverseAdd,
                           .inverseRemove = &inverseRemove};

ModelElement resolvedChild(const PropertyRow& row, const ElementBase& constSelf)
{
    auto& self = const_cast<ElementBase&>(constSelf);
    ModelElement& slot = stored(row, self);
    ModelElement::Impl* child = slot.getImpl();
    if (!child) {
        return ModelElement();
    }
    if (!child->isValid()) {
        if (!qf::zero::owner_links::isOfAnotherModel(self, *child)) {
            return slot;
        }
        slot = ModelElement();
        return ModelElement();
    }
    if (child->isProxy()) {
        const ModelElement resolved = self.getModel().getImpl()->resolveProxy(&self, slot);
        if (resolved && !resolved.getImpl()->isProxy() && resolved.getImpl()->getMetaClass().impl()->isKindOf(typeOf(row).metaClass())) {
            const auto adoption = qf::zero::owner_links::adoptionOf(self, row.handle(), *resolved.getImpl());
            if (adoption != qf::zero::owner_links::Adoption::Refused) {
                resolveInPlace(row, self, slot, resolved, adoption);
            }
        }
    }
    return slot;
}

void setChild(const PropertyRow& row, ElementBase& self, const ModelElement& child)
{
    refuseProxy(self);
    if (resolvedChild(row, self).getImpl() == child.getImpl()) {
        return;
    }
    replaceChild(row, self, child);
}

ModelElement builtChild(const PropertyRow& row, const BuilderLevel& b)
{
    const BuilderPtr& child = builder(row, b);
    return child ? makeChild(b.framework, *child, typeOf(row).metaClass(), row.handle()) : ModelElement();
}

} // namespace cv::element
