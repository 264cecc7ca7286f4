// The members of the two record levels, made once for each family.
#include "packages/cvexec_mm_sto/client_named_data.hpp"

#include "packages/cvexec_mm_sto/held_values.hpp"

namespace cvexec::mm::sto {

using qf::zero::ModelElement;
using qf::zero::Value;
using qf::zero::meta::Property;
using records::isOwn;
using records::Tag;
using BaseStorage = ModelElement::Impl::Storage;

// ----------------------------------------------------------------- identified record

template <class F>
IdentifiedRecord<F>::Impl::Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid)
    : ModelElement::Impl(builder.frameworkBuilder(), uuid), m_id(builder.getId())
{
}

template <class F>
bool IdentifiedRecord<F>::Impl::hasPropertyValue(const Property& p, const Tag& tag) const
{
    return isOwn(p, F::id()) || ModelElement::Impl::hasPropertyValue(p, tag);
}

template <class F>
Value IdentifiedRecord<F>::Impl::getPropertyValue(const Property& p, const Tag& tag) const
{
    return isOwn(p, F::id()) ? held::text(p, m_id) : ModelElement::Impl::getPropertyValue(p, tag);
}

template <class F>
void IdentifiedRecord<F>::Impl::setPropertyValue(const Property& p, const Value& v, const Tag& tag)
{
    if (isOwn(p, F::id())) {
        records::assign(*this, 1, m_id, held::textOf(v, p));
        return;
    }
    ModelElement::Impl::setPropertyValue(p, v, tag);
}

template <class F>
void IdentifiedRecord<F>::Impl::copyValue(BaseStorage* s, unsigned long index) const
{
    if (index == 1) {
        static_cast<Storage*>(s)->m_id = m_id;
        return;
    }
    ModelElement::Impl::copyValue(s, index);
}

template <class F>
void IdentifiedRecord<F>::Impl::copyStateFromStorage(BaseStorage* s)
{
    if (s->isChanged(1)) {
        m_id = static_cast<const Storage*>(s)->m_id;
    }
    ModelElement::Impl::copyStateFromStorage(s);
}

template <class F>
Property IdentifiedRecord<F>::Impl::getPropertyByIndex(unsigned long index) const
{
    return index == 1 ? F::id() : ModelElement::Impl::getPropertyByIndex(index);
}

template <class F>
void IdentifiedRecord<F>::Impl::Storage::revertUnchanged(ModelElement::Impl* element)
{
    if (isChanged(1) && m_id == static_cast<const typename IdentifiedRecord<F>::Impl*>(element)->getId()) {
        setChanged(1, false);
    }
    BaseStorage::revertUnchanged(element);
}

template <class F>
Value IdentifiedRecord<F>::Impl::Storage::getOldValue(const Property& p, const Tag& tag) const
{
    return isOwn(p, F::id()) && isChanged(1) ? held::text(p, m_id) : BaseStorage::getOldValue(p, tag);
}

template <class F>
long IdentifiedRecord<F>::Impl::BuilderImpl::doSetOrAdd(const Property& p, const Value& v)
{
    if (isOwn(p, F::id())) {
        doSetId(held::textOf(v, p));
        return 1;
    }
    return records::NOT_MINE;
}

// ----------------------------------------------------------------- named record

template <class F>
NamedRecord<F> NamedRecord<F>::create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    if (!model) {
        qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
    }
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction(false);
    NamedRecord element(new Impl(model, uuid));
    element.getImpl()->notifyCreated();
    transaction.commit();
    return element;
}

template <class F>
NamedRecord<F>::Impl::Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid)
    : Identified(builder.anchor(), uuid), m_name(builder.getName()), m_linkedSet(builder.getLinkedSet())
{
}

template <class F>
void NamedRecord<F>::Impl::setLinkedSet(const typename F::LinkedSet& set)
{
    // A destroyed record names no model: that refusal comes before the set is taken for one
    // of another model.
    if (set.getImpl() && !this->isProxy() && !(m_linkedSet == set)) {
        records::modelToChange(*this);
        this->checkCompatibleModel(set.getImpl(), F::linkedSet());
    }
    records::assign(*this, 3, m_linkedSet, set);
}

template <class F>
void NamedRecord<F>::Impl::setId(const typename F::Id& id)
{
    records::assign(*this, 1, this->m_id, F::idText(id));
}

template <class F>
bool NamedRecord<F>::Impl::hasPropertyValue(const Property& p, const Tag& tag) const
{
    if (isOwn(p, F::name())) {
        return true;
    }
    if (isOwn(p, F::linkedSet())) {
        return bool(m_linkedSet);
    }
    return Identified::hasPropertyValue(p, tag);
}

template <class F>
Value NamedRecord<F>::Impl::getPropertyValue(const Property& p, const Tag& tag) const
{
    if (isOwn(p, F::name())) {
        return held::text(p, m_name);
    }
    if (isOwn(p, F::linkedSet())) {
        return held::element(p, m_linkedSet);
    }
    return Identified::getPropertyValue(p, tag);
}

template <class F>
void NamedRecord<F>::Impl::setPropertyValue(const Property& p, const Value& v, const Tag& tag)
{
    if (isOwn(p, F::name())) {
        setName(held::textOf(v, p));
    } else if (isOwn(p, F::linkedSet())) {
        const ModelElement set = held::elementOf(v, p);
        setLinkedSet(typename F::LinkedSet(static_cast<const typename F::LinkedSet::Impl*>(set.getImpl())));
    } else {
        Identified::setPropertyValue(p, v, tag);
    }
}

template <class F>
void NamedRecord<F>::Impl::basicDisassociateAll()
{
    m_linkedSet = typename F::LinkedSet();
    Identified::basicDisassociateAll();
}

template <class F>
ModelElement::Impl::Changes* NamedRecord<F>::Impl::createChanges() const
{
    return new ModelElement::Impl::Changes(this->getUuid(), this->getModel(), getMetaClass(), 3);
}

template <class F>
BaseStorage* NamedRecord<F>::Impl::createStorage() const
{
    return new Storage(this->getUuid(), this->getModel(), getMetaClass(), 4);
}

template <class F>
void NamedRecord<F>::Impl::copyValue(BaseStorage* s, unsigned long index) const
{
    if (index == 2) {
        static_cast<Storage*>(s)->m_name = m_name;
    } else if (index == 3) {
        static_cast<Storage*>(s)->m_linkedSet = m_linkedSet;
    } else {
        Identified::copyValue(s, index);
    }
}

template <class F>
void NamedRecord<F>::Impl::copyStateFromStorage(BaseStorage* s)
{
    const qf::zero::Model keep = this->getModel();
    const auto& old = *static_cast<const Storage*>(s);
    if (s->isChanged(2)) {
        m_name = old.m_name;
    }
    if (s->isChanged(3)) {
        m_linkedSet = old.m_linkedSet;
    }
    Identified::copyStateFromStorage(s);
}

template <class F>
Property NamedRecord<F>::Impl::getPropertyByIndex(unsigned long index) const
{
    if (index == 2) {
        return F::name();
    }
    return index == 3 ? F::linkedSet() : Identified::getPropertyByIndex(index);
}

template <class F>
void NamedRecord<F>::Impl::Storage::revertUnchanged(ModelElement::Impl* element)
{
    const auto& current = *static_cast<const typename NamedRecord<F>::Impl*>(element);
    if (this->isChanged(2) && m_name == current.getName()) {
        this->setChanged(2, false);
    }
    if (this->isChanged(3) && m_linkedSet == current.getLinkedSet()) {
        this->setChanged(3, false);
    }
    IdentifiedRecord<F>::Impl::Storage::revertUnchanged(element);
}

template <class F>
Value NamedRecord<F>::Impl::Storage::getOldValue(const Property& p, const Tag& tag) const
{
    if (isOwn(p, F::name()) && this->isChanged(2)) {
        return held::text(p, m_name);
    }
    if (isOwn(p, F::linkedSet()) && this->isChanged(3)) {
        return held::element(p, m_linkedSet);
    }
    return IdentifiedRecord<F>::Impl::Storage::getOldValue(p, tag);
}

template <class F>
long NamedRecord<F>::Impl::BuilderImpl::doSetOrAdd(const Property& p, const Value& v)
{
    if (isOwn(p, F::name())) {
        doSetName(held::textOf(v, p));
        return 2;
    }
    if (isOwn(p, F::linkedSet())) {
        const ModelElement set = held::elementOf(v, p);
        doSetLinkedSet(typename F::LinkedSet(static_cast<const typename F::LinkedSet::Impl*>(set.getImpl())));
        return 3;
    }
    return records::NOT_MINE;
}

template class IdentifiedRecord<ClockRecords>::Impl;
template class NamedRecord<ClockRecords>;
template class IdentifiedRecord<TaskHierarchyRecords>::Impl;
template class NamedRecord<TaskHierarchyRecords>;

} // namespace cvexec::mm::sto
