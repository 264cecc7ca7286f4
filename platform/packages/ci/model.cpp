#include "packages/ci/model.hpp"

#include "packages/ci/meta_package_ci.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"

namespace cv::ci {

const qf::zero::meta::Class& Model::metaClass() { return MetaPackageCi::getInstance()->modelClass; }

Model Model::create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    if (!model) {
        qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
    }
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction(true);
    Model element(new Impl(model, uuid));
    element.impl()->notifyCreated();
    transaction.commit(boost::none);
    return element;
}

} // namespace cv::ci
