// The raw members change the hash set alone: no model check, no proxy table, no links.
#include "set_fixture.hpp"

#include "../collections/incompatible_types.hpp"

#include <gtest/gtest.h>

using namespace set_fixture;

namespace {

struct RawMembers : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
};

TEST_F(RawMembers, AddAndRemoveWithoutChangeAreStillOneAnnouncedChangeEach)
{
    Child held = make(model);
    Child absent = make(model);
    // Held before recording starts, so the second add finds it present and the removal below finds
    // nothing to remove: neither alters the set.
    set.basicAdd(held);
    const std::int32_t heldRefs = refs(held);

    observe::ScopedRecorder rec;
    set.basicAdd(held);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);
    // Cleared between the calls so that each is counted alone; together they would show two
    // changes.
    rec->clear();
    set.basicRemove(absent);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange);

    EXPECT_EQ(members(set).size(), 1u);
    EXPECT_EQ(refs(held), heldRefs);
}

TEST_F(RawMembers, AddTakesOneReferenceAndRemoveGivesItBack)
{
    Child p = make(model);
    const std::int32_t before = refs(p);
    set.basicAdd(p);
    EXPECT_EQ(refs(p), before + 1);
    set.basicRemove(Child(p.impl())); // another handle on the same object
    EXPECT_EQ(refs(p), before);
    EXPECT_TRUE(members(set).empty());
}

TEST_F(RawMembers, RemoveOfATwinByUuidLeavesTheHeldElement)
{
    Model elsewhere = Model::create();
    Child held = make(model);
    // Shares the held element's UUID, and therefore its bucket, but is another object. Removal has
    // to compare objects; one that matched by UUID would take out the wrong element.
    Child twin(new Child::Impl(elsewhere, held.getImpl()->getUuid()));
    set.basicAdd(held);

    set.basicRemove(twin);

    EXPECT_EQ(members(set).count(held), 1u);
}

TEST_F(RawMembers, ResolveAddAnswersWhetherTheElementWasNewAndAnnouncesNothing)
{
    Child p = make(model);
    observe::ScopedRecorder rec;

    EXPECT_TRUE(set.resolveAdd(p));
    // The new handle leads to the same object, so the answer is false and the size stays 1.
    EXPECT_FALSE(set.resolveAdd(Child(p.impl())));

    EXPECT_EQ(members(set).size(), 1u);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kNoChange);
}

TEST_F(RawMembers, ContainmentLinksAreLeftAsTheyWere)
{
    Child loose = make(model);
    Child resolved = make(model);
    Child contained = make(model);
    // Goes in through insert, so it alone starts with a container link, and the raw removal below
    // leaves that link in place.
    set.insert(contained);

    set.basicAdd(loose);
    set.resolveAdd(resolved);
    set.basicRemove(contained);

    EXPECT_EQ(loose.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(resolved.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(contained.getImpl()->basicContainer(), holder.getImpl()) << "removed without upkeep";
}

TEST_F(RawMembers, FiledProxyOfTheElementIsNeitherReadNorChanged)
{
    Child target = make(model);
    Child proxy = proxyOf(model, target);
    set.insert(proxy);

    set.basicAdd(target);
    EXPECT_EQ(set.proxyCount(), 1u);
    set.basicRemove(target);
    EXPECT_EQ(set.proxyCount(), 1u);
    set.resolveAdd(target);
    EXPECT_EQ(set.proxyCount(), 1u);
    // The table still holds the proxy itself, so none of the three raw calls dropped or replaced
    // it.
    EXPECT_EQ(proxyTableOf(set)->begin()->second, proxy);
}

TEST_F(RawMembers, RemovingTheOnlyMemberKeepsTheBucketCount)
{
    std::vector<Child> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(make(model));
        set.basicAdd(children.back());
    }
    // Removes 4 of the 5, so the bucket count is read with one member left and the next removal is
    // the one that empties the set.
    for (int i = 0; i < 4; ++i) {
        set.basicRemove(children[static_cast<std::size_t>(i)]);
    }
    const std::size_t buckets = members(set).bucket_count();

    set.basicRemove(children.back());

    EXPECT_TRUE(set.empty());
    EXPECT_EQ(members(set).bucket_count(), buckets);
}

// An empty handle stored as a member would later be taken for a child by the erasing
// members, which undo its links.
TEST_F(RawMembers, EmptyHandleIsNeverStored)
{
    observe::ScopedRecorder rec;
    set.basicAdd(ModelElement());
    EXPECT_EQ(bracketsOf(rec, subject(set)), kOneChange) << "still one announced change, like any raw add";
    // False covers both an element already held and one turned away, as the empty handle is here.
    EXPECT_FALSE(set.resolveAdd(ModelElement()));
    set.basicAddWithProxy(ModelElement());

    EXPECT_TRUE(members(set).empty());
    EXPECT_TRUE(set.getAllValues().empty());
    // Clearing undoes the links of the members it removes and would meet an empty one if any of
    // the three adds above had stored it.
    EXPECT_NO_THROW(set.getGenericInterface()->genericClear());
}

// Every read of the set takes a member for a child, so a raw add of another class is refused
// as the view's add refuses it, before the change is announced.
TEST_F(RawMembers, AddOfAnElementOfAnotherClassIsRefusedBeforeAnythingChanges)
{
    const Other other = make<Other>(model);
    observe::ScopedRecorder rec;
    // The message names the class offered first, then the class the set takes.
    EXPECT_EQ(collections_fixture::refusalArguments([&] { set.basicAdd(other); }),
              (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.Stranger"),
                                                               std::u16string(u"FrameworkFixtures.SetChild")}));
    EXPECT_EQ(bracketsOf(rec, subject(set)), kNoChange);
    EXPECT_TRUE(members(set).empty());
}

TEST_F(RawMembers, AProxyOfAnotherClassIsRefusedAsItsElementWouldBe)
{
    const Other other = make<Other>(model);
    const Other proxy = proxyOf<Other>(model, other);
    // The arguments match those for the element itself, and the proxy reaches neither the table
    // nor the combined listing.
    EXPECT_EQ(collections_fixture::refusalArguments([&] { set.basicAddWithProxy(proxy); }),
              (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.Stranger"),
                                                               std::u16string(u"FrameworkFixtures.SetChild")}));
    EXPECT_EQ(set.proxyCount(), 0u);
    EXPECT_TRUE(set.getAllValuesAndProxies().empty());
}

} // namespace
