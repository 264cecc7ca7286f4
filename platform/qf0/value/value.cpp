/*
 * Copying, moving, comparing and hashing of a type-erased value whose datum sits in its own
 * buffer, in a heap cell, or in a live collection it refers to. Where the datum sits decides how
 * it is transferred, and the function pointers travel with it so that the receiver can free, copy
 * and compare it.
 */
#include "qf0/value/value.hpp"

#include <cstring>
#include <utility>

namespace qf::zero {

ValueMeta::ValueMeta(const meta::Property& property) : m_type(property ? property.impl()->getType() : meta::Type()), m_property(property)
{
    if (property) {
        const auto* p = property.impl();
        m_kind = !p->isMany() ? VALUE_SINGLE : (p->isOrdered() ? VALUE_SEQUENCE : VALUE_SET);
    }
}

Value::Value(const Value& other)
    : ValueMeta(other),
      m_deleter(other.m_deleter),
      m_cloner(other.m_cloner),
      m_comparator(other.m_comparator),
      m_extractor(other.m_extractor),
      m_hasher(other.m_hasher)
{
    if (other.holdsInPlace()) {
        if (other.m_inPlaceFunctions->bytes) {
            std::memcpy(m_inPlace, other.m_inPlace, kInPlaceSize);
        } else {
            other.m_inPlaceFunctions->copy(m_inPlace, other.m_inPlace);
        }
        m_inPlaceFunctions = other.m_inPlaceFunctions;
        m_cell = m_inPlace;
    } else {
        // A heap cell is cloned. A cell without cloner and deleter is borrowed, so the copy shares
        // the pointer; with a deleter but no cloner the copy gets no cell, since two owners would
        // free it twice.
        m_cell = other.m_cell && other.m_cloner ? other.m_cloner(other.m_cell) : (other.m_deleter ? nullptr : other.m_cell);
    }
}

Value::Value(Value&& other) noexcept
    : ValueMeta(std::move(other)),
      m_deleter(other.m_deleter),
      m_cloner(other.m_cloner),
      m_comparator(other.m_comparator),
      m_extractor(other.m_extractor),
      m_hasher(other.m_hasher)
{
    takeCell(other);
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // The copy is made before the old cell is freed, so a cloner that throws leaves this value
        // unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        // The old cell must go while its own deleter is still set.
        destroyCell();
        static_cast<ValueMeta&>(*this) = std::move(other);
        takeCell(other);
        m_deleter = other.m_deleter;
        m_cloner = other.m_cloner;
        m_comparator = other.m_comparator;
        m_extractor = other.m_extractor;
        m_hasher = other.m_hasher;
    }
    return *this;
}

void Value::takeCell(Value& other) noexcept
{
    if (other.holdsInPlace()) {
        if (other.m_inPlaceFunctions->bytes) {
            std::memcpy(m_inPlace, other.m_inPlace, kInPlaceSize);
        } else {
            other.m_inPlaceFunctions->move(m_inPlace, other.m_inPlace);
        }
        m_inPlaceFunctions = std::exchange(other.m_inPlaceFunctions, nullptr);
        m_cell = m_inPlace;
        other.m_cell = nullptr;
    } else {
        other.m_inPlaceFunctions = nullptr;
        m_cell = std::exchange(other.m_cell, nullptr);
    }
}

bool operator==(const Value& a, const Value& b)
{
    if (a.m_kind != b.m_kind || !(a.m_type == b.m_type)) {
        return false;
    }
    // Without a comparator, or with a cell absent on one side, equality means the same address;
    // two values without cells are equal.
    if (a.m_cell && b.m_cell && a.m_comparator) {
        return a.m_comparator(a.m_cell, b.m_cell);
    }
    return a.m_cell == b.m_cell;
}

std::uint64_t Value::hash() const { return m_cell && m_hasher ? m_hasher(m_cell) : 0; }

} // namespace qf::zero
