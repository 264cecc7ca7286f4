// Filing and dropping proxies in the side table of the proxy-aware collections, the raw
// add that routes by proxy state, and the release of the table with its collection.
#include "bracket_counts.hpp"
#include "fixture_collections.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

using namespace qf::zero;
using namespace collections_fixture;
using observe::EventKind;

namespace {

using CrossModelRefused =
    foundation::core::except::Exception<qf0::messages::CannotCreateCrossModelAssociation, std::exception, void>;

template <class C>
class ProxyAware : public ::testing::Test {
protected:
    Model model = Model::create();
    Item owner = makeItem(model);
    // A live collection of the property that admits proxies into other models, and one of
    // the property that does not.
    C open{owner.getImpl(), Meta::get().items};
    C local{owner.getImpl(), Meta::get().localItems};
};

using ProxyKinds = ::testing::Types<SetCollection, MapCollection, MultimapCollection>;
TYPED_TEST_SUITE(ProxyAware, ProxyKinds);

} // namespace

TYPED_TEST(ProxyAware, TheFirstProxyMakesTheTableAndIsFiledInOneCommittedBracket)
{
    Item proxy = itemProxy(this->model, u"target");
    ASSERT_EQ(this->open.table(), nullptr);

    observe::ScopedRecorder rec;
    this->open.addProxy(proxy);
    ASSERT_NE(this->open.table(), nullptr);
    EXPECT_EQ(this->open.table()->size(), 1u);
    EXPECT_EQ(this->open.table()->at(*proxy.getImpl()->getProxyId()), proxy);
    EXPECT_EQ(handlesOn(proxy), 2);
    EXPECT_TRUE(this->open.empty()) << "a proxy never enters the container";
    EXPECT_EQ(bracketsOf(rec, this->open.subject()), kOneChange);
    EXPECT_EQ(rec->count(EventKind::NotifyModifying, this->owner.getImpl()), 1u);
}

TYPED_TEST(ProxyAware, AnIdentityFiledBeforeKeepsItsFirstProxyAndStillAnnounces)
{
    Item first = itemProxy(this->model, u"target");
    Item second = itemProxy(this->model, u"target");
    this->open.addProxy(first);

    observe::ScopedRecorder rec;
    this->open.addProxy(second);
    EXPECT_EQ(this->open.table()->size(), 1u);
    EXPECT_EQ(this->open.table()->begin()->second, first);
    EXPECT_EQ(handlesOn(second), 1) << "the dropped entry gave its reference back";
    EXPECT_EQ(bracketsOf(rec, this->open.subject()), kOneChange);
}

TYPED_TEST(ProxyAware, IdentitiesThatDifferOnlyInTheModelPartAreTwoEntriesInOneBucket)
{
    Item inModel = itemProxy(this->model, u"target");
    Item foreign = itemProxy(this->model, u"target", std::u16string(u"peer"));
    this->open.addProxy(inModel);
    this->open.addProxy(foreign);
    const auto& table = *this->open.table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.bucket(*inModel.getImpl()->getProxyId()), table.bucket(*foreign.getImpl()->getProxyId()));
}

TYPED_TEST(ProxyAware, ThePropertyThatForbidsOtherModelsRefusesAProxyNamingOneBeforeAnythingChanges)
{
    const boost::optional<std::u16string> otherModels[] = {std::u16string(u"peer"), std::u16string()};
    for (const auto& otherModel : otherModels) {
        Item foreign = itemProxy(this->model, u"target", otherModel);
        observe::ScopedRecorder rec;
        try {
            this->local.addProxy(foreign);
            FAIL() << "a proxy into another model was filed";
        } catch (const CrossModelRefused& e) {
            EXPECT_EQ(e.GetBaseMsgIDObj().id(), "CannotCreateCrossModelAssociation");
            EXPECT_EQ(e.GetBaseMsgIDObj().catalog(), "qf0:messages");
            EXPECT_TRUE(e.GetBaseMsgIDObj().arguments().empty());
        }
        EXPECT_EQ(this->local.table(), nullptr) << "no table is made for a refused proxy";
        EXPECT_EQ(rec->events.size(), 0u) << "nothing opened, nothing announced";
        EXPECT_EQ(handlesOn(foreign), 1);
    }
}

TYPED_TEST(ProxyAware, ARefusedProxyLeavesEarlierEntriesAndAcceptedOnesAreFiledWhereAllowed)
{
    Item inModel = itemProxy(this->model, u"here");
    Item foreign = itemProxy(this->model, u"there", std::u16string(u"peer"));

    this->local.addProxy(inModel);
    EXPECT_THROW(this->local.addProxy(foreign), CrossModelRefused);
    ASSERT_NE(this->local.table(), nullptr);
    EXPECT_EQ(this->local.table()->size(), 1u);
    EXPECT_EQ(this->local.table()->count(*inModel.getImpl()->getProxyId()), 1u);

    this->open.addProxy(foreign);
    EXPECT_EQ(this->open.table()->size(), 1u) << "where the property allows it, another model is no obstacle";
}

TYPED_TEST(ProxyAware, ATableMadeBeforeAFailedAnnouncementStaysEmpty)
{
    Item proxy = itemProxy(this->model, u"target");
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm("modifying", 1);
    EXPECT_THROW(this->open.addProxy(proxy), observe::InjectedFault);
    ASSERT_NE(this->open.table(), nullptr);
    EXPECT_TRUE(this->open.table()->empty());
    EXPECT_EQ(this->open.table()->bucket_count(), 1u) << "a new table is default-built";
    EXPECT_FLOAT_EQ(this->open.table()->max_load_factor(), 1.0f);
    EXPECT_EQ(handlesOn(proxy), 1);
    EXPECT_EQ(bracketsOf(rec, this->open.subject()), (BracketCounts{1, 0, 1, 0})) << "the announcement failed";
}

TYPED_TEST(ProxyAware, RemovingThatCannotAnnounceKeepsTheEntry)
{
    Item proxy = itemProxy(this->model, u"target");
    this->open.addProxy(proxy);
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm("modifying", 1);
    EXPECT_THROW(this->open.removeProxy(proxy), observe::InjectedFault);
    EXPECT_EQ(this->open.table()->size(), 1u);
    EXPECT_EQ(handlesOn(proxy), 2);
    EXPECT_EQ(bracketsOf(rec, this->open.subject()), (BracketCounts{1, 0, 1, 0})) << "the announcement failed";
}

TYPED_TEST(ProxyAware, RemovingWithoutATableDoesNothingAtAll)
{
    Item proxy = itemProxy(this->model, u"target");
    observe::ScopedRecorder rec;
    this->open.removeProxy(proxy);
    EXPECT_EQ(rec->events.size(), 0u);
    EXPECT_EQ(this->open.table(), nullptr);
}

TYPED_TEST(ProxyAware, RemovingAnIdentityThatIsNotFiledAnnouncesAndCommitsWithoutChange)
{
    Item filed = itemProxy(this->model, u"filed");
    Item absent = itemProxy(this->model, u"filed", std::u16string(u"peer"));
    this->open.addProxy(filed);

    observe::ScopedRecorder rec;
    this->open.removeProxy(absent);
    EXPECT_EQ(this->open.table()->size(), 1u);
    EXPECT_EQ(bracketsOf(rec, this->open.subject()), kOneChange);
}

TYPED_TEST(ProxyAware, RemovingByAnEqualIdentityDropsTheFiledEntryWhicheverProxyItHolds)
{
    Item filed = itemProxy(this->model, u"target");
    Item sameTarget = itemProxy(this->model, u"target");
    this->open.addProxy(filed);
    const std::size_t buckets = this->open.table()->bucket_count();

    this->open.removeProxy(sameTarget);
    ASSERT_NE(this->open.table(), nullptr) << "an emptied table stays";
    EXPECT_TRUE(this->open.table()->empty());
    EXPECT_EQ(this->open.table()->bucket_count(), buckets) << "and never shrinks";
    EXPECT_EQ(handlesOn(filed), 1) << "the table's reference is released";
    EXPECT_EQ(handlesOn(sameTarget), 1) << "the element passed in keeps its own";
    EXPECT_EQ(this->open.getAllValuesAndProxies().size(), 0u);
}

TYPED_TEST(ProxyAware, AnEmptyHandleOrAResolvedElementIsNoProxyAndIsIgnored)
{
    Item resolved = makeItem(this->model, 1);
    observe::ScopedRecorder rec;
    this->open.addProxy(Item());
    this->open.addProxy(resolved);
    EXPECT_EQ(this->open.table(), nullptr);

    this->open.addProxy(itemProxy(this->model, u"target"));
    rec->clear();
    this->open.removeProxy(Item());
    this->open.removeProxy(resolved);
    this->open.basicAddWithProxy(ModelElement());
    EXPECT_EQ(rec->events.size(), 0u);
    EXPECT_EQ(this->open.table()->size(), 1u);
    EXPECT_TRUE(this->open.empty());
    EXPECT_EQ(handlesOn(resolved), 1);
}

TYPED_TEST(ProxyAware, TheRawAddSendsAProxyToTheTableAndAnyOtherElementToTheContainer)
{
    Item member = makeItem(this->model, 4);
    Item proxy = itemProxy(this->model, u"target");

    this->local.basicAddWithProxy(member);
    EXPECT_EQ(this->local.getAllValues(), std::vector<ModelElement>{member});
    EXPECT_EQ(this->local.table(), nullptr) << "no table for an element that is no proxy";

    this->local.basicAddWithProxy(proxy);
    EXPECT_EQ(this->local.getAllValues(), std::vector<ModelElement>{member}) << "the container is untouched";
    ASSERT_NE(this->local.table(), nullptr);
    EXPECT_EQ(this->local.table()->size(), 1u);
    EXPECT_EQ(handlesOn(proxy), 2) << "only the table's reference remains";
}

TYPED_TEST(ProxyAware, TheRawAddPassesARefusalOnWithoutKeepingAReference)
{
    Item foreign = itemProxy(this->model, u"target", std::u16string(u"peer"));
    EXPECT_THROW(this->local.basicAddWithProxy(foreign), CrossModelRefused);
    EXPECT_EQ(handlesOn(foreign), 1);
    EXPECT_EQ(this->local.table(), nullptr);
}

TYPED_TEST(ProxyAware, ClearingTheContainerLeavesTheProxies)
{
    this->open.basicAdd(makeItem(this->model, 1));
    Item proxy = itemProxy(this->model, u"target");
    this->open.addProxy(proxy);
    this->open.basicClear();
    EXPECT_TRUE(this->open.empty());
    EXPECT_EQ(this->open.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
}

TYPED_TEST(ProxyAware, DestroyingTheCollectionReleasesEveryProxyAndMember)
{
    std::vector<Item> proxies;
    for (int i = 0; i < 5; ++i) {
        proxies.push_back(itemProxy(this->model, u"target " + std::u16string(1, static_cast<char16_t>(u'a' + i))));
    }
    Item member = makeItem(this->model, 3);
    {
        TypeParam collection(nullptr, Meta::get().items);
        collection.basicAdd(member);
        for (const Item& proxy : proxies) {
            collection.addProxy(proxy);
        }
        ASSERT_EQ(collection.table()->size(), 5u);
    }
    for (const Item& proxy : proxies) {
        EXPECT_EQ(handlesOn(proxy), 1);
    }
    EXPECT_EQ(handlesOn(member), 1);
}
