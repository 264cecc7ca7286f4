#pragma once
// One creation of an element tree: every builder of the tree is registered before its
// element is made, so an element asked for twice is made once, and children go into the
// model of the builder that started the creation.
#include "qf0/element/builder.hpp"

#include <utility>
#include <vector>

namespace qf::zero {

class ModelElement::Builder::Orchestrator {
public:
    // Becomes the orchestrator of `root` unless it already has one.
    explicit Orchestrator(Builder* root);
    // Leaves every registered builder without an orchestrator. Without commit the elements
    // made stay to the transaction the creation runs in, which takes them away when abandoned.
    ~Orchestrator();
    Orchestrator(const Orchestrator&) = delete;
    Orchestrator& operator=(const Orchestrator&) = delete;

    // Registers a child builder: it takes this orchestrator and, when it has none, the
    // root's model.
    void addBuilder(Builder* builder);
    // The element made for `builder` in this creation; an empty handle when there is none.
    ModelElement getCreatedElement(const Builder* builder) const;
    void noteCreated(const Builder* builder, const ModelElement& element);
    void commit() noexcept { m_committed = true; }
    bool isCommitted() const noexcept { return m_committed; }

private:
    Builder* m_root;
    std::vector<Builder*> m_builders;
    std::vector<std::pair<const Builder*, ModelElement>> m_created;
    bool m_committed = false;
};

} // namespace qf::zero
