/*
 * Keeps the field list of a data type and ties the fields to its lifetime: destroying the type
 * destroys them first, while invalidating or destructing it notifies those that are properties.
 */
#include "qf0/meta/data_type.hpp"

#include "qf0/meta/property.hpp"

#include <algorithm>

namespace qf::zero::meta {

DataType::Impl::~Impl()
{
    for (const ModelElement& f : m_fields) {
        if (auto* m = dynamic_cast<Property::Impl*>(f.getImpl())) {
            m->forgetOwner(this);
        }
    }
}

void DataType::Impl::addField(const ModelElement& property)
{
    const auto present = std::find(m_fields.begin(), m_fields.end(), property);
    // Empty handles are kept out, so the loops over the fields can call through getImpl() without
    // a null test.
    if (property.getImpl() && present == m_fields.end()) {
        detail::append(*this, m_fields, property);
    }
}

void DataType::Impl::removeField(const ModelElement::Impl* property)
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const ModelElement& f) { return f.getImpl() == property; });
    if (it != m_fields.end()) {
        detail::eraseAt(*this, m_fields, static_cast<std::size_t>(it - m_fields.begin()));
    }
}

void DataType::Impl::doDestroy(bool recordUndo, bool notify)
{
    // Iterating over a copy stays valid even if destroying a field changes m_fields.
    const std::vector<ModelElement> fields = m_fields;
    for (const ModelElement& f : fields) {
        f.getImpl()->destroyRecursively(recordUndo, false, notify);
    }
    Type::Impl::doDestroy(recordUndo, notify);
}

void DataType::Impl::invalidate()
{
    // Has to come before the list is emptied below, or the fields could no longer be reached.
    for (const ModelElement& f : m_fields) {
        if (auto* m = dynamic_cast<Property::Impl*>(f.getImpl())) {
            m->leaveOwner(this);
        }
    }
    detail::assignUnchecked(*this, m_fields, std::vector<ModelElement>());
    Type::Impl::invalidate();
}

} // namespace qf::zero::meta
