#include "qf0/element/changes.hpp"

#include "qf0/value/value.hpp"

namespace qf::zero {

ModelElement::Impl::Changes::Changes(const boost::uuids::uuid& uuid, const Model& model, const meta::Class& metaClass,
                                     unsigned long bitCount)
    : m_uuid(uuid), m_model(model.getImpl()), m_class(metaClass), m_changed(bitCount)
{
}

ModelElement::Impl::Changes::~Changes() = default;

void ModelElement::Impl::Changes::setChanged(unsigned long index, bool changed)
{
    if (index >= m_changed.size()) {
        m_changed.resize(index + 1);
    }
    m_changed.set(index, changed);
}

void ModelElement::Impl::Storage::setOldContainer(const ModelElement& container, const meta::Property& property)
{
    m_oldContainer = container;
    m_oldContainingProperty = property;
}

void ModelElement::Impl::Storage::revertUnchanged(ModelElement::Impl*) {}

Value ModelElement::Impl::Storage::getOldValue(const meta::Property&, const ReflectionPrivateTag&) const { return Value(); }

} // namespace qf::zero
