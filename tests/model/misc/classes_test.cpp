// Sizes, indices, presence and empty builders of every variant, configuration and other
// record class; the unordered sets that hold variant control variables by identity.
#include "../record_class_tests.hpp"
#include "misc_fixture.hpp"

namespace misc_test {
namespace {

INSTANTIATE_TEST_SUITE_P(Misc, EveryRecordClass, ::testing::ValuesIn(miscClasses()), rowName);

TEST(VCVAndBlkPath, EqualRecordsAreTwoMembersAndARenameMovesNothing)
{
    Model model = Model::create();
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);
    VCVAndBlkPath::Builder builder;
    builder.setOrAdd(pkg().prop_VCVAndBlkPath_vcvName, valueOf<std::string>("v"));
    const VCVAndBlkPath a = root.impl()->createIntoStartupVCVAndBlkPath(builder);
    const VCVAndBlkPath b = root.impl()->createIntoStartupVCVAndBlkPath(builder);
    auto& set = root.impl()->getStartupVCVAndBlkPath();
    EXPECT_NE(a, b);
    EXPECT_EQ(set.getAllValues().size(), 2u);
    EXPECT_EQ(a.getImpl()->container(), root);
    EXPECT_EQ(a.getImpl()->containmentFeature(), pkg().prop_ZodovIroInfoRoot_startupVCVAndBlkPath);
    b.impl()->setVcvName("w");
    a.impl()->setVcvName("w");
    EXPECT_EQ(set.getAllValues().size(), 2u);
    EXPECT_TRUE(set.getGenericInterface()->genericContains(a));
    EXPECT_TRUE(set.getGenericInterface()->genericContains(b));
    // Adding a member again changes nothing; the other set is a set of its own.
    set.getGenericInterface()->genericAdd(a);
    EXPECT_EQ(set.getAllValues().size(), 2u);
    EXPECT_TRUE(root.impl()->getOtherVCVAndBlkPath().getAllValues().empty());
}

} // namespace
} // namespace misc_test
