#include "framework/sequences/sequence_core.hpp"

#include "framework/collections/owner_links.hpp"
#include "framework/collections/resolution_record.hpp"
#include "framework/collections/model_to_change.hpp"
#include "framework/sequences/sequence_position.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "framework/values/typed_values.hpp"

#include <algorithm>
#include <utility>

namespace qf::zero::sequence_core {

namespace {

// Puts `incoming` into slot `i`; `incoming` leaves with the slot's old handle.
void exchange(const Sequence& s, std::size_t i, ModelElement& incoming) noexcept
{
    countAppended(s);
    ModelElement& slot = s.slots()[i];
    const Impl* const old = slot.getImpl();
    std::swap(slot, incoming);
    SlotIndex::noteReplaced(s.slotIndex, old, slot.getImpl());
}

// Undoes the owner's link to `element`, which leaves with the slots [first, last).
void unlinkLeaving(const Sequence& s, Impl* element, std::size_t first, std::size_t last, std::size_t at)
{
    owner_links::unlink(s.collection, element, [&] { return heldOutside(s, element, first, last, at); });
}

// Whether `proxy` stands for `element`: what resolving it through the collection answers.
bool standsFor(const ReferenceCollection& c, const Impl& proxy, const Impl& element)
{
    return proxy.isProxy() && !element.isProxy() &&
           c.peekResolveProxy(ModelElement(const_cast<Impl*>(&proxy))).getImpl() == &element;
}

// The element at a position, read as reading a position does: a proxy there is resolved first.
ModelElement readResolved(const Sequence& s, std::size_t i)
{
    if (s.slots().impl(i)->isProxy()) {
        resolveProxyAt(s, i);
    }
    return s.slots()[i];
}

} // namespace

const SlotIndex* indexOf(const Sequence& s) noexcept
{
    if (!s.slotIndex) {
        const Slots v = s.slots();
        if (v.count >= SlotIndex::kFromLength) {
            s.slotIndex = SlotIndex::build(v.count, [&v](std::size_t i) { return v.impl(i); });
        }
    } else {
        countAppended(s);
    }
    return s.slotIndex.get();
}

void countAppended(const Sequence& s) noexcept
{
    if (!s.slotIndex) {
        return;
    }
    const Slots v = s.slots();
    SlotIndex& index = *s.slotIndex;
    try {
        for (; index.counted < v.count; ++index.counted) {
            index.add(v.impl(index.counted));
        }
    } catch (...) {
        // A count too low would answer "not held" for a held element; no index is always right.
        s.slotIndex.reset();
    }
}

void countInserted(const Sequence& s, const Impl* element) noexcept
{
    SlotIndex::noteAdded(s.slotIndex, element);
    if (s.slotIndex) {
        ++s.slotIndex->counted;
    }
}

std::size_t firstSlotHolding(const Sequence& s, const Impl* element) noexcept
{
    const Slots v = s.slots();
    if (const SlotIndex* index = indexOf(s); index && index->count(element) == 0) {
        return v.count;
    }
    std::size_t i = 0;
    while (i < v.count && v.impl(i) != element) {
        ++i;
    }
    return i;
}

bool holdsSlot(const Sequence& s, const Impl* element) noexcept
{
    if (const SlotIndex* index = indexOf(s)) {
        return index->count(element) != 0;
    }
    return firstSlotHolding(s, element) != s.size();
}

bool heldOutside(const Sequence& s, const Impl* element, std::size_t first, std::size_t last, std::size_t at) noexcept
{
    const Slots v = s.slots();
    const std::size_t from = std::min(first, v.count);
    const std::size_t to = std::min(last, v.count);
    // A few slots outside the range (none when a whole sequence is erased) are walked: that
    // is cheaper than counting the slots of a sequence that is about to be emptied.
    const bool fewOutside = v.count - (to - from) < SlotIndex::kFromLength;
    const auto holdsAt = [&](std::size_t i) { return i < v.count && v.impl(i) == element; };
    if (const SlotIndex* index = fewOutside ? nullptr : indexOf(s)) {
        const std::size_t held = index->count(element);
        if (held == 0) {
            return false;
        }
        if (last == first + 1) {
            return held > (holdsAt(first) ? 1u : 0u);
        }
        if (held == 1 && at >= first && at < last && holdsAt(at)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < v.count; ++i) {
        if ((i < from || i >= to) && v.impl(i) == element) {
            return true;
        }
    }
    return false;
}

bool contains(const Sequence& s, const Impl* wanted)
{
    if (wanted->isProxy()) {
        return false;
    }
    const meta::Property::Impl* const opposite = s.collection.getInverseProperty();
    if (opposite && opposite->getUpper() == 1) {
        // A single-valued opposite names the one element that holds the child.
        const ModelElement ownerHandle(s.collection.getOwner());
        const meta::Property oppositeHandle(opposite);
        const Value value =
            wanted->getPropertyValue(oppositeHandle, ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS);
        const ModelElement holder = value.template getValue<ModelElement>();
        return holder.getImpl() == ownerHandle.getImpl();
    }
    if (s.bloomFilter && !s.bloomFilter->contains(wanted->getUuid())) {
        return false;
    }
    return holdsSlot(s, wanted);
}

bool holdsAlready(const Sequence& s, const Impl* offered, bool valid)
{
    return (valid && contains(s, offered)) || (offered->isProxy() && holdsSlot(s, offered));
}

bool admitResolution(const Sequence& s, Impl* element, std::size_t slot)
{
    if (s.unique && heldOutside(s, element, slot, slot + 1)) {
        return false;
    }
    const owner_links::Adoption adoption = owner_links::adoptionOf(s.collection, element);
    if (adoption == owner_links::Adoption::Refused) {
        return false;
    }
    // Only a link is saved for first: a resolution that links nothing saves nothing.
    if (adoption == owner_links::Adoption::OnceLinked) {
        resolution_record::saveBeforeLinking(s.collection);
        owner_links::linkAdopted(s.collection, element);
    }
    return true;
}

void resolveProxyAt(const Sequence& s, std::size_t slot)
{
    ModelElement answer;
    {
        const ModelElement proxy(s.slots().impl(slot));
        answer = s.collection.resolveProxy(proxy);
    }
    if (!answer || answer.getImpl()->isProxy()) {
        return;
    }
    // A proxy's identity can name an element of another class, which the slot cannot hold.
    if (!s.access.isOfClass(answer)) {
        return;
    }
    const ReferenceCollection& c = s.collection;
    if (const meta::Property::Impl* opposite = c.getInverseProperty(); opposite && !c.isComposite()) {
        // Through a two-way reference the answer is taken only when it holds the owner.
        const ModelElement::Impl* const owner = c.getOwner();
        if (!owner) {
            return;
        }
        const meta::Property oppositeHandle(opposite);
        if (!owner->_inverseContainsThis(answer.getImpl(), oppositeHandle)) {
            return;
        }
    }
    takeResolution(s, slot, std::move(answer));
}

bool takeResolution(const Sequence& s, std::size_t slot, ModelElement answer)
{
    // The link made for the answer may have moved slots: the position is checked again.
    if (!admitResolution(s, answer.getImpl(), slot) || slot >= s.size()) {
        return false;
    }
    const Impl& element = *answer.getImpl();
    exchange(s, slot, answer); // the element takes the proxy's slot; `answer` leaves with the proxy
    resolution_record::noteResolved(s.collection, *answer.getImpl(), element);
    return true;
}

std::vector<ModelElement> allValues(const Sequence& s)
{
    std::vector<ModelElement> values;
    const std::size_t count = s.size();
    values.reserve(count);
    for (std::size_t i = 0; i < count && i < s.size(); ++i) {
        if (s.slots().impl(i)->isProxy()) {
            resolveProxyAt(s, i);
        }
        if (i < s.size() && !s.slots().impl(i)->isProxy()) {
            values.emplace_back(s.slots().impl(i));
        }
    }
    return values;
}

std::vector<ModelElement> allValuesAndProxies(const Sequence& s)
{
    const Slots v = s.slots();
    std::vector<ModelElement> values;
    values.reserve(v.count);
    for (std::size_t i = 0; i < v.count; ++i) {
        values.emplace_back(v.impl(i));
    }
    return values;
}

void replaceProxy(const Sequence& s, const ModelElement& element, std::uint64_t index)
{
    const std::size_t at = sequence_position::checkedIndex("replaceProxy", index, s.size(), false);
    ReferenceCollection& c = s.collection;
    // A destroyed owner takes nothing: a link to it would outlive it.
    cv::element::changeable(c);
    ModelElement::Impl* const resolved = element.getImpl();
    // An empty handle would become a slot that every later read dereferences, and a destroyed
    // element one that names this owner after the owner is freed.
    if (!element) {
        reportException(qf0::messages::CannotAddNonExistentObject());
    }
    // An element of another class would be read as a T by every later read.
    if (!s.access.isOfClass(element)) {
        s.access.refuse(resolved->getMetaClass());
    }
    // Only the proxy of this very element gives up its slot, or the element itself takes it
    // again: any other slot's child would be dropped with its container link left naming this
    // owner, and an unrelated element would come in unannounced.
    ModelElement::Impl* const held = s.slots().impl(at);
    const bool standsIn = held != resolved && standsFor(c, *held, *resolved);
    if (resolved->isProxy() || (held != resolved && !standsIn)) {
        reportException(qf0::messages::InvalidValue());
    }
    if (s.unique && heldOutside(s, resolved, at, at + 1)) {
        reportException(qf0::messages::CannotAddSecondObject());
    }
    const owner_links::Replacement replacement = owner_links::replacementOf(c, *resolved);
    if (replacement == owner_links::Replacement::Refused) {
        return;
    }
    // The framework's own step of resolution: the element the proxy stood for takes its place,
    // which is no change of the collection; the link it makes is saved for first.
    if (standsIn && owner_links::replacementLinks(c, replacement, resolved)) {
        resolution_record::saveBeforeLinking(c);
    }
    {
        ModelElement incoming(resolved);
        exchange(s, at, incoming); // `incoming` leaves with the old reference
        if (standsIn) {
            resolution_record::noteResolved(c, *incoming.getImpl(), *resolved);
        }
    }
    if (replacement == owner_links::Replacement::Linked) {
        owner_links::linkToOwner(c, resolved);
    }
}

void resolveProxies(const Sequence& s, bool localOnly)
{
    const std::size_t count = s.size();
    for (std::size_t i = 0; i < count && i < s.size(); ++i) {
        const ModelElement::Impl* const held = s.slots().impl(i);
        if (!held->isProxy()) {
            continue;
        }
        // The identity is let go before the slot is resolved or passed over.
        const bool intoAnotherModel = localOnly && [held] {
            const boost::optional<ProxyId> id = held->getProxyId();
            return id && id->model;
        }();
        if (!intoAnotherModel) {
            resolveProxyAt(s, i);
        }
    }
}

bool containsProxyTo(const Sequence& s, const ModelElement& element)
{
    if (!s.collection.getOwner() || s.size() == 0) {
        return false;
    }
    const std::size_t count = s.size();
    for (std::size_t i = 0; i < count && i < s.size(); ++i) {
        if (!s.slots().impl(i)->isProxy()) {
            continue;
        }
        ModelElement target;
        {
            const ModelElement proxy(s.slots().impl(i));
            target = s.collection.peekResolveProxy(proxy);
        }
        // An empty answer stands for nothing, like a proxy that is still one.
        if (!target.getImpl() || target.getImpl()->isProxy()) {
            continue;
        }
        // Class first, then identity.
        if (!s.access.isOfClass(target) || target.getImpl() != element.getImpl()) {
            continue;
        }
        if (takeResolution(s, i, std::move(target))) {
            return true;
        }
    }
    return false;
}

bool admitOrRefuse(const Sequence& s, const ModelElement& element)
{
    if (!element) {
        return false;
    }
    if (!s.access.isOfClass(element)) {
        s.access.refuse(element.getImpl()->getMetaClass());
    }
    return true;
}

bool admits(const Sequence& s, const ModelElement& element)
{
    return element && s.access.isOfClass(element);
}

ModelElement readAt(const Sequence& s, std::size_t index, const char* member)
{
    return readResolved(s, sequence_position::checkedIndex(member, index, s.size(), false));
}

void pushBack(const Sequence& s, const ModelElement& element)
{
    if (!element) {
        return;
    }
    // `element` may be a slot of this very vector, which the append can move.
    Impl* const added = element.getImpl();
    ReferenceCollection& c = s.collection;
    cv::element::changeable(c).checkCompatibleModel(added);
    if (s.unique && holdsAlready(s, added, true)) {
        return;
    }
    AbstractOwnedCollection::Operation operation(c);
    {
        const ModelElement handle(added);
        c.basicAdd(handle);
    }
    owner_links::linkToOwner(c, added);
    operation.commit();
}

void basicAdd(const Sequence& s, const ModelElement& element)
{
    const Impl* const added = element.getImpl();
    // An empty handle would become a slot that every later read dereferences.
    if (!added) {
        return;
    }
    ReferenceCollection& c = s.collection;
    AbstractOwnedCollection::Operation operation(c);
    c.modifying();
    s.access.appendSlot(s.vector, element); // counted when the counts are next asked
    if (s.bloomFilter) {
        s.bloomFilter->add(added->getUuid());
    }
    operation.commit();
}

std::size_t insert(const Sequence& s, std::size_t index, const ModelElement& element)
{
    if (!element) {
        return s.size();
    }
    Impl* const added = element.getImpl();
    ReferenceCollection& c = s.collection;
    cv::element::changeable(c).checkCompatibleModel(added);
    if (s.unique) {
        if (const std::size_t held = firstSlotHolding(s, added); held != s.size()) {
            return held;
        }
    }
    AbstractOwnedCollection::Operation operation(c);
    c.modifying();
    countAppended(s);
    s.access.appendSlot(s.vector, element);
    {
        // Exchanging handles moves no reference: the new slot walks down to `index`.
        const Slots v = s.slots();
        for (std::size_t i = v.count - 1; i > index; --i) {
            std::swap(v[i], v[i - 1]);
        }
    }
    countInserted(s, added);
    owner_links::linkToOwner(c, added);
    if (s.bloomFilter && !added->isProxy()) {
        s.bloomFilter->add(added->getUuid());
    }
    operation.commit();
    return index;
}

void assignAt(const Sequence& s, std::size_t index, const ModelElement& element)
{
    // The vector may have shrunk since the position was made.
    const std::size_t at = sequence_position::checkedIndex("reference::operator=", index, s.size(), false);
    if (s.slots().impl(at)->isProxy()) {
        resolveProxyAt(s, at);
    }
    if (s.slots().impl(at) == element.getImpl()) {
        return;
    }
    if (!element) {
        reportException(qf0::messages::CannotAddNonExistentObject());
    }
    if (s.unique && holdsAlready(s, element.getImpl(), true)) {
        reportException(qf0::messages::CannotAddSecondObject());
    }
    s.access.replaceAt(s.collection, at, element);
}

void dropSlots(const Sequence& s, std::size_t first, std::size_t last) noexcept
{
    const Slots v = s.slots();
    const std::size_t end = v.count;
    // The positions were checked before the links were undone; an element's inverse call
    // could still have shortened this sequence meanwhile.
    last = std::min(last, end);
    if (first >= last) {
        return;
    }
    countAppended(s);
    for (std::size_t i = first; i < last; ++i) {
        SlotIndex::noteRemoved(s.slotIndex, v.impl(i));
    }
    // Exchanging handles moves no reference; the taken handles collect at the tail.
    for (std::size_t i = 0; i < end - last; ++i) {
        std::swap(v[first + i], v[last + i]);
    }
    const std::size_t newEnd = first + (end - last);
    for (std::size_t i = newEnd; i < end; ++i) {
        v[i] = ModelElement();
    }
    s.access.truncate(s.vector, newEnd);
    if (s.slotIndex) {
        s.slotIndex->counted = newEnd;
        // A sequence that is short again walks its slots; the counts would only cost its appends.
        if (newEnd < SlotIndex::kFromLength) {
            s.slotIndex.reset();
        }
    }
}

void basicRemove(const Sequence& s, const ModelElement& element)
{
    // Keeps the element alive until the call is over, whatever the vector releases.
    const ModelElement held(element.getImpl());
    const std::size_t found = firstSlotHolding(s, held.getImpl());
    if (found == s.size()) {
        return;
    }
    ReferenceCollection& c = s.collection;
    AbstractOwnedCollection::Operation operation(c);
    c.modifying();
    dropSlots(s, found, found + 1);
    // A child leaves its container as a whole: it has one container link, and a slot left
    // behind would hold a child that names another owner once the caller moves it there.
    // Other sequences (plain references, an owner's saved old values) lose the first slot only.
    if (c.getOwner() && c.isComposite()) {
        for (std::size_t next = firstSlotHolding(s, held.getImpl()); next != s.size();
             next = firstSlotHolding(s, held.getImpl())) {
            dropSlots(s, next, next + 1);
        }
    }
    operation.commit();
}

void erase(const Sequence& s, std::size_t index)
{
    ReferenceCollection& c = s.collection;
    AbstractOwnedCollection::Operation operation(cv::element::changeable(c));
    c.modifying();
    // Each read goes through the resolving access, so a proxy that resolves leaves as its
    // element; a plain reference without filter reads nothing and drops a proxy unresolved.
    // The element read is held while its links are undone, whatever its inverse call does.
    if (c.getInverseProperty() || c.isComposite()) {
        const ModelElement leaving = readResolved(s, sequence_position::checkedIndex("iterator::operator*", index, s.size(), false));
        unlinkLeaving(s, leaving.getImpl(), index, index + 1, index);
    }
    if (s.bloomFilter) {
        const std::size_t at = sequence_position::checkedIndex("iterator::operator*", index, s.size(), false);
        s.bloomFilter->remove(readResolved(s, at).getImpl()->getUuid());
    }
    dropSlots(s, index, index + 1);
    operation.commit();
}

void eraseRange(const Sequence& s, std::size_t from, std::size_t to)
{
    ReferenceCollection& c = s.collection;
    AbstractOwnedCollection::Operation operation(cv::element::changeable(c));
    c.modifying();
    // The whole run is detached before any of its handles leaves the vector.
    if (c.getInverseProperty() || c.isComposite() || s.bloomFilter) {
        for (std::size_t i = from; i != to; ++i) {
            const ModelElement held =
                readResolved(s, sequence_position::checkedIndex("iterator::operator*", i, s.size(), false));
            unlinkLeaving(s, held.getImpl(), from, to, i);
            if (s.bloomFilter) {
                s.bloomFilter->remove(held.getImpl()->getUuid());
            }
        }
    }
    dropSlots(s, from, to);
    operation.commit();
}

void replaceAt(const Sequence& s, std::size_t index, Impl* added)
{
    // The slot must never hold an empty handle.
    if (!added) {
        reportException(qf0::messages::CannotAddNonExistentObject());
    }
    ReferenceCollection& c = s.collection;
    cv::element::changeable(c).checkCompatibleModel(added);
    AbstractOwnedCollection::Operation operation(c);
    c.modifying();
    if (s.slots().impl(index)->isProxy()) {
        resolveProxyAt(s, index);
    }
    // Linking an element and then unlinking it would leave it in the slot without a link.
    if (s.slots().impl(index) == added) {
        operation.commit();
        return;
    }
    ModelElement::Impl* const old = s.slots().impl(index);
    if (ModelElement::Impl* const owner = c.getOwner()) {
        if (const meta::Property::Impl* opposite = c.getInverseProperty()) {
            const ModelElement ownerHandle(owner);
            const meta::Property oppositeHandle(opposite);
            if (!added->isProxy()) {
                added->inverseAdd(ownerHandle, oppositeHandle);
            }
            // An old element of another model was never linked: only the incoming one is.
            if (!old->isProxy() && !owner_links::holdsFromAnotherModel(c, *old)) {
                old->inverseRemove(ownerHandle, oppositeHandle);
            }
        } else if (c.isComposite()) {
            // The new element is linked before the old one is unlinked.
            owner->_setContainedByThis(added, c.getCollectionProperty());
            owner_links::releaseContainment(c, old, [&] { return heldOutside(s, old, index, index + 1, index); });
        }
    }
    if (s.bloomFilter) {
        if (!old->isProxy()) {
            s.bloomFilter->remove(old->getUuid());
        }
        if (!added->isProxy()) {
            s.bloomFilter->add(added->getUuid());
        }
    }
    {
        ModelElement incoming(added);
        exchange(s, index, incoming); // `incoming` leaves with the old element's reference
    }
    operation.commit();
}

} // namespace qf::zero::sequence_core
