// How the meta package registers the classes and properties of functions and services: none
// abstract, defaults where the records rely on them, the flags of each kind of property, and
// the keyed containments qualified by their entry's key.
#include "function_fixture.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

TEST(FunctionRegistration, NoClassIsAbstract)
{
    // Whether a class is abstract is read from the metaclass that a live instance reports, so each
    // row has to create its object in a real model first.
    Model model = Model::create();
    for (const ClassRow& c : functionClasses()) {
        EXPECT_FALSE(c.create(model).getImpl()->getMetaClass().impl()->isAbstract()) << c.name;
    }
}

TEST(FunctionRegistration, TheVariantFlagsCarryTheirDefaultLiterals)
{
    MetaPackageCv_zodoviro_info& p = pkg();
    // Defaults are registered as text even for the two-state flags, so they are compared with the
    // words true and false rather than with bool values.
    EXPECT_TRUE(p.prop_CompFunction_isVariantFunctionActive.impl()->getDefaultValue() == std::u16string(u"true"));
    EXPECT_TRUE(p.prop_CompFunction_isVariantEnabled.impl()->getDefaultValue() == std::u16string(u"false"));
    EXPECT_TRUE(p.prop_CompFunction_isVariantInherit.impl()->getDefaultValue() == std::u16string(u"false"));
    EXPECT_TRUE(p.prop_CompDataType_dataClass.impl()->getDefaultValue() == std::u16string(u"Inherit"));
}

// Single-valued properties ordered and unique; lists and sequences ordered only; maps neither.
TEST(FunctionRegistration, EachKindOfPropertyHasItsFlags)
{
    MetaPackageCv_zodoviro_info& p = pkg();
    struct Flags {
        const meta::Property* property;
        bool ordered;
        bool unique;
    };
    // The last two rows matter because their values are not plain text or elements: a value-typed
    // key and a host array pointer still count as single-valued, so both flags are set.
    const Flags rows[] = {
        {&p.prop_CompFunction_functionName, true, true},     {&p.prop_CompFunction_fcnArgs, true, true},
        {&p.prop_CompFunction_stateOwners, true, false},     {&p.prop_CompFunction_childCallers, true, false},
        {&p.prop_CompFunction_irtCallerType, false, false},  {&p.prop_CompFunction_variantCallerNetEMVCEMap, false, false},
        {&p.prop_CompServicePort_servicePortKey, true, true}, {&p.prop_CorvelFunctions_compCorvelFunctionCatalog, true, true},
    };
    for (const Flags& r : rows) {
        // The failure message needs a narrow string, and the copy cuts each UTF-16 unit down to
        // one char. That is readable only for names made of ASCII characters.
        const std::u16string name = r.property->impl()->getName();
        EXPECT_EQ(r.property->impl()->isOrdered(), r.ordered) << std::string(name.begin(), name.end());
        EXPECT_EQ(r.property->impl()->isUnique(), r.unique) << std::string(name.begin(), name.end());
    }
}

TEST(FunctionRegistration, KeyedContainmentsAreQualifiedUniquelyByTheirEntrysKey)
{
    MetaPackageCv_zodoviro_info& p = pkg();
    // Each pair holds the containment first and then the property of the contained entry that acts
    // as its key. Two containments may share one key property, as the two that hold
    // VariantFunctionNetEMVCE entries do.
    const std::pair<const meta::Property*, const meta::Property*> rows[] = {
        {&p.prop_CompFunction_irtCallerType, &p.prop_IRTCallerType_blockHandle},
        {&p.prop_CompFunction_irtBlockErrorReasonSet, &p.prop_IRTBlockErrorReasonSet_blockHandle},
        {&p.prop_CompFunction_variantFunctionNetEMVCE, &p.prop_VariantFunctionNetEMVCE_signalName},
        {&p.prop_CompFunction_variantCallerNetEMVCEMap, &p.prop_VariantCallerNetEMVCE_refBlockPath},
        {&p.prop_VariantCallerNetEMVCE_variantFunctionNetEMVCE, &p.prop_VariantFunctionNetEMVCE_signalName},
        {&p.prop_CompFunctionArgs_inOutArgs, &p.prop_InOutArg_inputArgIndex},
        {&p.prop_CompFunctionArgs_argNameMap, &p.prop_ArgNameMap_name},
        {&p.prop_CompFunctionArgs_argIndexMap, &p.prop_ArgIndexMap_index},
    };
    for (const auto& [map, key] : rows) {
        // The implementation pointers are compared, so the qualifier must be the very property
        // registered on the entry class; another property with an equal name would not pass.
        EXPECT_EQ(map->impl()->getQualifiedBy().getImpl(), key->getImpl()) << map->impl()->getIndex();
        EXPECT_TRUE(map->impl()->isQualificationUnique()) << map->impl()->getIndex();
    }
}

} // namespace
} // namespace functions_test
