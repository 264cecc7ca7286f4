#include "packages/common/meta_package_build.hpp"

#include "qf0/model/model_impl.hpp"

namespace cv::platform_packages {

void buildMetaPackage(qf::zero::meta::AbstractMetaPackage& package, const std::function<qf::zero::meta::Package()>& build)
{
    qf::zero::meta::MetaRegistry* registry = qf::zero::meta::MetaRegistry::getInstance();
    std::lock_guard lock(registry->getMutex());
    const qf::zero::Model model = registry->getModel();
    const qf::zero::Model::Thawer thawer = registry->getFreezer().thaw();
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction(true);
    const qf::zero::meta::Package root = build();
    transaction.commit(boost::none);
    package.registerRootPackage(root);
}

} // namespace cv::platform_packages
