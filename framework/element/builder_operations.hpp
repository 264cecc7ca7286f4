#pragma once
// Builder levels and child creation, each rule once: a level takes its own properties and
// answers their index (-1 for anything else, which is never a bit position); the builder
// asks its levels from its own class down and leaves the rest to the framework; doCreate
// makes the element and its children inside one orchestrated creation.
#include "framework/element/child_kind.hpp"
#include "framework/element/collection_kinds.hpp"
#include "framework/element/key_setter.hpp"
#include "framework/values/report_exception.hpp"

namespace cv::element {

inline constexpr long NOT_MINE = -1;

// `down` asks the builder's levels from its own class to the first; what none takes goes to
// the framework's setOrAdd, which refuses it.
template <class Arg, class Down>
void setOrAdd(ModelElement::Builder& builder, const meta::Property& p, Arg& arg, Down&& down)
{
    const long index = down(p, arg);
    if (index == NOT_MINE) {
        builder.ModelElement::Builder::setOrAdd(p, arg);
        return;
    }
    builder.bits().set(static_cast<std::size_t>(index));
}

// Makes the level's element; `skipCascade` leaves it unannounced and without children.
template <class Handle, class Impl, class BuilderImpl>
Handle createFromLevel(BuilderImpl& level, bool skipCascade, const boost::uuids::uuid& uuid)
{
    Handle element(new Impl(level, uuid));
    static_cast<Impl*>(element.getImpl())->fillFromBuilder(level);
    if (!skipCascade) {
        element.getImpl()->notifyCreated();
        static_cast<Impl*>(element.getImpl())->cascadeCreation(level);
    }
    return element;
}

template <class Handle, class Impl, class BuilderImpl>
ModelElement doCreate(ModelElement::Builder& builder, BuilderImpl& level, bool skipCascade, const boost::uuids::uuid& uuid)
{
    if (ModelElement::Builder::Orchestrator* orchestrator = builder.getOrchestrator()) {
        // What the creation already made for this builder is reused only as this class.
        if (ModelElement made = orchestrator->getCreatedElement(&builder)) {
            return asChild<Handle>(made, meta::Property());
        }
        return createFromLevel<Handle, Impl>(level, skipCascade, uuid);
    }
    if (!builder.getModel()) {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    // One transaction for the whole tree: a child that fails (a taken key, say) takes the
    // element and every child made before it out of the model again.
    Transaction transaction = builder.getModel().getImpl()->beginTransaction(false);
    ModelElement::Builder::Orchestrator orchestrator(&builder);
    Handle element = createFromLevel<Handle, Impl>(level, skipCascade, uuid);
    orchestrator.commit();
    transaction.commit();
    return element;
}

// The builder a wrapper holds, refused with a framework message when it holds none or one of
// a class the property cannot hold, before anything is attached.
inline ModelElement::Builder& wrappedBuilder(ModelElement::Builder* builder, const meta::Class& childClass, const meta::Property& p)
{
    const std::u16string name = p ? p.impl()->getName() : u"";
    if (!builder) {
        qf::zero::reportException(qf0::messages::MissingChildBuilder(name));
    }
    if (!builder->getMetaClass().impl()->isKindOf(childClass)) {
        qf::zero::reportException(qf0::messages::IncompatibleChildBuilder(name));
    }
    return *builder;
}

// createInto<Name>: the child is made and attached in one transaction of the owner's model;
// a failure abandons it, which takes the new child out of the model again. `attach` puts the
// made child into the property.
template <class C, class Attach>
C createInto(const PropertyRow& row, ElementBase& self, ModelElement::Builder* wrapped, const boost::uuids::uuid& uuid, Attach&& attach)
{
    const meta::Property& p = row.handle();
    ModelElement::Builder& builder = wrappedBuilder(wrapped, C::metaClass(), p);
    // A destroyed owner is refused before the builder is handed its (missing) model.
    builder.setModel(modelToChange(self));
    Transaction transaction = beginOn(self);
    C child = asChild<C>(builder.create(uuid), p);
    attach(child);
    transaction.commit();
    return child;
}

template <class C>
C createIntoChild(const PropertyRow& row, ElementBase& self, ModelElement::Builder* wrapped, const boost::uuids::uuid& uuid)
{
    return createInto<C>(row, self, wrapped, uuid, [&](const C& child) { setChild(row, self, child); });
}

template <class Coll>
typename CollectionShape<Coll>::Item createIntoCollection(const PropertyRow& row, ElementBase& self, ModelElement::Builder* wrapped,
                                                        const boost::uuids::uuid& uuid)
{
    using C = typename CollectionShape<Coll>::Item;
    return createInto<C>(row, self, wrapped, uuid, [&](const C& child) { CollectionShape<Coll>::add(getChildren<Coll>(row, self), child); });
}

// create(model, uuid) of a handle class.
template <class Handle, class Impl>
Handle create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    if (!model) {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    Transaction transaction = model.getImpl()->beginTransaction(false);
    Handle element(new Impl(model, uuid));
    element.getImpl()->notifyCreated();
    transaction.commit();
    return element;
}

// A proxy of the handle class in `model`: a placeholder for the element `id` names, which the
// model's resolveProxy answers once that element is there. It is registered in the model but
// not announced as created: it stands for an element made elsewhere.
template <class Handle>
Handle createProxy(const qf::zero::Model& model, const qf::zero::ProxyId& id,
                   const boost::uuids::uuid& uuid = boost::uuids::nil_uuid())
{
    if (!model) {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    Transaction transaction = model.getImpl()->beginTransaction(false);
    Handle proxy(new typename Handle::Impl(model, uuid, id));
    transaction.commit();
    return proxy;
}

} // namespace cv::element
