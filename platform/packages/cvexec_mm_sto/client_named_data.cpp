#include "packages/cvexec_mm_sto/client_named_data.hpp"

#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"

namespace cvexec::mm::sto {
namespace {
MetaPackageCvexec_mm_sto& pkg() { return *MetaPackageCvexec_mm_sto::getInstance(); }
} // namespace

const qf::zero::meta::Class& ClientClockNamedDataSet::metaClass() { return pkg().clientClockNamedDataSet; }
const qf::zero::meta::Class& ClientTaskHierarchyElementNamedDataSet::metaClass() { return pkg().clientTaskHierarchyElementNamedDataSet; }

const qf::zero::meta::Class& ClockRecords::dataClass() { return pkg().clientClockData; }
const qf::zero::meta::Class& ClockRecords::namedClass() { return pkg().clientClockNamedData; }
const qf::zero::meta::Property& ClockRecords::id() { return pkg().clientClockData_id; }
const qf::zero::meta::Property& ClockRecords::name() { return pkg().clientClockNamedData_name; }
const qf::zero::meta::Property& ClockRecords::linkedSet() { return pkg().clientClockNamedData_linkedSet; }

const qf::zero::meta::Class& TaskHierarchyRecords::dataClass() { return pkg().clientTaskHierarchyElementData; }
const qf::zero::meta::Class& TaskHierarchyRecords::namedClass() { return pkg().clientTaskHierarchyElementNamedData; }
const qf::zero::meta::Property& TaskHierarchyRecords::id() { return pkg().clientTaskHierarchyElementData_id; }
const qf::zero::meta::Property& TaskHierarchyRecords::name() { return pkg().clientTaskHierarchyElementNamedData_name; }
const qf::zero::meta::Property& TaskHierarchyRecords::linkedSet() { return pkg().clientTaskHierarchyElementNamedData_linkedSet; }

} // namespace cvexec::mm::sto
