// The variant records from script code: blocks, control variables and their uses held by
// the root, and the compiled variant states of model blocks in their map.
#include "element_host_fixture.hpp"

#include "model/misc/CompiledVariantInfoMap.hpp"
#include "model/root/ZodovIroInfoRoot.hpp"
#include "qf0/observe/recorder.hpp"

using namespace host_test;

namespace {

using VariantRecords = ElementHostFixture;
namespace zr = ZodovIroInfoRepo;
using qf::zero::observe::EventKind;

// A one-element initialiser struct with the given fields.
ky::ArrayPtr record(std::vector<std::pair<const char*, kyArray_tag*>> fields)
{
    std::vector<std::string> names;
    for (const auto& field : fields) {
        names.emplace_back(field.first);
    }
    ky::ArrayPtr init(kyCreateStructMatrix(1, 1, names));
    for (const auto& field : fields) {
        kySetField(init.get(), 0, field.first, field.second);
    }
    return init;
}

ky::ArrayPtr logical(bool value) { return ky::ArrayPtr(kyCreateLogicalScalar(value)); }

TEST_F(VariantRecords, TheRootKeepsTwoEqualUsesOfAControlVariableAsTwoMembers)
{
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    for (const char* property : {"startupVCVAndBlkPath", "otherVCVAndBlkPath"}) {
        const ky::ArrayPtr init =
            record({{"vcvName", kyCreateString("V")}, {"blkPathOrModelName", kyCreateString("m/b")}, {"isInProtectedModel", kyCreateLogicalScalar(true)}});
        ky::ArrayPtr first = createInto("ZodovIroInfoRoot", property, root.get(), {init.get()});
        ky::ArrayPtr second = createInto("ZodovIroInfoRoot", property, root.get(), {init.get()});
        EXPECT_NE(elementBehind(first.get()), elementBehind(second.get())) << property;
    }
    const zr::ZodovIroInfoRoot handle = kobj::factory::impl::handleFromHostArray<zr::ZodovIroInfoRoot>(root.get());
    EXPECT_EQ(handle.getStartupVCVAndBlkPath().getAllValues().size(), 2u);
    EXPECT_EQ(handle.getOtherVCVAndBlkPath().getAllValues().size(), 2u);
}

TEST_F(VariantRecords, WritingTheValueAlreadyHeldOpensNoTransaction)
{
    struct Case {
        const char* cls;
        const char* property;
        std::function<ky::ArrayPtr()> value;
    };
    const std::vector<Case> cases = {
        {"VariantBlockInfo", "isAZVCOn", [] { return logical(true); }},
        {"VariantControlVarInformation", "varName", [] { return text("v"); }},
        {"VCVAndBlkPath", "vcvName", [] { return text("v"); }},
        {"CompiledVariantInfo", "modelBlockPath", [] { return text("m/b"); }},
    };
    for (const Case& c : cases) {
        ky::ArrayPtr object = make(c.cls);
        const ky::ArrayPtr value = c.value();
        qf::zero::observe::ScopedRecorder recorder;
        kobj::script::setProperty(object.get(), c.property, value.get());
        EXPECT_EQ(recorder->count(EventKind::TransactionCommitted), 1u) << c.property;
        recorder->clear();
        kobj::script::setProperty(object.get(), c.property, value.get());
        EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u) << c.property;
    }
}

TEST_F(VariantRecords, AnInitialisedCompiledVariantIsFoundUnderItsPathWithItsFlags)
{
    ky::ArrayPtr map = make("CompiledVariantInfoMap");
    const ky::ArrayPtr init = record({{"modelBlockPath", kyCreateString("top/ref")},
                                      {"IsActive", kyCreateLogicalScalar(true)},
                                      {"IsInCodegen", kyCreateLogicalScalar(true)}});
    ky::ArrayPtr entry = createInto("CompiledVariantInfoMap", "entries", map.get(), {init.get()});
    const zr::CompiledVariantInfoMap handle = kobj::factory::impl::handleFromHostArray<zr::CompiledVariantInfoMap>(map.get());
    const zr::CompiledVariantInfo found = handle.getEntries()[u"top/ref"];
    ASSERT_TRUE(found);
    EXPECT_EQ(found.getImpl(), elementBehind(entry.get()));
    EXPECT_TRUE(found.getIsActive());
    EXPECT_TRUE(found.getIsInCodegen());
    EXPECT_EQ(numberOf(kobj::script::getProperty(entry.get(), "IsActive").get()), 1);
}

TEST_F(VariantRecords, TheMapIsResolvedOnlyFromAnObjectBoundToAMap)
{
    const ky::ArrayPtr empty = emptyDouble();
    ky::ArrayPtr entry = make("CompiledVariantInfo");
    ky::ArrayPtr map = make("CompiledVariantInfoMap");
    EXPECT_FALSE(kobj::factory::impl::handleFromHostArray<zr::CompiledVariantInfoMap>(empty.get()));
    EXPECT_FALSE(kobj::factory::impl::handleFromHostArray<zr::CompiledVariantInfoMap>(entry.get()));
    EXPECT_TRUE(kobj::factory::impl::handleFromHostArray<zr::CompiledVariantInfoMap>(map.get()));
    // The root's property takes a map, clears on an empty value and refuses anything else.
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    kobj::script::setProperty(root.get(), "compiledVariantInfos", map.get());
    EXPECT_EQ(elementBehind(kobj::script::getProperty(root.get(), "compiledVariantInfos").get()),
              elementBehind(map.get()));
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(root.get(), "compiledVariantInfos", entry.get()); }), "Tarvo:class:InvalidPropertyValue");
    kobj::script::setProperty(root.get(), "compiledVariantInfos", empty.get());
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(root.get(), "compiledVariantInfos").get()), 0u);
}

} // namespace
