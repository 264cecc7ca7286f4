#include "packages/ci/meta_package_ci.hpp"

#include "packages/common/meta_package_build.hpp"

using namespace qf::zero::meta;

namespace cv {

MetaPackageCi* MetaPackageCi::getInstance()
{
    static std::atomic<MetaPackageCi*> instance{nullptr};
    return platform_packages::onceUnderRegistryLock(instance, [] { return new MetaPackageCi(); });
}

const std::u16string& MetaPackageCi::schemaUri()
{
    static const std::u16string uri = std::u16string(platform_packages::kSchemaHost) + u"/qf0/ci/19700101";
    return uri;
}

MetaPackageCi::MetaPackageCi()
{
    platform_packages::buildMetaPackage(*this, [this] {
        rootPackage = createPackage(u"", schemaUri());
        ciPackage = createPackage(u"ci", schemaUri() + u"/ci");
        ciPackage.impl()->setParentPackage(rootPackage);

        modelClass = createClass(u"Model", "cv.ci.Model", false, "");
        modelClass.impl()->setOwningPackage(ciPackage);
        modelClass.impl()->setSuperclass(qf::zero::ModelElement::metaClass());
        MetaRegistry::getInstance()->registerTypeNames(modelClass, "cv::ci::Model", "cv.ci.Model", "");
        return rootPackage;
    });
}

} // namespace cv
