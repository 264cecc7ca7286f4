#pragma once
// What the last outermost commit of a model listed as changed.
#include "qf0/element/changes.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

namespace model_test {

// Whether the last commit listed property `p` of `owner` as changed.
inline bool listedAsChanged(const qf::zero::Model& model, const qf::zero::ModelElement& owner, const qf::zero::meta::Property& p)
{
    for (const auto& storage : model.getImpl()->lastCommittedChanges()) {
        if (storage->getUuid() == owner.getImpl()->getUuid() && storage->isChanged(static_cast<unsigned long>(p.impl()->getIndex()))) {
            return true;
        }
    }
    return false;
}

} // namespace model_test
