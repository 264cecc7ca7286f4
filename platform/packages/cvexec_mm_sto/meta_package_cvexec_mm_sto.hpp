#pragma once
// Meta package of the execution-scheduling client data, as far as other packages use it:
// package "sto" with the client data registry and the named clock and task-hierarchy
// records (each with its base record and the set class its `linkedSet` refers to).
#include "qf0/registry/abstract_meta_package.hpp"

#include <string>

namespace cvexec::mm {

class MetaPackageCvexec_mm_sto : public qf::zero::meta::AbstractMetaPackage {
public:
    // Built and registered on the first call; a failed build is tried again on the next.
    static MetaPackageCvexec_mm_sto* getInstance();
    static const std::u16string& schemaUri();

    qf::zero::meta::Package rootPackage;
    qf::zero::meta::Package stoPackage;

    qf::zero::meta::Class clientDataRegistry; // "sto.ClientDataRegistry"

    qf::zero::meta::Class clientClockData;              // "sto.ClientClockData", abstract
    qf::zero::meta::Property clientClockData_id;        // index 1
    qf::zero::meta::Class clientClockNamedData;         // "sto.ClientClockNamedData"
    qf::zero::meta::Property clientClockNamedData_name; // index 2
    qf::zero::meta::Property clientClockNamedData_linkedSet; // index 3
    qf::zero::meta::Class clientClockNamedDataSet;      // "sto.ClientClockNamedDataSet"

    qf::zero::meta::Class clientTaskHierarchyElementData;              // abstract
    qf::zero::meta::Property clientTaskHierarchyElementData_id;        // index 1
    qf::zero::meta::Class clientTaskHierarchyElementNamedData;         // "sto.ClientTaskHierarchyElementNamedData"
    qf::zero::meta::Property clientTaskHierarchyElementNamedData_name; // index 2
    qf::zero::meta::Property clientTaskHierarchyElementNamedData_linkedSet; // index 3
    qf::zero::meta::Class clientTaskHierarchyElementNamedDataSet;

private:
    MetaPackageCvexec_mm_sto();
};

} // namespace cvexec::mm
