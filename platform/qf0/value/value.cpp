#include "qf0/value/value.hpp"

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
      m_cell(other.m_cell && other.m_cloner ? other.m_cloner(other.m_cell) : (other.m_deleter ? nullptr : other.m_cell)),
      m_deleter(other.m_deleter),
      m_cloner(other.m_cloner),
      m_comparator(other.m_comparator),
      m_extractor(other.m_extractor),
      m_hasher(other.m_hasher)
{
}

Value::Value(Value&& other) noexcept
    : ValueMeta(std::move(other)),
      m_cell(std::exchange(other.m_cell, nullptr)),
      m_deleter(other.m_deleter),
      m_cloner(other.m_cloner),
      m_comparator(other.m_comparator),
      m_extractor(other.m_extractor),
      m_hasher(other.m_hasher)
{
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        destroyCell();
        static_cast<ValueMeta&>(*this) = std::move(other);
        m_cell = std::exchange(other.m_cell, nullptr);
        m_deleter = other.m_deleter;
        m_cloner = other.m_cloner;
        m_comparator = other.m_comparator;
        m_extractor = other.m_extractor;
        m_hasher = other.m_hasher;
    }
    return *this;
}

Value::~Value() { destroyCell(); }

void Value::destroyCell() noexcept
{
    // A cell without a deleter is not the value's own (a live collection it refers to).
    if (m_cell && m_deleter) {
        m_deleter(m_cell);
    }
    m_cell = nullptr;
}

bool operator==(const Value& a, const Value& b)
{
    if (a.m_kind != b.m_kind || !(a.m_type == b.m_type)) {
        return false;
    }
    if (a.m_cell && b.m_cell && a.m_comparator) {
        return a.m_comparator(a.m_cell, b.m_cell);
    }
    return a.m_cell == b.m_cell;
}

std::uint64_t Value::hash() const { return m_cell && m_hasher ? m_hasher(m_cell) : 0; }

} // namespace qf::zero
