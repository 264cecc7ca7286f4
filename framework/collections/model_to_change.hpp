#pragma once
// The one rule for changing an element that has left its model, which its setters and the
// collections it owns share. A destroyed element has left its model (and one whose model is
// gone has none): there is no transaction to change it in, so an abandoned destruction would
// give it back with a change nothing recorded.
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/model_element.hpp"
#include "qf0/model/model_impl.hpp"

namespace cv::element {

// The model a change of `self` is made in. Writes to an element without one are refused
// before any step reads what it still names or changes anything.
inline qf::zero::Model::Impl& modelImplToChange(const qf::zero::ModelElement::Impl& self)
{
    qf::zero::Model::Impl* model = self.getModelImpl();
    if (!model) [[unlikely]] {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    return *model;
}

// `collection`, once it is known to be changeable. A collection changes as a part of its
// owner, so it refuses as the owner's setters do; every changing member passes through here
// before it changes anything, its raw members (the framework's own upkeep of a destruction,
// a rollback, a link's other end) excepted. A collection without owner (a detached copy, an
// element's saved old values) belongs to no model and always changes.
template <class Collection>
Collection& changeable(Collection& collection)
{
    if (const qf::zero::ModelElement::Impl* owner = collection.getOwner()) {
        modelImplToChange(*owner);
    }
    return collection;
}

} // namespace cv::element
