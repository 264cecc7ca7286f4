#pragma once
// The creation of a child of another package's class, which registers no builder: the
// class's own create, named by the createInto rows that make one.
#include "qf0/element/model_element.hpp"
#include "qf0/model/model.hpp"

#include <boost/uuid/uuid.hpp>

namespace tvi::element_host {

template <class T>
qf::zero::ModelElement createPlain(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    return T::create(model, uuid);
}

} // namespace tvi::element_host
