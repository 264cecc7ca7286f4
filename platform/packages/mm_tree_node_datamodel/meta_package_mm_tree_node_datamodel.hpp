#pragma once
// Meta package of the tree-node data model, as far as other packages use it: the native
// pointer types of package "nativeTypes" that operations take as arguments.
#include "qf0/registry/abstract_meta_package.hpp"

#include <string>

namespace cv::qfzero {

class MetaPackageMm_tree_node_datamodel : public qf::zero::meta::AbstractMetaPackage {
public:
    // Built and registered on the first call; a failed build is tried again on the next.
    static MetaPackageMm_tree_node_datamodel* getInstance();
    static const std::u16string& schemaUri();

    qf::zero::meta::Package rootPackage;
    qf::zero::meta::Package nativeTypesPackage;
    qf::zero::meta::DataType dataTypeTablePtr; // "nativeTypes.DataTypeTablePtr"
    qf::zero::meta::DataType cvBlockPtr;       // "nativeTypes.CvBlockPtr"

private:
    MetaPackageMm_tree_node_datamodel();
};

} // namespace cv::qfzero
