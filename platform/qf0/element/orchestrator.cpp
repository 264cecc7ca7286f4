/*
 * Tracks one creation of an element tree: which builders take part and which element each one
 * made. Registered builders point back here until destruction clears those pointers, so they must
 * outlive this object.
 */
#include "qf0/element/orchestrator.hpp"

#include <algorithm>

namespace qf::zero {

ModelElement::Builder::Orchestrator::Orchestrator(Builder* root) : m_root(root)
{
    // A root that already has an orchestrator keeps it and is not registered here, though m_root
    // still lends its model to added builders.
    if (m_root && !m_root->m_orchestrator) {
        m_root->m_orchestrator = this;
        m_builders.push_back(m_root);
    }
}

ModelElement::Builder::Orchestrator::~Orchestrator()
{
    for (Builder* builder : m_builders) {
        // A builder may have been registered with another orchestrator since; its pointer is then
        // left alone.
        if (builder->m_orchestrator == this) {
            builder->m_orchestrator = nullptr;
        }
    }
}

void ModelElement::Builder::Orchestrator::addBuilder(Builder* builder)
{
    if (!builder || builder->m_orchestrator == this) {
        return;
    }
    if (!builder->m_model && m_root) {
        builder->m_model = m_root->m_model;
    }
    builder->m_orchestrator = this;
    m_builders.push_back(builder);
}

ModelElement ModelElement::Builder::Orchestrator::getCreatedElement(const Builder* builder) const
{
    const auto found = std::find_if(m_created.begin(), m_created.end(), [builder](const auto& entry) { return entry.first == builder; });
    return found == m_created.end() ? ModelElement() : found->second;
}

void ModelElement::Builder::Orchestrator::noteCreated(const Builder* builder, const ModelElement& element)
{
    const auto found = std::find_if(m_created.begin(), m_created.end(), [builder](const auto& entry) { return entry.first == builder; });
    if (found == m_created.end()) {
        m_created.emplace_back(builder, element);
    } else {
        // Replacing the element keeps one entry per builder, so the lookup's first match is the
        // latest.
        found->second = element;
    }
}

} // namespace qf::zero
