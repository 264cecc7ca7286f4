// Entries leaving an element map: the generic removal and clears with their upkeep, and the
// raw removal the owners' inverseRemove uses.
#include "brackets.hpp"
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace maps_fixture;

namespace {

using NoKeyFunctionError = foundation::core::except::Exception<qf0::messages::InvalidValue, std::exception, void>;

using IntMap = MapOf<int>;

// The members depend on one another in this order: the holder on the model, map on the holder,
// view on map. view is the plain collection interface, which is all that removal and clearing
// need.
struct IntMapRemoval : ::testing::Test {
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    IntMap& map = entries(holder);
    GenericCollectionInterface& view = *map.getGenericInterface();
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    Entry<int> b = makeEntry<Entry<int>>(model, 2);

    // Filing through insert does the container upkeep, so every test starts with a under 1 and b
    // under 2, both contained by the holder. A link found empty later was therefore cleared by the
    // call under test.
    void SetUp() override
    {
        map.insert(a, RaiseOnCollision);
        map.insert(b, RaiseOnCollision);
    }
};

TEST_F(IntMapRemoval, GenericRemoveDetachesTheElementWithoutDestroyingIt)
{
    observe::ScopedRecorder rec;
    view.genericRemove(a);
    EXPECT_EQ(Brackets::of(*rec, &map), kOneCommitted);
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{b});
    EXPECT_TRUE(a);
    EXPECT_EQ(a.impl()->basicContainer(), nullptr);
    EXPECT_FALSE(a.impl()->containmentFeature());
    // Down from two handles to one: the map has let go and only the fixture's a remains.
    EXPECT_EQ(handlesOn(a), 1);
}

// Four ways of not being filed: an empty handle, an invalid element, another element under a taken
// key, and one filed under 4 whose key now reads 5. The last one stays in the map, which is why
// three values remain: a, b and moved.
TEST_F(IntMapRemoval, GenericRemoveOfWhatIsNotFiledOpensNoBracket)
{
    Entry<int> dead = makeEntry<Entry<int>>(model, 3);
    dead.getImpl()->invalidate();
    Entry<int> sameKey = makeEntry<Entry<int>>(model, 1);
    Entry<int> moved = makeEntry<Entry<int>>(model, 4);
    map.insert(moved, RaiseOnCollision);
    rawKey(moved) = 5; // no longer under the key it was filed by

    observe::ScopedRecorder rec;
    view.genericRemove(ModelElement());
    view.genericRemove(dead);
    view.genericRemove(sameKey);
    view.genericRemove(moved);
    EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket);
    EXPECT_EQ(map.getAllValues().size(), 3u);
}

TEST_F(IntMapRemoval, GenericRemoveOfAProxyTouchesOnlyTheSideTable)
{
    Entry<int> proxy = makeProxy<Entry<int>>(model, u"later");
    // The proxy shares key 1 with a, so a removal that went by key alone would take out the wrong
    // element.
    rawKey(proxy) = 1;
    {
        // The inner block ends this recording before the insert below, which opens a bracket for
        // the side table.
        observe::ScopedRecorder rec;
        view.genericRemove(proxy);
        EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket) << "no side table yet";
    }
    map.insert(proxy, RaiseOnCollision);
    view.genericRemove(proxy);
    EXPECT_EQ(map.getAllValuesAndProxies(), (std::vector<ModelElement>{a, b}));
    EXPECT_EQ(map[1], a) << "the entry under the proxy's key stays";
}

TEST_F(IntMapRemoval, BothClearsLeaveTheSameState)
{
    for (auto clear : {&GenericCollectionInterface::genericClear, &GenericCollectionInterface::genericBasicClear}) {
        // Each kind of clear gets a holder and elements of its own, so the second pass does not
        // start from what the first one left.
        Holder<IntMap> owner = Holder<IntMap>::create(model);
        Entry<int> x = makeEntry<Entry<int>>(model, 1);
        Entry<int> y = makeEntry<Entry<int>>(model, 2);
        Entry<int> proxy = makeProxy<Entry<int>>(model, u"later");
        entries(owner).insert(x, RaiseOnCollision);
        entries(owner).insert(y, RaiseOnCollision);
        entries(owner).insert(proxy, RaiseOnCollision);

        observe::ScopedRecorder rec;
        (entries(owner).getGenericInterface()->*clear)();
        // One bracket covers the whole clear, two entries and a proxy together, not one for each
        // element.
        EXPECT_EQ(Brackets::of(*rec, &entries(owner)), kOneCommitted);
        EXPECT_TRUE(entries(owner).getAllValuesAndProxies().empty());
        EXPECT_EQ(x.impl()->basicContainer(), nullptr);
        EXPECT_EQ(y.impl()->basicContainer(), nullptr);
        EXPECT_EQ(handlesOn(proxy), 1) << "the cleared side table let go of the proxy";
    }
}

// Clearing differs from genericRemove here, which opens no bracket when it has nothing to take
// out. A listener may thus see a committed change that changed nothing.
TEST(ElementMapRemoval, ClearingAnEmptyMapIsStillAnnounced)
{
    auto map = makeCollection<IntMap>(nullptr, meta::Property());
    observe::ScopedRecorder rec;
    map->getGenericInterface()->genericClear();
    EXPECT_EQ(Brackets::of(*rec, map.get()), kOneCommitted);
}

TEST_F(IntMapRemoval, BasicRemoveTakesOutWithoutUpkeepAndIsAlwaysAnnounced)
{
    Entry<int> sameKey = makeEntry<Entry<int>>(model, 2);
    observe::ScopedRecorder rec;
    map.basicRemove(a);
    map.basicRemove(sameKey); // another element under b's key: b stays
    // Two calls give two committed brackets, although the second call met another element under
    // key 2 and removed nothing.
    EXPECT_EQ(Brackets::of(*rec, &map), (Brackets{2, 2, 0, 2}));
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{b});
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl()) << "the container link is the caller's business";
}

TEST_F(IntMapRemoval, BasicRemoveWithAnEmptyKeyFunctionRaisesAfterTheAnnouncement)
{
    // Without a key function the map cannot work out where a would be filed. The bracket is
    // already open when this comes up, so it ends abandoned instead of committed.
    IntMap keyless(ModelElement::CollectionPrivateTag{}, IntMap::KeyFunction(), nullptr, nullptr, nullptr);
    observe::ScopedRecorder rec;
    EXPECT_THROW(keyless.basicRemove(a), NoKeyFunctionError);
    EXPECT_EQ(Brackets::of(*rec, &keyless), (Brackets{1, 0, 1, 1}));
}

TEST_F(IntMapRemoval, AFailingDetachLeavesTheEntryInPlace)
{
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(view.genericRemove(a), observe::InjectedFault);
    EXPECT_EQ(Brackets::of(*rec, &map), (Brackets{1, 0, 1, 1}));
    // Were the entry gone while its link could not be cleared, a would name a holder whose map no
    // longer lists it.
    EXPECT_EQ(map[1], a);
}

} // namespace
