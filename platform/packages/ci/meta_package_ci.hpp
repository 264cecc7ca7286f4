#pragma once
// Meta package of the compile-information model, as far as other packages use it: the
// element class "ci.Model".
#include "qf0/registry/abstract_meta_package.hpp"

#include <string>

namespace cv {

class MetaPackageCi : public qf::zero::meta::AbstractMetaPackage {
public:
    // Built and registered on the first call; a failed build is tried again on the next.
    static MetaPackageCi* getInstance();
    static const std::u16string& schemaUri();

    qf::zero::meta::Package rootPackage;
    qf::zero::meta::Package ciPackage;
    qf::zero::meta::Class modelClass; // "ci.Model", the class of cv::ci::Model

private:
    MetaPackageCi();
};

} // namespace cv
