// Removing and clearing through the type-checked generic view, and undoing a clear.
#include "set_fixture.hpp"

#include "../collections/incompatible_types.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace set_fixture;
using observe::EventKind;

namespace {

using Refusal = collections_fixture::IncompatibleTypesRefused;
using collections_fixture::refusalArguments;

// The preparation functions of the cases below receive this fixture and fill its set directly,
// while the removal under test goes through the view. Both work on the same entries.
struct GenericRemove : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
    GenericCollectionInterface& view = *set.getGenericInterface();
};

// ---------------------------------------------------------------- genericRemove

struct Removal {
    std::string name;
    // Prepares the set and returns the element to remove.
    std::function<ModelElement(GenericRemove&)> prepare;
    // Members and filed proxies are counted apart because they live in separate containers, and a
    // removal from one must not disturb the other.
    std::size_t membersAfter;
    std::size_t proxiesAfter;
    BracketCounts brackets; // of the removal alone
};

struct GenericRemoval : GenericRemove, ::testing::WithParamInterface<Removal> {};

TEST_P(GenericRemoval, RemovesWhatIsHeldAndAnnouncesOnlyRealWork)
{
    const Removal& c = GetParam();
    const ModelElement element = c.prepare(*this);

    // Started after the preparation, so the inserts made there do not count towards the expected
    // brackets.
    observe::ScopedRecorder rec;
    view.genericRemove(element);

    // Reads the hash set directly. Listing through the holder's getter could resolve filed proxies
    // and so change the very counts being checked.
    EXPECT_EQ(members(set).size(), c.membersAfter);
    EXPECT_EQ(set.proxyCount(), c.proxiesAfter);
    EXPECT_EQ(bracketsOf(rec, subject(set)), c.brackets);
}

// Three outcomes are told apart: nothing is held and nothing is announced, an entry leaves as one
// change, or a change is announced although no entry matches. The last happens only for a proxy,
// and only once the side table exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenericRemoval,
    ::testing::Values(
        Removal{"NullHandle",
                [](GenericRemove& fx) {
                    // Gives the set something to lose, so that a null handle can be seen to remove
                    // nothing.
                    fx.set.insert(make(fx.model));
                    return ModelElement();
                },
                1, 0, kNoChange},
        // The validity gate comes before the class test.
        Removal{"DestroyedOther", [](GenericRemove& fx) { return ModelElement(destroyed<Other>(fx.model)); }, 0, 0,
                kNoChange},
        Removal{"ChildNotHeld",
                [](GenericRemove& fx) {
                    // The child inserted and the child offered are two separate objects, so the
                    // one held must stay.
                    fx.set.insert(make(fx.model));
                    return ModelElement(make(fx.model));
                },
                1, 0, kNoChange},
        Removal{"HeldChild",
                [](GenericRemove& fx) {
                    Child p = make(fx.model);
                    fx.set.insert(p);
                    // A second member, which must survive: two go in, one is removed, one is left.
                    fx.set.insert(make(fx.model));
                    return ModelElement(p);
                },
                1, 0, kOneChange},
        Removal{"HeldSpecialChild",
                [](GenericRemove& fx) {
                    SpecialChild p = make<SpecialChild>(fx.model);
                    fx.set.insert(p);
                    return ModelElement(p);
                },
                0, 0, kOneChange},
        Removal{"ProxyWithoutTable", [](GenericRemove& fx) { return ModelElement(danglingProxy(fx.model, u"a")); }, 0,
                0, kNoChange},
        // removeProxy announces its change even when no entry matches.
        Removal{"ProxyNotFiled",
                [](GenericRemove& fx) {
                    // Filing a proxy makes the table, but the one offered for removal has another
                    // name. The change is announced and the count stays at one.
                    fx.set.insert(danglingProxy(fx.model, u"a"));
                    return ModelElement(danglingProxy(fx.model, u"b"));
                },
                0, 1, kOneChange},
        Removal{"FiledProxy",
                [](GenericRemove& fx) {
                    Child member = make(fx.model);
                    // The proxy stands for a child that is itself a member. Removing the proxy
                    // takes out only its entry in the side table, so the member remains and no
                    // proxy is left.
                    Child proxy = proxyOf(fx.model, member);
                    fx.set.insert(member);
                    fx.set.insert(proxy);
                    return ModelElement(proxy);
                },
                1, 0, kOneChange}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(GenericRemove, ProxyWithoutTableMakesNoTable)
{
    view.genericRemove(danglingProxy(model, u"a"));
    EXPECT_EQ(proxyTableOf(set), nullptr);
}

TEST_F(GenericRemove, ElementOfAForeignClassIsRefusedBeforeTheSetIsLookedAt)
{
    const Other other = make<Other>(model);
    set.insert(make(model));
    // The set holds both a member and a proxy, so either container could show a change if the
    // class test came too late.
    set.insert(danglingProxy(model, u"a"));
    const std::int32_t otherRefs = refs(other);

    observe::ScopedRecorder rec;
    EXPECT_EQ(refusalArguments([&] { view.genericRemove(other); }),
              (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.Stranger"),
                                                               std::u16string(u"FrameworkFixtures.SetChild")}));

    EXPECT_EQ(members(set).size(), 1u);
    EXPECT_EQ(set.proxyCount(), 1u);
    EXPECT_EQ(refs(other), otherRefs);
    // The refusal comes before any change is opened, so no bracket is recorded for the set.
    EXPECT_EQ(bracketsOf(rec, subject(set)), kNoChange);
}

TEST_F(GenericRemove, RemovedMemberIsDetachedReleasedAndASecondRemovalDoesNothing)
{
    const Child p = make(model);
    view.genericAdd(p);
    // Includes the set's own reference, which is the single one the removal has to give back.
    const std::int32_t held = refs(p);

    view.genericRemove(p);
    EXPECT_EQ(p.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(p), held - 1);

    // Records only the second removal, which finds no entry and so must announce nothing.
    observe::ScopedRecorder rec;
    view.genericRemove(p);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kNoChange);
}

// The handle given may be the set's own entry, which the removal frees: nothing may read
// it afterwards.
TEST_F(GenericRemove, MemberGivenByTheSetsOwnEntryIsRemovedSafely)
{
    set.insert(make(model));
    set.insert(make(model));

    // Each call asks for begin() again, because the removal before it invalidated the iterator to
    // its entry. Two members and two removals leave the set empty.
    view.genericRemove(*members(set).begin());
    view.genericRemove(*members(set).begin());

    EXPECT_TRUE(set.empty());
}

TEST_F(GenericRemove, CollectionsOwnRemoveActsAsGenericRemove)
{
    const Child p = make(model);
    set.insert(p);
    set.genericRemove(p);
    EXPECT_TRUE(set.empty());
    // The collection's own method makes the same class test as the view, even when the set is
    // empty.
    EXPECT_THROW(set.genericRemove(make<Other>(model)), Refusal);
}

// ---------------------------------------------------------------- genericClear

TEST_F(GenericRemove, ClearOfAnEmptySetIsOneChangeAndNothingElse)
{
    observe::ScopedRecorder rec;
    view.genericClear();
    // Unlike a removal that finds nothing, a clear announces its change even when there is nothing
    // to clear. It also makes no side table.
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);
    EXPECT_EQ(proxyTableOf(set), nullptr);
}

TEST_F(GenericRemove, ClearForgetsProxiesWithoutAFurtherNoticeAndKeepsTheTable)
{
    set.insert(danglingProxy(model, u"a"));
    set.insert(danglingProxy(model, u"b"));
    // The bucket count tells a table emptied in place from one that was replaced or shrunk.
    const std::size_t buckets = proxyTableOf(set)->bucket_count();

    observe::ScopedRecorder rec;
    view.genericClear();
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);
    ASSERT_NE(proxyTableOf(set), nullptr);
    EXPECT_TRUE(proxyTableOf(set)->empty());
    EXPECT_EQ(proxyTableOf(set)->bucket_count(), buckets) << "emptied in place, not shrunk";

    // Drops the brackets of the clear, so that the next check counts the removal alone.
    rec->clear();
    // No proxy of this name is filed any more, yet the call is one change because the table
    // exists. On a set that never had a table the same call announces nothing.
    view.genericRemove(danglingProxy(model, u"a"));
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange) << "the kept table still brackets a removal";
}

TEST_F(GenericRemove, ClearDetachesAndReleasesEveryMemberAndProxy)
{
    const Child a = make(model);
    const SpecialChild b = make<SpecialChild>(model);
    const Child proxy = danglingProxy(model, u"later");
    // The three handles have different types, so each is wrapped as a ModelElement to give the
    // list a single type. These temporaries end with the loop and are gone before the counts below
    // are taken.
    for (const ModelElement& e : {ModelElement(a), ModelElement(b), ModelElement(proxy)}) {
        view.genericAdd(e);
    }
    // Both counts include the reference the set holds, whether in the hash set or in the side
    // table, so the clear must lower each by one.
    const std::int32_t aRefs = refs(a);
    const std::int32_t proxyRefs = refs(proxy);

    view.genericClear();

    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.proxyCount(), 0u);
    EXPECT_EQ(a.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(b.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(refs(a), aRefs - 1);
    EXPECT_EQ(refs(proxy), proxyRefs - 1);
}

// An abandoned transaction gives the set back what the clear took, proxies included, also
// when the set held nothing but proxies.
struct UndoneClear : GenericRemove, ::testing::WithParamInterface<int> {};

TEST_P(UndoneClear, RestoresMembersLinksAndProxies)
{
    const int memberCount = GetParam();
    // This local vector hides the helper of the same name for the rest of the test.
    std::vector<Child> members;
    for (int i = 0; i < memberCount; ++i) {
        members.push_back(make(model));
        set.insert(members.back());
    }
    const Child proxyA = danglingProxy(model, u"a");
    const Child proxyB = danglingProxy(model, u"b");
    set.insert(proxyA);
    set.insert(proxyB);
    // The handles in this snapshot keep every member and proxy alive while the set is empty, so
    // the comparison afterwards is against the same objects.
    const std::vector<ModelElement> before = set.getAllValuesAndProxies();

    {
        // Leaving the block without a commit is what abandons the transaction, so the clear has to
        // happen within its lifetime.
        Transaction t = model.getImpl()->beginTransaction(false);
        view.genericClear();
        ASSERT_TRUE(set.getAllValuesAndProxies().empty());
    } // abandoned

    // Vectors compare element by element, so the entries must come back in the same listing order
    // and not merely as the same set.
    EXPECT_EQ(set.getAllValuesAndProxies(), before);
    ASSERT_NE(proxyTableOf(set), nullptr);
    // Both proxies must be back in the table itself, and not only appear in the listing.
    EXPECT_EQ(proxyTableOf(set)->size(), 2u);
    for (const Child& p : members) {
        // Restoring the entry is not enough: each child must again name the holder as its
        // container and children as the feature that contains it.
        EXPECT_EQ(p.getImpl()->basicContainer(), holder.getImpl());
        EXPECT_EQ(p.getImpl()->containmentFeature(), Meta::get().children);
    }
}

// With 0 the insert loop does not run and the set holds just the two proxies; with 3 it holds
// three members beside them.
INSTANTIATE_TEST_SUITE_P(Members, UndoneClear, ::testing::Values(0, 3),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param == 0 ? "ProxiesOnly" : "MembersAndProxies");
                         });

TEST_F(GenericRemove, CommittedClearStaysCleared)
{
    set.insert(make(model));
    set.insert(danglingProxy(model, u"a"));
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        view.genericClear();
        // The counterpart of the abandoned case: once committed, the end of the block must not
        // bring back the member or the proxy.
        t.commit();
    }
    EXPECT_TRUE(set.getAllValuesAndProxies().empty());
}

} // namespace
