#pragma once
// The data-store, state and timing classes as rows of a table, and what their tests share.
#include "../record_support.hpp"

namespace states_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;

inline std::vector<ClassRow> stateClasses()
{
    return {row<GlobalDSMRateSpecAssociation>("GlobalDSMRateSpecAssociation", 2),
            row<GlobalDSMRateSpecInfo>("GlobalDSMRateSpecInfo", 4),
            row<GlobalDSMRateSpecMap>("GlobalDSMRateSpecMap", 1),
            row<GlobalDataStoreMemoryInfo>("GlobalDataStoreMemoryInfo", 3),
            row<PeriodicStateInfo>("PeriodicStateInfo", 3),
            row<SampleTimeGraphEdge>("SampleTimeGraphEdge", 2),
            row<ScopedDataStoreMemoryInfo>("ScopedDataStoreMemoryInfo", 7),
            row<StateAccessInfo>("StateAccessInfo", 2),
            row<StateAssociation>("StateAssociation", 2),
            row<StateRecordInfo>("StateRecordInfo", 8),
            row<StateWriterInfo>("StateWriterInfo", 1),
            row<UnionTsContainedTsElem>("UnionTsContainedTsElem", 2),
            row<VarTsUIDEntry>("VarTsUIDEntry", 2),
            row<VarTsUIDMap>("VarTsUIDMap", 1),
            row<ZeroCrossingInfo>("ZeroCrossingInfo", 8)};
}

} // namespace states_test
