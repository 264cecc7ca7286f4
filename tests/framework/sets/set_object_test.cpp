// A set's state from construction to destruction, its identity rules and its raw clear.
#include "set_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace set_fixture;
using observe::EventKind;

namespace {

// The set here is the holder's own collection; tests that need a set with another lifetime build
// one beside it, with the same owner or none.
struct SetObject : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
};

TEST_F(SetObject, NewSetIsEmptyWithOneInlineBucketAndNoProxyTable)
{
    // Started before the construction so that any event the constructor raised would be caught.
    observe::ScopedRecorder rec;
    ChildSet fresh(holder.getImpl(), Meta::get().children, nullptr);

    EXPECT_TRUE(fresh.empty());
    EXPECT_EQ(members(fresh).bucket_count(), 1u);
    EXPECT_EQ(members(fresh).max_load_factor(), 1.0f);
    EXPECT_EQ(proxyTableOf(fresh), nullptr);
    EXPECT_EQ(fresh.getCollectionType(), Child::metaClass());
    EXPECT_EQ(fresh.getOwner(), holder.getImpl());
    EXPECT_EQ(fresh.getCollectionProperty(), Meta::get().children);
    EXPECT_EQ(fresh.getInverseProperty(), nullptr);

    // The cast proves that the generic interface is the wrapper for this very element class; the
    // checks below then follow it back to the set.
    auto* view = dynamic_cast<WrapperInterface<UnorderedElementSet<Child>>*>(fresh.getGenericInterface());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getCollection(), &fresh);
    EXPECT_EQ(view->genericSize(), 0u);
    EXPECT_FALSE(view->isSequenceInterface());
    EXPECT_FALSE(view->isMapInterface());
    EXPECT_FALSE(view->isMultimapInterface());

    EXPECT_TRUE(rec->events.empty()) << "construction announces nothing and opens nothing";
}

TEST_F(SetObject, ConstructionTakesOneReferenceOnTheProperty)
{
    const std::int32_t before = refs(Meta::get().refs);
    {
        // The inner scope ends the set's life, so the count can be compared both while the set
        // exists and after it is gone.
        ChildSet fresh(holder.getImpl(), Meta::get().refs, nullptr);
        EXPECT_EQ(refs(Meta::get().refs), before + 1);
    }
    EXPECT_EQ(refs(Meta::get().refs), before);
}

TEST_F(SetObject, SetOfProxiesOnlyIsEmptyYetListsItsProxies)
{
    Child proxy = danglingProxy(model, u"somewhere");
    set.insert(proxy);

    // Size and emptiness count resolved members only, so a filed proxy shows up in the combined
    // listing alone.
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.getGenericInterface()->genericSize(), 0u);
    EXPECT_TRUE(set.getAllValues().empty());
    EXPECT_EQ(set.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
}

TEST_F(SetObject, NullHandleHashesToZero) { EXPECT_EQ(std::hash<Child>()(Child()), 0u); }

TEST_F(SetObject, ObjectsWithEqualUuidsAreTwoEntriesInOneBucket)
{
    Model elsewhere = Model::create();
    Child first = make(model);
    // The same UUID in another model gives a distinct object. Both are filed with the raw add
    // below, because insert refuses elements of another model.
    Child twin(new Child::Impl(elsewhere, first.getImpl()->getUuid()));

    set.basicAdd(first);
    set.basicAdd(twin);

    ASSERT_EQ(members(set).size(), 2u);
    // The hash follows the UUID, so both land in one bucket; equality goes by object, so they
    // remain two entries.
    EXPECT_EQ(members(set).bucket(first), members(set).bucket(twin));
    EXPECT_EQ(members(set).count(first), 1u);
    EXPECT_EQ(members(set).count(twin), 1u);
    EXPECT_EQ(members(set).count(Child(first.impl())), 1u) << "another handle on the same object is the same entry";
}

TEST_F(SetObject, BasicClearOfTheViewReleasesMembersKeepsProxiesAndLinks)
{
    Child a = make(model);
    Child b = make(model);
    Child proxy = danglingProxy(model, u"later");
    set.insert(a);
    set.insert(b);
    set.insert(proxy);
    // Read after the inserts, so the set's reference is included: one less means the clear
    // released the member, an unchanged count means the proxy stayed filed.
    const std::int32_t aRefs = refs(a);
    const std::int32_t proxyRefs = refs(proxy);

    observe::ScopedRecorder rec;
    set.getGenericInterface()->genericBasicClear();

    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.proxyCount(), 1u);
    EXPECT_EQ(refs(a), aRefs - 1);
    EXPECT_EQ(refs(proxy), proxyRefs);
    // The raw clear leaves containment alone, so the links still name the holder although its set
    // no longer lists these members.
    EXPECT_EQ(a.getImpl()->basicContainer(), holder.getImpl());
    EXPECT_EQ(b.getImpl()->basicContainer(), holder.getImpl());
    EXPECT_EQ(bracketsOf(rec, subject(set)), kAnnouncedOnly);
}

// Live sets and owner-less snapshots alike: one reference per member and per proxy goes,
// and nothing is announced or detached.
TEST_F(SetObject, DestructionReleasesOneReferencePerEntryAndDetachesNothing)
{
    Child a = make(model);
    Child b = make(model);
    Child proxy = danglingProxy(model, u"later");
    set.insert(a);
    set.insert(b);
    set.insert(proxy);

    // The cast gives both entries one type, which a braced list in a range-based for needs; a bare
    // nullptr would not compile.
    for (ModelElement::Impl* owner : {holder.getImpl(), static_cast<ModelElement::Impl*>(nullptr)}) {
        SCOPED_TRACE(owner ? "owned set" : "snapshot set");
        auto doomed = std::make_unique<ChildSet>(owner, Meta::get().children, nullptr);
        // Copies members and proxies alike, and the counts read next include the copy's own
        // reference on each.
        doomed->basicCopyValues(set);
        const std::int32_t aRefs = refs(a);
        const std::int32_t proxyRefs = refs(proxy);

        observe::ScopedRecorder rec;
        // Fetched before the reset, since the set cannot be asked for its subject once it is gone.
        const AbstractOwnedCollection* doomedSubject = set_fixture::subject(*doomed);
        doomed.reset();

        EXPECT_EQ(refs(a), aRefs - 1);
        EXPECT_EQ(refs(proxy), proxyRefs - 1);
        EXPECT_EQ(a.getImpl()->basicContainer(), holder.getImpl());
        EXPECT_EQ(bracketsOf(rec, doomedSubject), kNoChange);
        EXPECT_EQ(rec->count(EventKind::ContainerCleared), 0u);
    }
}

} // namespace
