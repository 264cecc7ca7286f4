#pragma once
// A place in the item vector of a primitive sequence. It names the sequence and an index
// rather than holding a vector iterator, so that it designates one bit of a bit-packed
// bool sequence as well as one item of any other, and so that the sequence can tell
// whether a position it is given is its own.
#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

namespace qf::zero {

template <class E>
class PrimitiveSequence;

namespace internal {

template <class E, bool IsConst>
class SequenceIteratorPrimitive {
public:
    using Sequence = std::conditional_t<IsConst, const PrimitiveSequence<E>, PrimitiveSequence<E>>;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = E;
    using difference_type = std::ptrdiff_t;
    // Items are read only: every change goes through the sequence and its change bracket.
    using reference = typename std::vector<E>::const_reference;

    SequenceIteratorPrimitive() noexcept = default;
    SequenceIteratorPrimitive(Sequence* sequence, std::size_t index) noexcept : m_sequence(sequence), m_index(index) {}
    // A writable position converts to a read-only one.
    template <bool OtherConst, class = std::enable_if_t<IsConst && !OtherConst>>
    SequenceIteratorPrimitive(const SequenceIteratorPrimitive<E, OtherConst>& other) noexcept
        : m_sequence(other.sequence()), m_index(other.index())
    {
    }

    Sequence* sequence() const noexcept { return m_sequence; }
    std::size_t index() const noexcept { return m_index; }

    reference operator*() const { return m_sequence->getItems()[m_index]; }
    reference operator[](difference_type n) const { return m_sequence->getItems()[m_index + n]; }

    SequenceIteratorPrimitive& operator++() noexcept { ++m_index; return *this; }
    SequenceIteratorPrimitive operator++(int) noexcept { auto old = *this; ++m_index; return old; }
    SequenceIteratorPrimitive& operator--() noexcept { --m_index; return *this; }
    SequenceIteratorPrimitive operator--(int) noexcept { auto old = *this; --m_index; return old; }
    SequenceIteratorPrimitive& operator+=(difference_type n) noexcept { m_index += n; return *this; }
    SequenceIteratorPrimitive& operator-=(difference_type n) noexcept { m_index -= n; return *this; }
    friend SequenceIteratorPrimitive operator+(SequenceIteratorPrimitive it, difference_type n) noexcept { return it += n; }
    friend SequenceIteratorPrimitive operator+(difference_type n, SequenceIteratorPrimitive it) noexcept { return it += n; }
    friend SequenceIteratorPrimitive operator-(SequenceIteratorPrimitive it, difference_type n) noexcept { return it -= n; }
    friend difference_type operator-(const SequenceIteratorPrimitive& a, const SequenceIteratorPrimitive& b) noexcept
    {
        return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
    }
    friend bool operator==(const SequenceIteratorPrimitive& a, const SequenceIteratorPrimitive& b) noexcept
    {
        return a.m_sequence == b.m_sequence && a.m_index == b.m_index;
    }
    friend auto operator<=>(const SequenceIteratorPrimitive& a, const SequenceIteratorPrimitive& b) noexcept
    {
        return a.m_index <=> b.m_index;
    }

private:
    Sequence* m_sequence = nullptr;
    std::size_t m_index = 0;
};

} // namespace internal
} // namespace qf::zero
