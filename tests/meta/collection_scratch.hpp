#pragma once
// An owner element and properties of a model of the test's own, for the collection
// factories: they read only the owner's implementation pointer and the property's flags.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

namespace cv::test {

struct CollectionScratch {
    qf::zero::Model model = qf::zero::Model::create();
    qf::zero::ModelElement owner = makeOwner();

    qf::zero::ModelElement makeOwner()
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        qf::zero::ModelElement made(new qf::zero::ModelElement::Impl(model, boost::uuids::nil_uuid()));
        t.commit();
        return made;
    }

    // A many-valued property typed by `type` with the flags given.
    qf::zero::meta::Property property(const qf::zero::meta::Type& type, bool ordered, bool unique)
    {
        using qf::zero::meta::Property;
        Property p(new Property::Impl(model, boost::uuids::nil_uuid(), u"items", nullptr));
        p.impl()->setType(type);
        p.impl()->setUpper(qf::zero::meta::TypedElement::Impl::UNLIMITED);
        p.impl()->setIsOrdered(ordered);
        p.impl()->setIsUnique(unique);
        return p;
    }
};

struct FlagCase {
    bool ordered;
    bool unique;
};

// Ordered with and without uniqueness, unordered with and without.
inline constexpr FlagCase kFlagCases[] = {{true, false}, {true, true}, {false, true}, {false, false}};

} // namespace cv::test
