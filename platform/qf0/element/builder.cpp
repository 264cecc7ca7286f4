#include "qf0/element/builder.hpp"

#include "qf0/element/orchestrator.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/named_element.hpp"
#include "qf0/meta/property.hpp"

namespace qf::zero {

ModelElement::Builder::Builder(unsigned long bitCount) : m_bits(bitCount) {}

ModelElement::Builder::Builder(const Model& model, unsigned long bitCount) : m_model(model), m_bits(bitCount) {}

ModelElement::Builder::~Builder() = default;

namespace {
std::u16string nameOf(const meta::Property& property) { return property ? property.impl()->getName() : u""; }
} // namespace

void ModelElement::Builder::setOrAdd(const meta::Property& property, const Value&)
{
    meta::raiseNoSuchProperty(nameOf(property), getMetaClass());
}

void ModelElement::Builder::setOrAdd(const meta::Property& property, std::unique_ptr<Builder>& child)
{
    if (!child) {
        raiseFrameworkError("MissingChildBuilder", {nameOf(property)});
    }
    raiseFrameworkError("IncompatibleChildBuilder", {nameOf(property)});
}

ModelElement ModelElement::Builder::create(const boost::uuids::uuid& uuid)
{
    // Checked here, before any level opens a transaction on the model.
    if (!m_model) {
        raiseFrameworkError("CannotCreateWithoutModel");
    }
    ModelElement element = doCreate(false, uuid);
    if (m_orchestrator) {
        m_orchestrator->noteCreated(this, element);
    }
    return element;
}

} // namespace qf::zero
