// The framework's own metaclasses: the root class every element class conforms to and the
// metaclass of metaclasses. They live in a model of their own, made on first use.
#include "qf0/meta/class.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

namespace qf::zero {
namespace {

struct FrameworkClasses {
    Model model = Model::create();
    meta::Package package{new meta::Package::Impl(model, boost::uuids::nil_uuid(), u"qf0", nullptr)};
    meta::Class modelElement{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"ModelElement", package.getImpl())};
    meta::Class metaClass{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Class", package.getImpl())};

    FrameworkClasses()
    {
        modelElement.impl()->setIsAbstract(true);
        package.impl()->addType(modelElement);
        package.impl()->addType(metaClass);
        model.getImpl()->freeze();
    }
};

FrameworkClasses& frameworkClasses()
{
    static FrameworkClasses* classes = new FrameworkClasses(); // lives until the process ends
    return *classes;
}

} // namespace

const meta::Class& ModelElement::metaClass() { return frameworkClasses().modelElement; }

const meta::Class& meta::Class::metaClass() { return frameworkClasses().metaClass; }

} // namespace qf::zero
