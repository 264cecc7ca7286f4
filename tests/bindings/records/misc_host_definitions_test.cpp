// The definitions of the host classes of the variant, compiled-variant, sub-model mapping,
// FMU block, enumeration and type records: every definer call in order, the type each
// property reports, and which properties script code may only read.
#include "element_host_fixture.hpp"

using namespace host_test;

namespace {

using MiscHostDefinitions = ElementHostFixture;

struct Property {
    const char* name;
    const char* type;
    bool settable;
};

struct Definition {
    const char* cls;
    std::vector<Property> properties; // in definition order
    std::vector<const char*> createInto;
};

constexpr const char* kWide = "KobjFactoryString scalar";
constexpr const char* kNarrow = "char";
constexpr const char* kFlag = "logical scalar";

const std::vector<Definition>& definitions()
{
    static const std::vector<Definition> all = {
        // Collections come after the single values, whatever their index.
        {"VariantBlockInfo",
         {{"blkPath", kWide, true}, {"isAZVCOn", kFlag, true}, {"isInProtectedModel", kFlag, true}, {"varControls", "qf.zero.PrimitiveSet", false}},
         {}},
        {"VariantControlVarInformation", {{"varName", kWide, true}, {"isCodeCompile", kFlag, true}}, {}},
        {"VCVAndBlkPath", {{"vcvName", kNarrow, true}, {"blkPathOrModelName", kWide, true}, {"isInProtectedModel", kFlag, true}}, {}},
        {"CompiledVariantInfoMap", {{"entries", "qf.zero.Set", false}}, {"createIntoEntries"}},
        {"CompiledVariantInfo", {{"modelBlockPath", kWide, true}, {"IsActive", kFlag, true}, {"IsInCodegen", kFlag, true}}, {}},
        {"AutosarSubModelMapping",
         {{"ModelName", kWide, true}, {"Parameters", kWide, true}, {"InternalData", kWide, true}, {"SwAddrMethods", kWide, true}},
         {}},
        {"FMUBlockInfo", {{"entries", "qf.zero.Set", false}}, {"createIntoEntries"}},
        {"FMUBlockAssociation", {{"fullPath", kWide, true}, {"fmuMode", kWide, true}}, {}},
        {"StandaloneEnumInfo",
         {{"enumName", kWide, true},
          {"defaultValue", kWide, true},
          {"storageType", kWide, true},
          {"labels", "qf.zero.PrimitiveSet", false},
          {"values", "qf.zero.PrimitiveSet", false}},
         {}},
        {"FennicAutoEnumInfo", {{"enumName", kNarrow, true}, {"checksum", kNarrow, true}, {"sidString", kNarrow, true}, {"modelName", kNarrow, true}}, {}},
        {"StructTypeBusTypeElem", {{"structType", kNarrow, true}, {"busType", kNarrow, true}}, {}},
    };
    return all;
}

TEST_F(MiscHostDefinitions, EachClassIsDefinedCallByCallInItsOwnOrder)
{
    for (const Definition& d : definitions()) {
        std::vector<std::string> properties;
        for (const Property& p : d.properties) {
            properties.emplace_back(p.name);
        }
        kobj::COSClass* cls = hostClass(d.cls);
        EXPECT_EQ(cls->definitionCalls(), definitionOf(d.cls, properties, {d.createInto.begin(), d.createInto.end()})) << d.cls;
        EXPECT_FALSE(cls->getInfo()->isAbstract()) << d.cls;
        EXPECT_EQ(cls->getSuperclass()->getFullName(), tvi::element_host::kElementHostClass) << d.cls;
    }
}

TEST_F(MiscHostDefinitions, EachPropertyReportsItsHostTypeAndOnlyCollectionsRefuseAWrite)
{
    const ky::ArrayPtr empty = emptyDouble();
    for (const Definition& d : definitions()) {
        kobj::COSClass* cls = hostClass(d.cls);
        ky::ArrayPtr object = make(d.cls);
        for (const Property& p : d.properties) {
            const kobj::COSPropInfo* property = cls->findProperty(p.name);
            ASSERT_NE(property, nullptr) << d.cls << "." << p.name;
            EXPECT_EQ(property->getDataType()->name, p.type) << d.cls << "." << p.name;
            if (!p.settable) {
                EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), p.name, empty.get()); }), "Tarvo:class:NoSetAccess")
                    << d.cls << "." << p.name;
            }
        }
    }
}

// Host names are the element's property names exactly: a name that differs only in case is
// no property of the class.
TEST_F(MiscHostDefinitions, NamesDifferingOnlyInCaseAreNotFound)
{
    struct Case {
        const char* cls;
        const char* name;
    };
    for (const Case& c : {Case{"CompiledVariantInfo", "isActive"}, Case{"CompiledVariantInfo", "isInCodegen"},
                          Case{"AutosarSubModelMapping", "modelName"}, Case{"AutosarSubModelMapping", "swAddrMethods"},
                          Case{"FennicAutoEnumInfo", "ModelName"}}) {
        EXPECT_EQ(hostClass(c.cls)->findProperty(c.name), nullptr) << c.cls << "." << c.name;
    }
}

} // namespace
