#include "packages/ci/model.hpp"

#include "packages/ci/meta_package_ci.hpp"

namespace cv::ci {

const qf::zero::meta::Class& Model::metaClass() { return MetaPackageCi::getInstance()->modelClass; }

} // namespace cv::ci
