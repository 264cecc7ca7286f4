#pragma once
// The port classes as rows of a table, shared by the port tests.
#include "../record_support.hpp"

namespace ports_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;
using PortClass = ClassRow;

inline std::vector<PortClass> portClasses()
{
    return {row<AUTOSARPortInfo>("AUTOSARPortInfo", 2), row<AUTOSARInportInfo>("AUTOSARInportInfo", 3),
            row<AUTOSAROutportInfo>("AUTOSAROutportInfo", 4), row<DataPortGroup>("DataPortGroup", 5),
            row<FcnCallPortGroup>("FcnCallPortGroup", 35), row<GrCompIOPortMaps>("GrCompIOPortMaps", 1),
            row<HierCondInfo>("HierCondInfo", 2), row<IRTSideIOPortGroup>("IRTSideIOPortGroup", 7),
            row<InportInformation>("InportInformation", 31), row<InputDataEventsInfo>("InputDataEventsInfo", 4),
            row<NameIntVectAssociation>("NameIntVectAssociation", 2), row<NameToPortGroupIdxVectMap>("NameToPortGroupIdxVectMap", 1),
            row<OutportInformation>("OutportInformation", 58), row<PortGroupsRequireSameRate>("PortGroupsRequireSameRate", 3),
            row<QualifiedFunctionName>("QualifiedFunctionName", 2), row<RateSpec>("RateSpec", 2),
            row<RootIOPortInformation>("RootIOPortInformation", 24), row<SigNameEMVCEAssociation>("SigNameEMVCEAssociation", 2),
            row<SigNameEMVCEInfo>("SigNameEMVCEInfo", 1), row<CvDimsRuleTerm>("CvDimsRuleTerm", 1)};
}

} // namespace ports_test
