#pragma once
// What an element class of a neighbouring package needs to be made as a child of the
// library's records: a builder, which the framework asks like any other (it has no
// properties of its own, so it only makes the element), and the wrapper the owners'
// createInto members take.
#include "qf0/element/builder.hpp"
#include "qf0/element/orchestrator.hpp"
#include "qf0/errors/framework_error.hpp"

#include <boost/uuid/uuid.hpp>

namespace cv::packages {

template <class Handle>
class ChildBuilder : public qf::zero::ModelElement::Builder {
public:
    // Bit 0 is the framework's; the class has no property of its own.
    ChildBuilder() : Builder(1) {}
    explicit ChildBuilder(const qf::zero::Model& model) : Builder(model, 1) {}
    const qf::zero::meta::Class& getMetaClass() const override { return Handle::metaClass(); }

protected:
    qf::zero::ModelElement doCreate(bool skipCascade, const boost::uuids::uuid& uuid) override
    {
        if (Orchestrator* orchestrator = getOrchestrator()) {
            if (qf::zero::ModelElement made = orchestrator->getCreatedElement(this)) {
                return made;
            }
        }
        Handle element(new typename Handle::Impl(getModel(), uuid));
        if (!skipCascade) {
            element.getImpl()->notifyCreated();
        }
        return element;
    }
};

// Holds the caller's builder for one createInto call and never destroys it.
class ChildBuilderWrapper {
public:
    ChildBuilderWrapper() noexcept = default;
    ChildBuilderWrapper(qf::zero::ModelElement::Builder& builder) noexcept : m_builder(&builder) {}
    qf::zero::ModelElement::Builder* get() const noexcept { return m_builder; }

private:
    qf::zero::ModelElement::Builder* m_builder = nullptr;
};

} // namespace cv::packages
