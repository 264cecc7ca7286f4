#include "packages/mm_tree_node_datamodel/meta_package_mm_tree_node_datamodel.hpp"

#include "packages/common/meta_package_build.hpp"

using namespace qf::zero::meta;

namespace cv::qfzero {

MetaPackageMm_tree_node_datamodel* MetaPackageMm_tree_node_datamodel::getInstance()
{
    static std::atomic<MetaPackageMm_tree_node_datamodel*> instance{nullptr};
    return platform_packages::onceUnderRegistryLock(instance, [] { return new MetaPackageMm_tree_node_datamodel(); });
}

const std::u16string& MetaPackageMm_tree_node_datamodel::schemaUri()
{
    static const std::u16string uri = std::u16string(platform_packages::kSchemaHost) + u"/qf0/mm_tree_node_datamodel/1.0.0";
    return uri;
}

MetaPackageMm_tree_node_datamodel::MetaPackageMm_tree_node_datamodel()
{
    platform_packages::buildMetaPackage(*this, [this] {
        rootPackage = createPackage(u"", schemaUri());
        nativeTypesPackage = createPackage(u"nativeTypes", schemaUri() + u"/nativeTypes");
        nativeTypesPackage.impl()->setParentPackage(rootPackage);

        MetaRegistry* registry = MetaRegistry::getInstance();
        dataTypeTablePtr = createDataType(u"DataTypeTablePtr", "cv.qfzero.nativeTypes.DataTypeTablePtr", "");
        dataTypeTablePtr.impl()->setOwningPackage(nativeTypesPackage);
        registry->registerTypeNames(dataTypeTablePtr, "cv::qfzero::nativeTypes::DataTypeTablePtr",
                                    "cv.qfzero.nativeTypes.DataTypeTablePtr", "");
        cvBlockPtr = createDataType(u"CvBlockPtr", "cv.qfzero.nativeTypes.CvBlockPtr", "");
        cvBlockPtr.impl()->setOwningPackage(nativeTypesPackage);
        registry->registerTypeNames(cvBlockPtr, "cv::qfzero::nativeTypes::CvBlockPtr", "cv.qfzero.nativeTypes.CvBlockPtr", "");
        return rootPackage;
    });
}

} // namespace cv::qfzero
