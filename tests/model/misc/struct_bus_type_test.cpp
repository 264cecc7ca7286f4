// Entries of the root's struct-to-bus type map: a rename re-files the entry under its new
// name with the root announcing its map, a name another entry holds is refused.
#include "misc_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace misc_test {
namespace {

struct StructTypeBusType : ::testing::Test {
    Model model = Model::create();
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);

    StructTypeBusTypeElem entry(const std::string& structType)
    {
        StructTypeBusTypeElem::Builder b;
        b.setOrAdd(pkg().prop_StructTypeBusTypeElem_structType, valueOf<std::string>(structType));
        b.setOrAdd(pkg().prop_StructTypeBusTypeElem_busType, valueOf<std::string>("bus"));
        return root.impl()->createIntoStructTypeBusTypeMap(b);
    }
    StructTypeBusTypeElem at(const std::string& key) { return root.impl()->getStructTypeBusTypeMap()[key]; }
};

TEST_F(StructTypeBusType, ARenamedEntryIsFoundUnderItsNewNameAndTheRootAnnouncesItsMap)
{
    const StructTypeBusTypeElem s1 = entry("S1"), s2 = entry("S2");
    ScopedRecorder recorder;
    s2.impl()->setStructType("S3");
    EXPECT_EQ(at("S3"), s2);
    EXPECT_FALSE(at("S2"));
    EXPECT_EQ(at("S1"), s1);
    EXPECT_EQ(s2.getImpl()->container(), root);
    // The map's own brackets announce the same index as the root's re-filing does.
    const std::vector<std::uint64_t> byRoot = announced(recorder, root);
    EXPECT_FALSE(byRoot.empty());
    EXPECT_EQ(std::count(byRoot.begin(), byRoot.end(), 30u), static_cast<std::ptrdiff_t>(byRoot.size()));
    EXPECT_EQ(announced(recorder, s2), std::vector<std::uint64_t>{1});
    EXPECT_EQ(pkg().prop_ZodovIroInfoRoot_structTypeBusTypeMap.impl()->getIndex(), 30u);
    // The reflective write re-files the same way.
    s2.getImpl()->setPropertyValue(pkg().prop_StructTypeBusTypeElem_structType, valueOf<std::string>("S0"), Tag::PUBLIC_ACCESS);
    EXPECT_EQ(root.impl()->getStructTypeBusTypeMap().getAllValues(), (std::vector<ModelElement>{s2, s1}));
}

TEST_F(StructTypeBusType, ANameAnotherEntryHoldsIsRefusedAndBothStayWhereTheyWere)
{
    const StructTypeBusTypeElem s1 = entry("S1"), s2 = entry("S2"), empty = entry("");
    ScopedRecorder recorder;
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { s2.impl()->setStructType("S1"); }));
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { s1.impl()->setStructType(""); }));
    EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u);
    EXPECT_EQ(at("S1"), s1);
    EXPECT_EQ(at("S2"), s2);
    EXPECT_EQ(at(""), empty);
    // busType is no key: two entries may share it.
    s1.impl()->setBusType("b");
    s2.impl()->setBusType("b");
    EXPECT_EQ(at("S2").impl()->getBusType(), "b");
}

TEST_F(StructTypeBusType, AnEntryOutsideTheMapTakesAnyName)
{
    entry("S1");
    StructTypeBusTypeElem loose = StructTypeBusTypeElem::create(model);
    loose.impl()->setStructType("S1");
    EXPECT_EQ(loose.impl()->getStructType(), "S1");
    EXPECT_NE(at("S1"), loose);
}

} // namespace
} // namespace misc_test
