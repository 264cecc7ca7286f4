/*
 * Builds the table of record classes that the shared size, index and presence tests run over, and
 * brings the model-test helpers and the repository's classes into one namespace for the tests
 * beside it.
 */
#pragma once
// The variant, configuration, code-generation, child-model, FMU and enumeration classes as
// rows of a table, and what their tests share.
#include "../record_support.hpp"

#include <vector>

namespace misc_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;

// Each row pairs a class with its test name and its property count; the configuration class, for
// instance, has 20. Adding a property to a class means updating its number here.
inline std::vector<ClassRow> miscClasses()
{
    return {row<AutosarSubModelMapping>("AutosarSubModelMapping", 4),
            row<ChildZodovIroInfo>("ChildZodovIroInfo", 4),
            row<CodeGenInformation>("CodeGenInformation", 1),
            row<CompiledVariantInfo>("CompiledVariantInfo", 3),
            row<CompiledVariantInfoMap>("CompiledVariantInfoMap", 1),
            row<ConfigSettingsForConsistencyChecks>("ConfigSettingsForConsistencyChecks", 20),
            row<FMUBlockAssociation>("FMUBlockAssociation", 2),
            row<FMUBlockInfo>("FMUBlockInfo", 1),
            row<HardwareSettings>("HardwareSettings", 17),
            row<StandaloneEnumInfo>("StandaloneEnumInfo", 5),
            row<FennicAutoEnumInfo>("FennicAutoEnumInfo", 4),
            row<StructTypeBusTypeElem>("StructTypeBusTypeElem", 2),
            row<VCVAndBlkPath>("VCVAndBlkPath", 3),
            row<VariantBlockInfo>("VariantBlockInfo", 4),
            row<VariantControlVarInformation>("VariantControlVarInformation", 2)};
}

} // namespace misc_test
