#pragma once
// What every generated member shares: the proxy refusal, the one-step transaction around a
// change, the raw-access tags, and the checked conversion of a made element to the class a
// property holds.
#include "framework/collections/model_to_change.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/builder.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/element/orchestrator.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <memory>

namespace cv::element {

using qf::zero::ModelElement;
using qf::zero::Transaction;
using Tag = ModelElement::Impl::ReflectionPrivateTag;
using BuilderPtr = std::unique_ptr<ModelElement::Builder>;

inline void refuseProxy(const ModelElement::Impl& self)
{
    if (self.isProxy()) {
        qf::zero::reportException(qf0::messages::CannotModifyProxy());
    }
}

inline qf::zero::Model modelToChange(const ModelElement::Impl& self) { return qf::zero::Model(&modelImplToChange(self)); }

inline Transaction beginOn(const ModelElement::Impl& self) { return modelImplToChange(self).beginTransaction(false); }

// notifyModifying(index), the change, commit: a failure leaves the transaction uncommitted.
template <class F>
void changeInTransaction(ModelElement::Impl& self, unsigned long index, F&& change)
{
    Transaction transaction = beginOn(self);
    self.notifyModifying(index);
    change();
    transaction.commit();
}

// Under these two tags reflective reads hand out what is stored and resolve nothing.
inline bool isRawTag(const Tag& tag) noexcept
{
    return &tag == &Tag::IN_MEMORY_ONLY || &tag == &Tag::NO_PROXY_RESOLVE;
}

// The element made for a property holding `held`: none (or a destroyed one) and an element
// of another class are refused before anything is attached or anyone reads it as the wrong type.
inline const ModelElement& checkedChild(const ModelElement& made, const qf::zero::meta::Class& held, const qf::zero::meta::Property& property)
{
    if (!made) {
        qf::zero::reportException(qf0::messages::CannotAddNonExistentObject());
    }
    if (!made.getImpl()->getMetaClass().impl()->isKindOf(held)) {
        qf::zero::reportException(qf0::messages::IncompatibleChildBuilder(property ? property.impl()->getName() : u""));
    }
    return made;
}

template <class C>
C asChild(const ModelElement& made, const qf::zero::meta::Property& property)
{
    return C(static_cast<const typename C::Impl*>(checkedChild(made, C::metaClass(), property).getImpl()));
}

// The class test a child builder passes before a builder level takes it: its class is a
// kind of the class the property holds.
inline bool builderFits(const ModelElement::Builder* child, const qf::zero::meta::Class& held)
{
    return child && child->getMetaClass().impl()->isKindOf(held);
}

// Makes the element of a child builder inside the creation under way.
inline ModelElement makeChild(ModelElement::Builder& level, ModelElement::Builder& child, const qf::zero::meta::Class& held,
                              const qf::zero::meta::Property& property)
{
    // A tree is made in its root's model, inside the one transaction the root opened there.
    // A child builder bound to another model would make its element outside any transaction
    // of that model, where the refusal that follows could not take it back; it is refused,
    // with the message the owner's setter gives, before it makes anything.
    if (child.getModel() && child.getModel() != level.getModel()) {
        qf::zero::reportException(qf0::messages::CannotCreateCrossModelAssociation());
    }
    if (ModelElement::Builder::Orchestrator* orchestrator = level.getOrchestrator()) {
        orchestrator->addBuilder(&child);
    } else if (!child.getModel()) {
        child.setModel(level.getModel());
    }
    return checkedChild(child.create(boost::uuids::nil_uuid()), held, property);
}

} // namespace cv::element
