// Filing entries in an element map: insert under each collision rule, the raw adds the
// framework and proxy resolution use, and lookup by key.
#include "brackets.hpp"
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace maps_fixture;

namespace {

using IntMap = MapOf<int>;
using RealMap = MapOf<double>;
using UniquenessError = foundation::core::except::Exception<qf0::messages::UniquenessConstraint, std::exception, void>;
using InvalidValueError = foundation::core::except::Exception<qf0::messages::InvalidValue, std::exception, void>;

// The holder is created in the model and map refers to the collection inside the holder, so the
// members must stay in this order.
struct IntMapTest : ::testing::Test {
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    IntMap& map = entries(holder);
};

TEST_F(IntMapTest, InsertFilesTheElementUnderItsKeyAndMakesTheOwnerItsContainer)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 7);
    // Recording starts once the entry exists, so what is seen comes from the insert alone.
    observe::ScopedRecorder rec;
    map.insert(a, RaiseOnCollision);
    EXPECT_EQ(Brackets::of(*rec, &map), kOneCommitted);
    EXPECT_EQ(map[7], a);
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
    EXPECT_EQ(a.impl()->containmentFeature(), Meta::get().entries);
    // One handle is the local a, the other is kept by the map.
    EXPECT_EQ(handlesOn(a), 2);
}

TEST_F(IntMapTest, InsertIgnoresEmptyAndInvalidElements)
{
    Entry<int> dead = makeEntry<Entry<int>>(model, 1);
    dead.getImpl()->invalidate();
    observe::ScopedRecorder rec;
    map.insert(Entry<int>(), RaiseOnCollision);
    map.insert(dead, RaiseOnCollision);
    EXPECT_TRUE(map.empty());
    // This asks for more than an absent bracket on the map: ignored elements must cause no event
    // of any kind.
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(IntMapTest, InsertingTheFiledElementAgainChangesNothingUnderEveryRule)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 7);
    map.insert(a, RaiseOnCollision);
    // ReplaceExisting is the telling case: it would displace whatever holds key 7, but here the
    // holder is the offered element itself, so there is nothing to take out or put in.
    for (CollisionResolution rule : {RaiseOnCollision, KeepExisting, ReplaceExisting}) {
        observe::ScopedRecorder rec;
        map.insert(a, rule);
        EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket) << "rule " << rule;
        EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{a});
    }
}

TEST_F(IntMapTest, ATakenKeyIsSettledByTheCollisionRule)
{
    // One row for each collision rule: whether the insert raises, whether the offered element ends
    // up filed, and which brackets the map announces.
    struct Case {
        CollisionResolution rule;
        bool raises;
        bool newFiled;
        Brackets brackets;
    };
    // KeepExisting drops the offered element without an error, so a caller who needs to know must
    // look the key up afterwards. ReplaceExisting is the one rule that changes the map, and a
    // single bracket covers both the entry that leaves and the one that comes in.
    const Case cases[] = {
        {RaiseOnCollision, true, false, kNoBracket},
        {KeepExisting, false, false, kNoBracket},
        {ReplaceExisting, false, true, kOneCommitted},
    };
    for (const Case& c : cases) {
        // Each rule gets its own holder and its own pair of elements, so a replacement in one case
        // cannot affect another. The fixture's own map stays out of it.
        Holder<IntMap> owner = Holder<IntMap>::create(model);
        Entry<int> held = makeEntry<Entry<int>>(model, 3);
        Entry<int> offered = makeEntry<Entry<int>>(model, 3);
        entries(owner).insert(held, RaiseOnCollision);

        observe::ScopedRecorder rec;
        if (c.raises) {
            EXPECT_THROW(entries(owner).insert(offered, c.rule), UniquenessError);
        } else {
            entries(owner).insert(offered, c.rule);
        }
        EXPECT_EQ(Brackets::of(*rec, &entries(owner)), c.brackets) << "rule " << c.rule;
        // Sorting the pair into winner and loser lets the same checks serve all three rules: under
        // ReplaceExisting filed is offered and other is held, under the other two rules it is the
        // reverse.
        const Entry<int>& filed = c.newFiled ? offered : held;
        const Entry<int>& other = c.newFiled ? held : offered;
        EXPECT_EQ(entries(owner).getAllValues(), std::vector<ModelElement>{filed}) << "rule " << c.rule;
        EXPECT_EQ(filed.impl()->basicContainer(), owner.getImpl()) << "rule " << c.rule;
        EXPECT_EQ(other.impl()->basicContainer(), nullptr) << "rule " << c.rule;
        EXPECT_TRUE(other) << "a displaced element is detached, not destroyed";
        EXPECT_EQ(handlesOn(other), 1) << "the map keeps no reference on the element it does not hold";
    }
}

TEST_F(IntMapTest, UniquenessConstraintCarriesNoArguments)
{
    map.insert(makeEntry<Entry<int>>(model, 3), RaiseOnCollision);
    try {
        map.insert(makeEntry<Entry<int>>(model, 3), RaiseOnCollision);
        FAIL() << "a taken key must be refused";
    } catch (const UniquenessError& e) {
        EXPECT_EQ(e.GetID(), "qf0:messages:UniquenessConstraint");
    }
}

TEST_F(IntMapTest, AProxyWaitsInTheSideTableAndIsNotFoundByKey)
{
    Entry<int> proxy = makeProxy<Entry<int>>(model, u"somewhere");
    // With a key of its own the proxy would be found under 4 if it had gone into the tree, so the
    // empty lookup below means something.
    rawKey(proxy) = 4;
    observe::ScopedRecorder rec;
    map.insert(proxy, RaiseOnCollision);
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map[4]);
    EXPECT_EQ(map.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
    EXPECT_EQ(proxy.impl()->basicContainer(), nullptr) << "a proxy gets no upkeep";
    EXPECT_EQ(Brackets::of(*rec, &map), kOneCommitted) << "the side table's own bracket";
}

TEST_F(IntMapTest, AnElementOfAnotherModelIsRefusedBeforeAnythingChanges)
{
    Model other = Model::create();
    Entry<int> foreign = makeEntry<Entry<int>>(other, 1);
    observe::ScopedRecorder rec;
    // The kind of exception is left open; the checks that follow pin down that the map is still
    // empty and opened no bracket.
    EXPECT_ANY_THROW(map.insert(foreign, RaiseOnCollision));
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket);
}

TEST_F(IntMapTest, InsertingIntoAnotherHolderTakesTheEntryOutOfTheFirst)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    map.insert(a, RaiseOnCollision);
    Holder<IntMap> second = Holder<IntMap>::create(model);
    // Nothing is called on the first map: this insert alone has to take the entry out of it,
    // because an element has one container at a time.
    entries(second).insert(a, RaiseOnCollision);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(entries(second)[1], a);
    EXPECT_EQ(a.impl()->basicContainer(), second.getImpl());
    // Still two handles, the local one and that of the second map; a third would mean the first
    // map had kept its own.
    EXPECT_EQ(handlesOn(a), 2);
}

// A missing key yields an empty handle rather than an error, in an empty map as well as in a
// filled one, and reading announces nothing.
TEST_F(IntMapTest, OperatorIndexFindsFiledElementsOnly)
{
    EXPECT_FALSE(map[1]);
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    map.insert(a, RaiseOnCollision);
    observe::ScopedRecorder rec;
    EXPECT_EQ(map[1], a);
    EXPECT_FALSE(map[2]);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(IntMapTest, BasicAddFilesWithoutUpkeep)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    observe::ScopedRecorder rec;
    map.basicAdd(a);
    EXPECT_EQ(Brackets::of(*rec, &map), kOneCommitted);
    EXPECT_EQ(map[1], a);
    // Being filed and being contained are separate things: after a raw add the map finds a, yet a
    // names no container. Whoever calls basicAdd has to see to the link.
    EXPECT_EQ(a.impl()->basicContainer(), nullptr);
}

// A raw add of another valid element under a taken key used to leave the tree as it was and
// report success, so an entry re-filed by its key setter could end up contained by the owner
// but missing from its map. It is refused now, before anything changes.
TEST_F(IntMapTest, BasicAddUnderAKeyHeldByAnotherValidElementIsRefused)
{
    Entry<int> held = makeEntry<Entry<int>>(model, 1);
    Entry<int> offered = makeEntry<Entry<int>>(model, 1);
    map.insert(held, RaiseOnCollision);
    observe::ScopedRecorder rec;
    EXPECT_THROW(map.basicAdd(offered), UniquenessError);
    EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket);
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{held});
}

// This is where the raw add parts from insert: for an element already filed, insert opens no
// bracket, while basicAdd announces and commits one although the content stays the same.
TEST_F(IntMapTest, BasicAddOfTheFiledElementIsAnnouncedAndChangesNothing)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    map.insert(a, RaiseOnCollision);
    observe::ScopedRecorder rec;
    map.basicAdd(a);
    EXPECT_EQ(Brackets::of(*rec, &map), kOneCommitted);
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{a});
}

// An entry whose element is no longer valid holds its key for nobody: every add files the
// new element in its place rather than dropping it.
TEST_F(IntMapTest, AStaleEntryGivesWayToEveryAdd)
{
    using Add = void (*)(IntMap&, const Entry<int>&);
    // The lambdas give four different adds one signature. The last also checks the answer of
    // resolveAdd, for which a key held by a stale entry counts as free.
    const Add adds[] = {
        [](IntMap& m, const Entry<int>& e) { m.insert(e, RaiseOnCollision); },
        [](IntMap& m, const Entry<int>& e) { m.insert(e, KeepExisting); },
        [](IntMap& m, const Entry<int>& e) { m.basicAdd(e); },
        [](IntMap& m, const Entry<int>& e) { EXPECT_TRUE(m.resolveAdd(e)); },
    };
    for (Add add : adds) {
        // Each add needs a new map with a stale entry in it, since the add before has already
        // replaced its own.
        auto fresh = makeCollection<IntMap>(nullptr, meta::Property());
        Entry<int> stale = makeEntry<Entry<int>>(model, 5);
        fresh->basicAdd(stale);
        // The element is filed first and invalidated afterwards; this order is what leaves a stale
        // entry in the map.
        stale.getImpl()->invalidate();
        Entry<int> offered = makeEntry<Entry<int>>(model, 5);
        add(*fresh, offered);
        EXPECT_EQ(fresh->getAllValues(), std::vector<ModelElement>{offered});
        EXPECT_EQ(handlesOn(stale), 1) << "the map let go of the stale element";
    }
}

// The two raw adds report a taken key differently: basicAdd raises, resolveAdd returns false and
// leaves the entry as it is. A caller of resolveAdd must therefore check the answer, or b is lost
// without notice. Even the add that succeeds records no event and sets no container.
TEST_F(IntMapTest, ResolveAddAnswersWhetherTheKeyWasFreeAndAnnouncesNothing)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    Entry<int> b = makeEntry<Entry<int>>(model, 1);
    observe::ScopedRecorder rec;
    EXPECT_TRUE(map.resolveAdd(a));
    EXPECT_FALSE(map.resolveAdd(b));
    EXPECT_TRUE(rec->events.empty());
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{a});
    EXPECT_EQ(a.impl()->basicContainer(), nullptr);
}

TEST_F(IntMapTest, AFailingUpkeepAbandonsTheBracket)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // Makes the step that links the entry to its container throw, which happens after the map's
    // bracket has been opened.
    faults->arm("basicSetContainer", 1);
    EXPECT_THROW(map.insert(a, RaiseOnCollision), observe::InjectedFault);
    // The second and third numbers tell the outcome: nothing committed, one abandoned. A completed
    // change has these the other way round.
    EXPECT_EQ(Brackets::of(*rec, &map), (Brackets{1, 0, 1, 1}));
}

// The two zeros differ in their bits, but neither is less than the other, so the tree sees one
// key: filing -0.0 collides with 0.0, and looking up -0.0 finds the entry.
TEST(ElementMapKeys, ZeroAndNegativeZeroAreOneKey)
{
    Model model = Model::create();
    Holder<RealMap> holder = Holder<RealMap>::create(model);
    Entry<double> positive = makeEntry<Entry<double>>(model, 0.0);
    entries(holder).insert(positive, RaiseOnCollision);
    EXPECT_THROW(entries(holder).insert(makeEntry<Entry<double>>(model, -0.0), RaiseOnCollision), UniquenessError);
    EXPECT_EQ(entries(holder)[-0.0], positive);
}

// A NaN is neither less nor greater than any key, so it cannot be placed in the ordered
// tree; it is refused where it would be filed and finds nothing where it is looked up.
TEST(ElementMapKeys, ANaNKeyIsRefusedAndFindsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Model model = Model::create();
    Holder<RealMap> holder = Holder<RealMap>::create(model);
    RealMap& map = entries(holder);
    Entry<double> one = makeEntry<Entry<double>>(model, 1.0);
    // One ordinary entry has to be there first. Compared with 1.0, a NaN is not less in either
    // direction, which an ordered tree reads as equal, so an unchecked lookup would return this
    // entry.
    map.insert(one, RaiseOnCollision);
    Entry<double> notANumber = makeEntry<Entry<double>>(model, nan);

    observe::ScopedRecorder rec;
    // Each way in refuses in its own manner: insert and basicAdd raise InvalidValue, while
    // resolveAdd answers false just as it does for a taken key.
    EXPECT_THROW(map.insert(notANumber, RaiseOnCollision), InvalidValueError);
    EXPECT_THROW(map.basicAdd(notANumber), InvalidValueError);
    EXPECT_FALSE(map.resolveAdd(notANumber));
    EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket);
    EXPECT_EQ(notANumber.impl()->basicContainer(), nullptr);
    EXPECT_FALSE(map[nan]) << "a lookup with a NaN must not land on an arbitrary entry";
    // A question about a NaN key is answered with false and does not raise, unlike the adds.
    EXPECT_FALSE(map.getGenericInterface()->genericContains(notANumber));
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{one});
}

} // namespace
