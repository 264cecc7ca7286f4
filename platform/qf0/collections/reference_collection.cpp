#include "qf0/collections/reference_collection.hpp"

#include "qf0/model/model_impl.hpp"

namespace qf::zero {
namespace {

Model::Impl* modelFor(const ModelElement::Impl* owner, const ModelElement& element)
{
    // An owner that has left its model (destroyed) resolves nothing: the element's model
    // would hand it a live element to take in.
    if (owner) {
        return owner->getModelImpl();
    }
    // A detached copy has no owner: resolve in the element's own model.
    return element.getImpl() ? element.getImpl()->getModelImpl() : nullptr;
}

} // namespace

void ReferenceCollection::checkCompatibleModel(const ModelElement::Impl* element) const
{
    if (m_owner) {
        m_owner->checkCompatibleModel(element, m_property);
    }
}

ModelElement ReferenceCollection::resolveProxy(const ModelElement& proxy) const
{
    Model::Impl* model = modelFor(m_owner, proxy);
    return model ? model->resolveProxy(m_owner, proxy) : proxy;
}

ModelElement ReferenceCollection::peekResolveProxy(const ModelElement& proxy) const
{
    Model::Impl* model = modelFor(m_owner, proxy);
    return model ? model->peekResolveProxy(proxy) : proxy;
}

} // namespace qf::zero
