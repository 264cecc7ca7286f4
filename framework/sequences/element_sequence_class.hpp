#pragma once
// The ordered collection through which an element holds the children of one ordered,
// many-valued property whose element class is T: counted handles in a vector, in the order
// they were placed, an unresolved child (a proxy) kept in its own slot until a read
// resolves it in place.
//
// This header declares the class; its members are defined in element_sequence_editing.hpp
// and element_sequence_lookup.hpp. Include element_sequence.hpp, which brings all three.
// What does not depend on T is written once, in sequence_core.cpp: the typed members keep
// the vector's growth and hand the rest over.
//
// The generic view `GenericSequence` belongs with the other generic collection views. Its
// header defines the nested class and `newGenericView`, which the constructor calls to make
// the view; a program that constructs a sequence must include that header (a missing one
// shows as an undefined `newGenericView` at link time, never as a sequence without view).
//
// Positions are kept as indices into the vector, so a position made from any index a
// caller passes is a well-defined value that the members can check before they use it.
// A slot never holds an empty handle: every member that reads a slot relies on it.
#include "framework/api.hpp"
#include "framework/collections/element_class.hpp"
#include "framework/collections/owner_links.hpp"
#include "framework/collections/typed_reference_collection.hpp"
#include "framework/sequences/sequence_position.hpp"
#include "framework/sequences/sequence_core.hpp"
#include "framework/sequences/slot_index.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/services/saturated_bloom_filter.hpp"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace qf::zero {

template <class T>
class CV_API ElementSequence : public TypedReferenceCollection<T, std::vector<T>> {
    using Base = TypedReferenceCollection<T, std::vector<T>>;

public:
    class iterator;
    class reference;
    class GenericSequence;

    // `property` and `opposite` may be null; a reference is taken on a property given.
    ElementSequence(ModelElement::Impl* owner, bool uniqueFlag, const meta::Property::Impl* property,
                    const meta::Property::Impl* opposite);
    // Hidden, as it was while defined in the class: only the library destroys its collections.
    [[gnu::visibility("hidden")]] ~ElementSequence() override;

    // --- lookup and proxy resolution ---
    bool contains(const T& element) const;
    // Replaces the proxy in `slot`, a slot of this sequence, by the element it stands for
    // when the framework can supply an acceptable one: of class T, holding the owner through
    // a two-way reference, and in a unique sequence not held in another slot already. Not a
    // change of the collection: no bracket, no announcement.
    void resolveProxyAt(T& slot) const;
    std::vector<ModelElement> getAllValues() const override;
    std::vector<ModelElement> getAllValuesAndProxies() const override;
    void replaceProxy(const ModelElement& element, std::uint64_t index) override;
    void resolveAll() override;
    void resolveLocal() override;
    bool basicContainsProxyTo(const ModelElement& element) override;

    // The base's bodies; the sequence forgets its slot counts with the slots they counted.
    void basicClear() override;
    void basicCopyValues(const ReferenceCollection& source) override;

    // --- editing ---
    void push_back(const T& element);
    void basicAdd(const ModelElement& element) override;
    void basicRemove(const ModelElement& element) override;
    iterator insert(iterator position, const T& element);
    iterator erase(iterator position);
    void eraseRange(iterator first, iterator last);
    virtual void replaceAt(T& slot, const T& element);

    // --- positions ---
    iterator begin() noexcept;
    iterator end() noexcept;
    reference operator[](std::size_t index);
    std::size_t size() const noexcept { return this->elements.size(); }
    // Whether an element already held is left out by push_back and insert.
    bool isUnique() const noexcept { return unique; }

protected:
    bool unique;
    // Membership filter over element uuids. The sequence owns it; nothing in the library
    // creates one, so membership is decided by the slot counts of a long sequence
    // (slot_index.hpp) or by searching the vector of a short one.
    std::unique_ptr<SaturatedBloomFilter> bloomFilter;

private:
    static GenericCollectionInterface* newGenericView(ElementSequence& sequence);

    // In-place resolution writes slots from const members: it is not a change of the
    // collection, and the value listing that resolves is a read.
    std::vector<T>& slots() const noexcept { return const_cast<std::vector<T>&>(this->elements); }

    // The typed replaceAt as the core calls it, on the slot at `index`.
    static void replaceThrough(ReferenceCollection& sequence, std::size_t index, const ModelElement& element)
    {
        auto& self = static_cast<ElementSequence&>(sequence);
        self.replaceAt(self.elements[index], ElementSequence::toHandle(element));
    }

    static constexpr sequence_core::SlotAccess access{
        &sequence_core::slotsOf<T>,    &sequence_core::truncateTo<T>, &sequence_core::isOfClass<T>,
        &sequence_core::appendSlot<T>, &element_class::refuse<T>,      &replaceThrough};

    // This sequence as the untyped core sees it; every rule of the sequence that does not
    // need T is written once there (sequence_core.cpp).
    sequence_core::Sequence core() const noexcept
    {
        static_assert(sequence_core::slotsAreHandles<T>, "a slot is read as the ModelElement handle it is");
        auto& self = const_cast<ElementSequence&>(*this);
        return sequence_core::Sequence{self, &self.elements, access, unique, self.bloomFilter, m_slotIndex};
    }

    // The first slot that holds `element` itself, slots compared as they stand (a proxy
    // matches only that proxy, none is resolved); the size when no slot does.
    std::size_t firstSlotHolding(const ModelElement::Impl* element) const noexcept
    {
        return sequence_core::firstSlotHolding(core(), element);
    }
    // Whether a unique sequence must leave `element` out: it holds the element, or, for a
    // proxy, that very proxy in some slot (which `contains` never reports).
    bool holdsAlready(const T& element) const
    {
        return sequence_core::holdsAlready(core(), element.getImpl(), static_cast<bool>(element));
    }

    // Index of a position of this sequence; `endAllowed` admits the position after the last.
    std::size_t checkedPosition(const iterator& position, const char* member, bool endAllowed) const;
    // Index of a slot that must lie inside this sequence's vector.
    std::size_t checkedSlot(const T& slot, const char* member) const;

    // Resolution fills slots from const members, so the counts change there too.
    mutable std::unique_ptr<SlotIndex> m_slotIndex;
};

// A position: the sequence and an index into its element vector; the index equal to the
// size is the end. Moves, compares and measures distance by the index alone.
template <class T>
class ElementSequence<T>::iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    iterator() noexcept = default;
    iterator(ElementSequence* sequence, difference_type position) noexcept : m_sequence(sequence), m_position(position)
    {
    }

    // The slot at the position, after a proxy held there has been resolved in place.
    T& operator*() const;
    T* operator->() const { return &**this; }
    T& operator[](difference_type n) const { return *(*this + n); }

    iterator& operator++() noexcept
    {
        ++m_position;
        return *this;
    }
    iterator operator++(int) noexcept
    {
        iterator before = *this;
        ++m_position;
        return before;
    }
    iterator& operator--() noexcept
    {
        --m_position;
        return *this;
    }
    iterator operator--(int) noexcept
    {
        iterator before = *this;
        --m_position;
        return before;
    }
    iterator& operator+=(difference_type n) noexcept
    {
        m_position += n;
        return *this;
    }
    iterator& operator-=(difference_type n) noexcept
    {
        m_position -= n;
        return *this;
    }
    friend iterator operator+(iterator it, difference_type n) noexcept { return it += n; }
    friend iterator operator+(difference_type n, iterator it) noexcept { return it += n; }
    friend iterator operator-(iterator it, difference_type n) noexcept { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) noexcept
    {
        return a.m_position - b.m_position;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.m_position == b.m_position; }
    friend std::strong_ordering operator<=>(const iterator& a, const iterator& b) noexcept
    {
        return a.m_position <=> b.m_position;
    }

    ElementSequence* sequence() const noexcept { return m_sequence; }
    difference_type position() const noexcept { return m_position; }

private:
    ElementSequence* m_sequence = nullptr;
    difference_type m_position = 0;
};

// What indexing yields: one position of one sequence. Holds no counts; reading converts to
// a handle, assigning replaces the element held there.
template <class T>
class ElementSequence<T>::reference {
public:
    reference(ElementSequence* sequence, std::size_t index) noexcept : m_sequence(sequence), m_index(index) {}
    reference(const reference&) noexcept = default;
    // Copy-assigning would move the reference to another position instead of assigning an
    // element; convert the right-hand side to T to assign its element.
    reference& operator=(const reference&) = delete;

    // A new handle to the element at the position, after a proxy there has been resolved.
    operator T() const;
    // Puts `element` at the position in place of the element held there.
    void operator=(const T& element);

private:
    T& slot(const char* member) const;

    ElementSequence* m_sequence;
    std::size_t m_index;
};

template <class T>
ElementSequence<T>::ElementSequence(ModelElement::Impl* owner, bool uniqueFlag, const meta::Property::Impl* property,
                                    const meta::Property::Impl* opposite)
    : Base(owner, meta::Property(property), opposite), unique(uniqueFlag)
{
    // A failure here unwinds the bases, which release the property reference.
    this->setGenericView(newGenericView(*this));
}

template <class T>
typename ElementSequence<T>::iterator ElementSequence<T>::begin() noexcept
{
    return iterator(this, 0);
}

template <class T>
typename ElementSequence<T>::iterator ElementSequence<T>::end() noexcept
{
    return iterator(this, static_cast<std::ptrdiff_t>(this->elements.size()));
}

template <class T>
typename ElementSequence<T>::reference ElementSequence<T>::operator[](std::size_t index)
{
    return reference(this, sequence_position::checkedIndex("operator[]", index, this->elements.size(), false));
}

template <class T>
std::size_t ElementSequence<T>::checkedPosition(const iterator& position, const char* member, bool endAllowed) const
{
    const std::size_t count = this->elements.size();
    const std::ptrdiff_t index = position.position();
    if (position.sequence() != this) {
        sequence_position::raiseForeignPosition(member, index, count);
    }
    if (index < 0) {
        sequence_position::raiseOutOfRange(member, index, count);
    }
    return sequence_position::checkedIndex(member, static_cast<std::uint64_t>(index), count, endAllowed);
}

template <class T>
std::size_t ElementSequence<T>::checkedSlot(const T& slot, const char* member) const
{
    const std::vector<T>& v = this->elements;
    const T* first = v.data();
    const T* address = &slot;
    const std::less<const T*> before;
    if (before(address, first) || !before(address, first + v.size())) {
        const auto bytes = reinterpret_cast<std::intptr_t>(address) - reinterpret_cast<std::intptr_t>(first);
        const auto distance = static_cast<long long>(bytes / static_cast<std::intptr_t>(sizeof(T)));
        sequence_position::raiseOutOfRange(member, distance, v.size());
    }
    return static_cast<std::size_t>(address - first);
}

template <class T>
T& ElementSequence<T>::iterator::operator*() const
{
    const std::size_t index = m_sequence->checkedPosition(*this, "iterator::operator*", false);
    T& slot = m_sequence->slots()[index];
    if (slot.getImpl()->isProxy()) {
        m_sequence->resolveProxyAt(slot);
    }
    return slot;
}

template <class T>
T& ElementSequence<T>::reference::slot(const char* member) const
{
    std::vector<T>& v = m_sequence->slots();
    // The vector may have shrunk since the reference was made.
    return v[sequence_position::checkedIndex(member, m_index, v.size(), false)];
}

template <class T>
ElementSequence<T>::reference::operator T() const
{
    T& held = slot("reference::operator T");
    if (held.getImpl()->isProxy()) {
        m_sequence->resolveProxyAt(held);
    }
    return held;
}

} // namespace qf::zero
