#include "qf0/element/model_element.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/builder.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"
#include "qf0/value/value.hpp"

#include <boost/uuid/nil_generator.hpp>

namespace qf::zero {

// ---------------------------------------------------------------- handle

const boost::uuids::uuid& ModelElement::Uuid()
{
    static const boost::uuids::uuid nil = boost::uuids::nil_uuid();
    return nil;
}

// ---------------------------------------------------------------- tags

const ModelElement::Impl::ReflectionPrivateTag ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS{"PUBLIC_ACCESS"};
const ModelElement::Impl::ReflectionPrivateTag ModelElement::Impl::ReflectionPrivateTag::IN_MEMORY_ONLY{"IN_MEMORY_ONLY"};
const ModelElement::Impl::ReflectionPrivateTag ModelElement::Impl::ReflectionPrivateTag::NO_PROXY_RESOLVE{"NO_PROXY_RESOLVE"};

// ---------------------------------------------------------------- undo steps of links

namespace {

class ContainerLinkUndo final : public UndoEntry {
public:
    ContainerLinkUndo(ModelElement::Impl* element, ModelElement::Impl* container, const meta::Property& property,
                      std::uint64_t index)
        : m_element(element), m_container(container), m_property(property), m_index(index)
    {
    }
    void undo() override { m_element.getImpl()->basicSetContainer(m_container.getImpl(), m_property, m_index); }
    bool refersTo(const void* object) const noexcept override
    {
        return object && (m_element.getImpl() == object || m_container.getImpl() == object);
    }

private:
    ModelElement m_element;
    ModelElement m_container;
    meta::Property m_property;
    std::uint64_t m_index;
};

} // namespace

// ---------------------------------------------------------------- implementation object

ModelElement::Impl::Impl(const Model& model, const boost::uuids::uuid& uuid)
{
    if (!model) {
        raiseFrameworkError("CannotCreateWithoutModel");
    }
    model.getImpl()->adopt(this, uuid);
}

ModelElement::Impl::Impl(Builder& builder, const boost::uuids::uuid& uuid) : Impl(builder.getModel(), uuid) {}

ModelElement::Impl::Impl(const Model& model, const boost::uuids::uuid& uuid, const ProxyId& id)
    : m_proxyId(std::make_unique<const ProxyId>(id))
{
    if (!model) {
        raiseFrameworkError("CannotCreateWithoutModel");
    }
    model.getImpl()->adopt(this, uuid);
}

ModelElement::Impl::~Impl()
{
    markDeletingUnlessMarked();
    // A registered element holds its model's reference, so it only dies while still listed
    // when a subclass constructor failed after this part was built.
    if (m_model) {
        m_model->forgetUnfinished(this);
    }
    if (m_containingProperty) {
        m_containingProperty->removeRef();
    }
}

ProxyId ModelElement::Impl::getPersistentProxyId(bool) const
{
    if (m_proxyId) {
        return *m_proxyId;
    }
    return ProxyId{ElementId{uuidToText(m_uuid), u""}, boost::none};
}

meta::Property ModelElement::Impl::containmentFeature() const
{
    return meta::Property(static_cast<const meta::Property::Impl*>(m_containingProperty));
}

ModelElement ModelElement::Impl::container() const { return ModelElement(m_container); }

void ModelElement::Impl::basicSetContainer(Impl* container, const meta::Property& property, std::uint64_t index)
{
    observe::faultPoint("basicSetContainer");
    if (m_model && !m_model->isUndoing()) {
        if (m_model->inTransaction()) {
            if (!m_model->madeInInnermost(this)) {
                m_model->logUndo(std::make_unique<ContainerLinkUndo>(this, m_container, containmentFeature(), m_containerIndex));
            }
        } else {
            m_model->noteChangeOutsideTransaction(this, property ? property.impl()->getIndex() : 0);
        }
    }
    const ElementImpl* newProperty = property.getImpl();
    if (newProperty) {
        newProperty->addRef();
    }
    if (m_containingProperty) {
        m_containingProperty->removeRef();
    }
    m_container = container;
    m_containingProperty = newProperty;
    m_containerIndex = index;
    observe::record(container ? observe::EventKind::ContainerSet : observe::EventKind::ContainerCleared, this,
                    property ? property.impl()->getIndex() : 0, container);
}

void ModelElement::Impl::notifyCreated()
{
    observe::faultPoint("notifyCreated");
    observe::record(observe::EventKind::NotifyCreated, this);
}

void ModelElement::Impl::notifyModifying(std::uint64_t propertyIndex)
{
    observe::faultPoint("notifyModifying");
    observe::record(observe::EventKind::NotifyModifying, this, propertyIndex);
    if (m_model && !m_model->isUndoing()) {
        if (m_model->inTransaction()) {
            m_model->recordModification(this, propertyIndex);
        } else {
            m_model->noteChangeOutsideTransaction(this, propertyIndex);
        }
    }
}

// ---------------------------------------------------------------- base virtual operations

Model ModelElement::Impl::getModel() const { return Model(m_model); }

const meta::Class& ModelElement::Impl::getMetaClass() const { return ModelElement::metaClass(); }

void ModelElement::Impl::invalidate() { m_valid = false; }

namespace {
// The property's name (or index) and the qualified name of the element's class.
[[noreturn]] void noSuchProperty(const ModelElement::Impl& element, std::u16string property)
{
    meta::raiseNoSuchProperty(std::move(property), element.getMetaClass());
}

[[noreturn]] void noSuchProperty(const ModelElement::Impl& element, const meta::Property& p)
{
    noSuchProperty(element, p ? p.impl()->getName() : std::u16string());
}
} // namespace

bool ModelElement::Impl::hasPropertyValue(const meta::Property& p, const ReflectionPrivateTag&) const { noSuchProperty(*this, p); }

Value ModelElement::Impl::getPropertyValue(const meta::Property& p, const ReflectionPrivateTag&) const { noSuchProperty(*this, p); }

void ModelElement::Impl::setPropertyValue(const meta::Property& p, const Value&, const ReflectionPrivateTag&)
{
    noSuchProperty(*this, p);
}

Value ModelElement::Impl::invoke(const meta::Operation& op, const std::vector<Value>&, const ReflectionPrivateTag&)
{
    raiseFrameworkError("NoSuchOperation", {op ? op.impl()->getName() : std::u16string()});
}

std::u16string ModelElement::Impl::identifier() const { return uuidToText(m_uuid); }

void ModelElement::Impl::doDestroy(bool, bool) {}

void ModelElement::Impl::inverseAdd(const ModelElement&, const meta::Property& p) { noSuchProperty(*this, p); }

void ModelElement::Impl::inverseRemove(const ModelElement&, const meta::Property& p) { noSuchProperty(*this, p); }

bool ModelElement::Impl::inverseContainsProxyTo(const ModelElement&, const meta::Property&) const { return false; }

void ModelElement::Impl::notifyDestroying() {}

void ModelElement::Impl::disassociateIncoming() {}

void ModelElement::Impl::convertReferencesToProxies(bool, boost::optional<ProxyId>&) {}

void ModelElement::Impl::basicDisassociateAll() {}

void ModelElement::Impl::convertToProxy(const meta::Property&, const ProxyId&, const ModelElement&) {}

ModelElement::Impl::Changes* ModelElement::Impl::createChanges() const
{
    return new Changes(m_uuid, getModel(), getMetaClass(), 0);
}

ModelElement::Impl::Storage* ModelElement::Impl::createStorage() const
{
    return new Storage(m_uuid, getModel(), getMetaClass(), 1);
}

void ModelElement::Impl::copyValue(Storage*, unsigned long) const {}

void ModelElement::Impl::copyStateFromStorage(Storage*) {}

meta::Property ModelElement::Impl::getPropertyByIndex(unsigned long index) const
{
    const std::string text = std::to_string(index);
    noSuchProperty(*this, std::u16string(text.begin(), text.end()));
}

void ModelElement::Impl::checkMayContain(const Impl& child) const
{
    if (isSelfOrContainer(&child)) {
        raiseFrameworkError("CannotContainItself", {child.identifier(), identifier()});
    }
}

void ModelElement::Impl::checkCompatibleModel(const Impl* child, const meta::Property& p) const
{
    observe::faultPoint("checkCompatibleModel");
    if (child && child->m_model != m_model) {
        raiseFrameworkError("CannotCreateCrossModelAssociation");
    }
    if (child && p && p.impl()->isComposite()) {
        checkMayContain(*child);
    }
}

void ModelElement::Impl::_setContainedByThis(Impl* child, const meta::Property& p)
{
    if (!child) {
        return;
    }
    checkMayContain(*child);
    // A child has one container slot: leaving the old one (another owner, or another
    // property of this owner) keeps both ends consistent.
    if (child->m_container && (child->m_container != this || child->m_containingProperty != p.getImpl())) {
        child->m_container->inverseRemove(child->self(), child->containmentFeature());
    }
    child->basicSetContainer(this, p, NO_INDEX);
}

void ModelElement::Impl::_basicSetUncontained(Impl* child)
{
    if (child) {
        child->basicSetContainer(nullptr, meta::Property(), NO_INDEX);
    }
}

void ModelElement::Impl::_inverseAddThis(Impl* other, const meta::Property& p, bool)
{
    if (other) {
        other->inverseAdd(self(), p);
    }
}

void ModelElement::Impl::_inverseRemoveThis(Impl* other, const meta::Property& p)
{
    if (other) {
        other->inverseRemove(self(), p);
    }
}

bool ModelElement::Impl::_inverseContainsThis(const Impl* other, const meta::Property& p) const
{
    // Every two-way link of a containment is the child's container link.
    return other && other->m_container == this && other->m_containingProperty == p.getImpl();
}

void ModelElement::Impl::_basicAdd(ReferenceCollection* collection, const ModelElement& element)
{
    collection->basicAdd(element);
}

void ModelElement::Impl::_basicRemove(ReferenceCollection* collection, const ModelElement& element)
{
    collection->basicRemove(element);
}

void ModelElement::Impl::_basicClear(ReferenceCollection* collection) { collection->basicClear(); }

void ModelElement::Impl::_basicCopyValues(ReferenceCollection* destination, const ReferenceCollection* source)
{
    if (source) {
        destination->basicCopyValues(*source);
    } else {
        destination->basicClear();
    }
}

void ModelElement::Impl::destroyRecursively(bool recordUndo, bool detachFromContainer, bool notify)
{
    if (!m_valid) {
        return;
    }
    ModelElement keepAlive = self();
    aboutToDestroy();
    notifyDestroying();
    doDestroy(recordUndo, notify);
    if (detachFromContainer && m_container) {
        m_container->inverseRemove(self(), containmentFeature());
        _basicSetUncontained(this);
    }
    invalidate();
    if (m_model) {
        m_model->release(this);
    }
}

void ModelElement::Impl::destroy()
{
    if (m_model) {
        m_model->destroy(self());
    }
}

} // namespace qf::zero
