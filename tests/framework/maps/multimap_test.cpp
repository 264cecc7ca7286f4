// The keyed child collection whose entries may share a key: filing order among equal keys,
// lookup of every element under a key, removal of one entry among several, and key changes.
#include "brackets.hpp"
#include "fixture.hpp"

#include "framework/primitives/item_value.hpp"
#include "framework/values/exception.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace maps_fixture;

namespace {

using CastError = foundation::core::except::Exception<qf0::messages::CannotCastIncompatibleTypes, std::exception, void>;
using IncompatibleError = foundation::core::except::Exception<qf0::messages::CannotAddIncompatibleTypes, std::exception, void>;
using Elements = std::vector<ModelElement>;

// The Value is typed as an integer because lookups check the type of the key they get, not just
// its number.
Value intKey(int key) { return internal::makeItemValue<int>(meta::internal::getIntegerType(), key); }

std::vector<int> keysOf(const std::vector<Value>& values)
{
    std::vector<int> keys;
    for (const Value& v : values) {
        keys.push_back(internal::readItem<int>(v));
    }
    return keys;
}

// The entries a and c share key 5 while b has key 3, so one fill shows both the order between keys
// and the order within a key. Each test gets a new fixture and so starts with an empty multimap.
struct MultimapTest : ::testing::Test {
    Model model = Model::create();
    Holder<IntMultimap> holder = Holder<IntMultimap>::create(model);
    IntMultimap& multimap = entries(holder);
    using View = IntMultimap::MyGenericInterface;
    // The cast is unchecked: it relies on the multimap handing out its own MyGenericInterface.
    View& view = *static_cast<View*>(multimap.getGenericInterface());
    Entry<int> a = makeEntry<Entry<int>>(model, 5);
    Entry<int> b = makeEntry<Entry<int>>(model, 3);
    Entry<int> c = makeEntry<Entry<int>>(model, 5);

    // Files the keys as 5, 3, 5. Since that is not key order, b coming out first shows that the
    // multimap sorts by key.
    void fill()
    {
        for (const Entry<int>& e : {a, b, c}) {
            multimap.insert(e);
        }
    }
};

TEST_F(MultimapTest, EqualKeysStandInFilingOrder)
{
    fill();
    EXPECT_EQ(multimap.getAllValues(), (Elements{b, a, c}));
    EXPECT_EQ(view.genericGet(intKey(5)), (Elements{a, c}));
    // Keys are listed once each, so three entries give the two keys 3 and 5, while genericSize
    // counts the entries.
    EXPECT_EQ(keysOf(multimap.getAllKeys()), (std::vector<int>{3, 5}));
    EXPECT_EQ(keysOf(view.genericKeys()), (std::vector<int>{3, 5}));
    EXPECT_EQ(view.genericSize(), 3u);
    for (const Entry<int>& e : {a, b, c}) {
        EXPECT_EQ(e.impl()->basicContainer(), holder.getImpl());
    }
}

TEST_F(MultimapTest, InsertingAFiledElementAgainChangesNothing)
{
    fill();
    // The recorder starts after fill, so any bracket it sees comes from one of the two repeated
    // adds, the typed or the generic one.
    observe::ScopedRecorder rec;
    multimap.insert(a);
    view.genericAdd(a);
    EXPECT_EQ(Brackets::of(*rec, &multimap), kNoBracket);
    EXPECT_EQ(view.genericSize(), 3u);
}

TEST_F(MultimapTest, EveryWayOfFilingPutsTheNewEntryLast)
{
    // Three different ways of filing are mixed under key 5. Each must append behind the equal keys
    // already there, or the order would depend on which way an entry came in.
    multimap.insert(a);
    multimap.basicAdd(c);
    Entry<int> d = makeEntry<Entry<int>>(model, 5);
    EXPECT_TRUE(multimap.resolveAdd(d));
    EXPECT_EQ(view.genericGet(intKey(5)), (Elements{a, c, d}));
}

// Only insert links the element to the owner; the raw adds file it and resolveAdd files it
// without a bracket. A raw removal is announced even when it finds nothing.
TEST_F(MultimapTest, EachChangeBracketsAndLinksAsItsKindSays)
{
    // One row per kind of change: what to call, the brackets it should leave, and whether the
    // element is then filed and linked to the owner. The lambdas capture nothing, so they fit a
    // plain function pointer.
    struct Case {
        const char* change;
        void (*apply)(IntMultimap&, const Entry<int>&);
        Brackets brackets;
        bool filed;
        bool linked;
    };
    const Case cases[] = {
        {"insert", [](IntMultimap& m, const Entry<int>& e) { m.insert(e); }, kOneCommitted, true, true},
        {"basicAdd", [](IntMultimap& m, const Entry<int>& e) { m.basicAdd(e); }, kOneCommitted, true, false},
        {"resolveAdd", [](IntMultimap& m, const Entry<int>& e) { EXPECT_TRUE(m.resolveAdd(e)); }, kNoBracket, true,
         false},
        {"basicRemove", [](IntMultimap& m, const Entry<int>& e) { m.basicRemove(e); }, kOneCommitted, false, false},
    };
    for (const Case& k : cases) {
        // Each row gets a new owner that already holds an entry with key 5. The offered element
        // thus meets an equal key, and basicRemove meets an entry that it must not take by
        // mistake.
        Holder<IntMultimap> owner = Holder<IntMultimap>::create(model);
        entries(owner).insert(makeEntry<Entry<int>>(model, 5));
        Entry<int> offered = makeEntry<Entry<int>>(model, 5);
        observe::ScopedRecorder rec;
        k.apply(entries(owner), offered);
        EXPECT_EQ(Brackets::of(*rec, &entries(owner)), k.brackets) << k.change;
        auto& ownerView = *static_cast<View*>(entries(owner).getGenericInterface());
        EXPECT_EQ(ownerView.genericContains(offered), k.filed) << k.change;
        // The resident entry counts as 1, so a filed offer makes 2. For basicRemove the size stays
        // 1, which shows that the resident was not removed for its equal key.
        EXPECT_EQ(ownerView.genericSize(), k.filed ? 2u : 1u) << k.change;
        EXPECT_EQ(offered.impl()->basicContainer(), k.linked ? owner.getImpl() : nullptr) << k.change;
    }
}

TEST_F(MultimapTest, GenericRemoveTakesOutOnlyThatEntry)
{
    fill();
    observe::ScopedRecorder rec;
    // The entry c stands second under key 5, so a removal that went by key alone would take a
    // instead.
    view.genericRemove(c);
    EXPECT_EQ(Brackets::of(*rec, &multimap), kOneCommitted);
    EXPECT_EQ(view.genericGet(intKey(5)), Elements{a});
    // The generic removal also cuts the link to the owner, which basicRemove leaves in place.
    EXPECT_EQ(c.impl()->basicContainer(), nullptr);

    // Emptied so that the second removal is counted from zero. Its element has key 5 like a, but
    // was never filed, so nothing may change.
    rec->clear();
    view.genericRemove(makeEntry<Entry<int>>(model, 5));
    EXPECT_EQ(Brackets::of(*rec, &multimap), kNoBracket) << "an element that is not filed";
}

TEST_F(MultimapTest, BasicRemoveLeavesTheOthersAndTheContainerLink)
{
    fill();
    multimap.basicRemove(a);
    EXPECT_EQ(view.genericGet(intKey(5)), Elements{c});
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
}

TEST_F(MultimapTest, AKeySetterMovesTheEntryToTheEndOfItsNewKey)
{
    fill();
    // The key goes from 5 to 3 while the entry is filed, so it has to be filed anew: it leaves {a,
    // c} and lands behind b. The container link stays, because this is a move and not a removal.
    a.impl()->setKey(3);
    EXPECT_EQ(view.genericGet(intKey(3)), (Elements{b, a}));
    EXPECT_EQ(view.genericGet(intKey(5)), Elements{c});
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
}

TEST_F(MultimapTest, LookupsOfAbsentKeysAndOfOtherTypes)
{
    fill();
    // An absent key of the right type is an ordinary miss and gives an empty list.
    EXPECT_TRUE(view.genericGet(intKey(4)).empty());
    // The number equals a key that is filed, but the Value is a Real. It is refused for its type
    // rather than converted to 5.
    Value real = internal::makeItemValue<double>(meta::internal::getRealType(), 5.0);
    EXPECT_THROW(view.genericGet(real), CastError);
}

TEST_F(MultimapTest, TheViewIsAMultimapView)
{
    EXPECT_TRUE(view.isMultimapInterface());
    EXPECT_FALSE(view.isMapInterface());
    EXPECT_FALSE(view.isSequenceInterface());
    EXPECT_TRUE(view.genericKeys().empty());
    EXPECT_EQ(view.getQualifierType(), Meta::get().keyType);
    // The qualifier's type is the key property's, not the type of the keys themselves.
    auto textKeyed = makeCollection<IntMultimap>(nullptr, Meta::get().nameEntries);
    // Both multimaps have int keys, yet this one reports the type of the name property's key.
    EXPECT_EQ(static_cast<View*>(textKeyed->getGenericInterface())->getQualifierType(), Meta::get().nameKeyType);
    // Without a property there is no key property to ask, and the qualifier type falls back to the
    // integer type.
    auto bare = makeCollection<IntMultimap>(nullptr, meta::Property());
    EXPECT_EQ(static_cast<View*>(bare->getGenericInterface())->getQualifierType(), meta::internal::getIntegerType());
}

TEST_F(MultimapTest, GenericAddAndContainsTestTheClass)
{
    // An element of another class is an error when added or removed, but only a plain no when
    // asked about.
    Stranger stranger = Stranger::create(model);
    EXPECT_THROW(view.genericAdd(stranger), IncompatibleError);
    EXPECT_THROW(view.genericRemove(stranger), IncompatibleError);
    EXPECT_FALSE(view.genericContains(stranger));
    view.genericAdd(a);
    EXPECT_TRUE(view.genericContains(a));
    // The entry c has the same key as a, so the answer must go by the element and not by its key.
    EXPECT_FALSE(view.genericContains(c));
}

TEST_F(MultimapTest, GenericClearEmptiesEntriesAndProxies)
{
    fill();
    Entry<int> proxy = makeProxy<Entry<int>>(model, u"later");
    multimap.insert(proxy);
    observe::ScopedRecorder rec;
    view.genericClear();
    // One bracket covers both the three filed entries and the proxy in the side table.
    EXPECT_EQ(Brackets::of(*rec, &multimap), kOneCommitted);
    EXPECT_TRUE(multimap.getAllValuesAndProxies().empty());
    for (const Entry<int>& e : {a, b, c}) {
        EXPECT_EQ(e.impl()->basicContainer(), nullptr);
    }
}

} // namespace
