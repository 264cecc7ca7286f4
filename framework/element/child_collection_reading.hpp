#pragma once
// What every reader of a child collection does before it hands the collection out, typed
// getter and host member alike, once it has refused a proxy owner: a keyed or unordered
// collection resolves its proxies first unless the model holds resolution back. An owner that
// has left its model (destroyed) has no model to resolve in and adopts nothing: its collection
// is handed out as it is.
#include "framework/element/element_common.hpp"

#include "qf0/collections/reference_collection.hpp"
#include "qf0/model/model_impl.hpp"

namespace cv::element {

inline void resolveBeforeReading(const ModelElement::Impl& owner, qf::zero::ReferenceCollection& children,
                                 bool keyedOrUnordered)
{
    if (keyedOrUnordered) {
        const qf::zero::Model model = owner.getModel();
        if (model && model.getImpl()->getResolutionCounter() < 1) {
            children.resolveAll();
        }
    }
}

} // namespace cv::element
