// Reset events: an edit that is abandoned, of a record whose unordered set of conditions holds
// members and unresolved proxies, gives back every value, the set's members and proxies and
// the members' links to the record, and takes away what the edit made.
#include "message_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace messages_test {
namespace {

// What a reset event holds, members and proxies of its set by identity, in a fixed order.
struct Picture {
    std::u16string name;
    bool flags[3];
    const void* child;
    std::vector<const void*> set;
    friend bool operator==(const Picture&, const Picture&) = default;
};

Picture pictureOf(const ResetEventInfo& e)
{
    const ResetEventInfo::Impl& impl = *e.impl();
    Picture p{impl.getResetEvent(), {impl.getIncludesImplicitInitialize(), impl.getHasParameterWriterBlock(), impl.getIsVariantActive()},
              impl.getNetSigNameEMVCEInfo().getImpl(), {}};
    for (const ModelElement& m : impl.getNetHierCondInfo().getAllValuesAndProxies()) {
        p.set.push_back(m.getImpl());
    }
    std::sort(p.set.begin(), p.set.end());
    return p;
}

class ResetEvent : public ::testing::Test {
protected:
    Model model = Model::create();
    ResetEventInfo event = ResetEventInfo::create(model);
    HierCondInfo::Builder conditions;
    SigNameEMVCEInfo::Builder signals;

    void SetUp() override
    {
        event.impl()->setResetEvent(u"reset");
        event.impl()->setIsVariantActive(true);
        event.impl()->createIntoNetSigNameEMVCEInfo(signals);
        event.impl()->createIntoNetHierCondInfo(conditions);
        event.impl()->createIntoNetHierCondInfo(conditions);
        // Two proxies of conditions that are not loaded: they wait in the set's proxy table.
        for (const char16_t* name : {u"not-loaded-1", u"not-loaded-2"}) {
            event.impl()->getNetHierCondInfoMutable().insert(proxyOf<HierCondInfo>(model, danglingId(name)));
        }
    }
};

TEST_F(ResetEvent, TheSetHoldsItsMembersAndItsProxiesApart)
{
    EXPECT_EQ(event.impl()->getNetHierCondInfo().getAllValuesAndProxies().size(), 4u);
    EXPECT_TRUE(event.impl()->hasNetHierCondInfo());
    EXPECT_EQ(event.impl()->getNetHierCondInfo().getAllValues().size(), 2u);
}

TEST_F(ResetEvent, AnAbandonedEditGivesEverythingBack)
{
    const Picture before = pictureOf(event);
    const std::vector<ModelElement> members = event.impl()->getNetHierCondInfo().getAllValues();
    ModelElement made;
    {
        qf::zero::Transaction abandoned = model.getImpl()->beginTransaction(false);
        event.impl()->setResetEvent(u"other");
        event.impl()->setIncludesImplicitInitialize(true);
        event.impl()->setIsVariantActive(false);
        event.impl()->createIntoNetSigNameEMVCEInfo(signals);
        made = event.impl()->createIntoNetHierCondInfo(conditions);
        members[0].getImpl()->destroy();
        event.impl()->getNetHierCondInfoMutable().insert(proxyOf<HierCondInfo>(model, danglingId(u"not-loaded-3")));
        ASSERT_NE(pictureOf(event), before);
    }
    EXPECT_EQ(pictureOf(event), before);
    EXPECT_FALSE(made);
    for (const ModelElement& m : members) {
        EXPECT_TRUE(m) << "a member destroyed in the edit is back";
        EXPECT_EQ(m.getImpl()->basicContainer(), event.getImpl());
        EXPECT_EQ(m.getImpl()->containmentFeature(), pkg().prop_ResetEventInfo_netHierCondInfo);
    }
    EXPECT_EQ(event.impl()->getNetSigNameEMVCEInfo().getImpl()->basicContainer(), event.getImpl());
}

TEST_F(ResetEvent, DestroyingTheRecordDestroysItsMembersAndLeavesTheProxiesTargetsAlone)
{
    const std::vector<ModelElement> all = event.impl()->getNetHierCondInfo().getAllValuesAndProxies();
    event.getImpl()->destroy();
    for (const ModelElement& m : all) {
        EXPECT_EQ(bool(m), m.getImpl()->isProxy()) << "members go with the record, proxies are only dropped";
    }
}

} // namespace
} // namespace messages_test
