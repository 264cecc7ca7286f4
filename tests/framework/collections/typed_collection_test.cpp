// The typed level over every container kind: collection type, emptiness, the announced
// clear and the bracketed copy, and the forwarding defaults of the collection base.
#include "bracket_counts.hpp"
#include "fixture_collections.hpp"
#include "incompatible_types.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

using namespace qf::zero;
using namespace collections_fixture;
using observe::EventKind;

namespace {

// Runs each typed case against a model of its own, since googletest builds a new fixture object
// for every test.
template <class C>
class EveryKind : public ::testing::Test {
protected:
    // The fixture is a dependent base in the typed cases, so they must write this->model; a bare
    // name would not be looked up there.
    Model model = Model::create();
};

using Kinds = ::testing::Types<SequenceCollection, SetCollection, MapCollection, MultimapCollection>;
// Every EveryKind case below is compiled once per kind in the list, so its body may use only what
// all four collections offer.
TYPED_TEST_SUITE(EveryKind, Kinds);

// The vector returned holds handles of its own, so while a listing is kept it adds one to
// handlesOn for each element in it; a temporary one is gone by the next statement.
template <class C>
std::vector<ModelElement> listing(const C& c)
{
    return c.getAllValues();
}

} // namespace

TYPED_TEST(EveryKind, ReportsTheDeclaredElementClassWithItsOwnReference)
{
    TypeParam collection;
    // Read after the collection is built, so that a reference taken during construction is not
    // mistaken for the one the returned type holds.
    const int before = Item::metaClass().getImpl()->getRefCount();
    {
        // The inner block ends this handle's life, which lets the count be checked at before + 1
        // and then back at before.
        meta::Type type = collection.getCollectionType();
        EXPECT_EQ(type.getImpl(), Item::metaClass().getImpl());
        EXPECT_EQ(Item::metaClass().getImpl()->getRefCount(), before + 1);
    }
    EXPECT_EQ(Item::metaClass().getImpl()->getRefCount(), before);

    collection.basicAdd(makeItem<SpecialItem>(this->model, 1));
    collection.basicAdd(makeItem<SpecialItem>(this->model, 2));
    EXPECT_EQ(collection.getCollectionType().getImpl(), Item::metaClass().getImpl())
        << "the declared class, not the class of the elements held";
}

TYPED_TEST(EveryKind, ClearAnnouncesWithoutABracketAndReleasesEveryHandle)
{
    TypeParam collection;
    Item a = makeItem(this->model, 1);
    Item b = makeItem(this->model, 2);
    collection.basicAdd(a);
    collection.basicAdd(b);
    // One handle is the local variable and the other the collection's, so a count of 1 after the
    // clear shows that the collection let go.
    ASSERT_EQ(handlesOn(a), 2);

    // Recording starts after the adds, so the counts below belong to the clear alone.
    observe::ScopedRecorder rec;
    collection.basicClear();
    EXPECT_TRUE(collection.empty());
    EXPECT_EQ(handlesOn(a), 1);
    EXPECT_EQ(handlesOn(b), 1);
    EXPECT_EQ(bracketsOf(rec, collection.subject()), kAnnouncedOnly);

    rec->clear();
    collection.basicClear();
    EXPECT_EQ(bracketsOf(rec, collection.subject()), kAnnouncedOnly) << "announced even when already empty";
}

TYPED_TEST(EveryKind, ClearThatCannotAnnounceChangesNothing)
{
    TypeParam collection;
    collection.basicAdd(makeItem(this->model, 1));
    observe::ScopedFaultPlan faults;
    // Makes the announcement throw. The element is still held afterwards, which is only possible
    // if the clear announces before it removes anything.
    faults->arm("modifying", 1);
    EXPECT_THROW(collection.basicClear(), observe::InjectedFault);
    EXPECT_FALSE(collection.empty());
}

TYPED_TEST(EveryKind, CopyReplacesTheValuesInOneCommittedBracket)
{
    TypeParam source;
    TypeParam destination;
    Item kept = makeItem(this->model, 1);
    // Key 7 occurs nowhere in the source, so even the keyed kinds cannot pass by merging the old
    // value with the new ones.
    Item dropped = makeItem(this->model, 7);
    source.basicAdd(kept);
    source.basicAdd(makeItem(this->model, 3));
    destination.basicAdd(dropped);

    observe::ScopedRecorder rec;
    destination.basicCopyValues(source);
    EXPECT_EQ(bracketsOf(rec, destination.subject()), kOneChange);
    // The list takes in events of any subject, so one recorded for the source would raise the
    // total above three.
    EXPECT_EQ(rec->events.size(), 3u) << "the source is only read";

    EXPECT_EQ(listing(destination), listing(source));
    // The three are the local variable, the source and the destination; the listings compared just
    // above were temporaries and have already released theirs.
    EXPECT_EQ(handlesOn(kept), 3) << "shallow: one more handle on each copied element";
    EXPECT_EQ(handlesOn(dropped), 1) << "the old value was released";
}

TYPED_TEST(EveryKind, CopyOntoItselfKeepsTheValues)
{
    TypeParam collection;
    Item a = makeItem(this->model, 1);
    collection.basicAdd(a);
    collection.basicAdd(makeItem(this->model, 2));
    // Taken before the copy as an independent vector. Source and destination are one object here,
    // so a copy that emptied its destination before reading the source would lose both elements.
    const std::vector<ModelElement> before = listing(collection);

    observe::ScopedRecorder rec;
    collection.basicCopyValues(collection);
    EXPECT_EQ(listing(collection), before);
    EXPECT_EQ(handlesOn(a), 3) << "ours, the collection's and the listing's";
    EXPECT_EQ(rec->count(EventKind::BracketCommitted, collection.subject()), 1u);
}

TYPED_TEST(EveryKind, CopyFromACollectionOfAnotherClassIsRefusedBeforeAnythingChanges)
{
    TypeParam destination;
    destination.basicAdd(makeItem(this->model, 1));
    // Holds a different element class and has neither owner nor property, so the class is what the
    // copy has to refuse it by.
    OtherSetCollection other(nullptr, meta::Property());

    observe::ScopedRecorder rec;
    // The first argument names the class of the source, the second that of the destination.
    EXPECT_EQ(refusalArguments([&] { destination.basicCopyValues(other); }),
              (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.Stranger"), std::u16string(u"FrameworkFixtures.IntEntry")}))
        << "a source of another class is never read as this one";
    // Not even a bracket is opened: the class check comes first, unlike a failing announcement,
    // which leaves an abandoned bracket in the record.
    EXPECT_EQ(rec->events.size(), 0u);
    EXPECT_EQ(listing(destination).size(), 1u);
}

TYPED_TEST(EveryKind, CopyThatCannotAnnounceLeavesTheValuesAndAbandonsItsBracket)
{
    TypeParam source;
    TypeParam destination;
    source.basicAdd(makeItem(this->model, 1));
    Item held = makeItem(this->model, 2);
    destination.basicAdd(held);

    observe::ScopedRecorder rec;
    observe::ScopedFaultPlan faults;
    // The bracket is already open when the announcement throws, so the copy has to close it on the
    // way out. The old value must survive too, which means that it may be replaced only after the
    // announcement.
    faults->arm("modifying", 1);
    EXPECT_THROW(destination.basicCopyValues(source), observe::InjectedFault);
    EXPECT_EQ(listing(destination), std::vector<ModelElement>{held});
    EXPECT_EQ(rec->count(EventKind::BracketAbandoned, destination.subject()), 1u);
    // A count left above zero would make the collection look as if a change were still under way.
    EXPECT_EQ(destination.getOpenBrackets(), 0);
}

TYPED_TEST(EveryKind, CopyContentsIsTheBasicCopy)
{
    TypeParam source;
    TypeParam destination;
    source.basicAdd(makeItem(this->model, 4));
    destination.basicAdd(makeItem(this->model, 5));

    observe::ScopedRecorder rec;
    destination.copyContents(source);
    EXPECT_EQ(listing(destination), listing(source));
    EXPECT_EQ(rec->count(EventKind::BracketCommitted, destination.subject()), 1u);
}

TYPED_TEST(EveryKind, DetachedCopiesNotifyNoOwnerButKeepTheBracket)
{
    // Declared before the collections, so that it outlives the live one, which is given a plain
    // pointer to it.
    Item owner = makeItem(this->model);
    TypeParam live(owner.getImpl(), Meta::get().items);
    // Same property as the live collection but no owner, so the missing owner alone accounts for
    // the missing notice.
    TypeParam detached(nullptr, Meta::get().items);
    live.basicAdd(makeItem(this->model, 1));

    observe::ScopedRecorder rec;
    detached.basicCopyValues(live);
    EXPECT_EQ(rec->count(EventKind::NotifyModifying), 0u);
    EXPECT_EQ(rec->count(EventKind::BracketCommitted, detached.subject()), 1u);
    EXPECT_EQ(listing(detached), listing(live));
    EXPECT_EQ(detached.getOwner(), nullptr);

    rec->clear();
    // Only this copy needs a transaction around it, because it changes a collection that has an
    // owner; the detached copy above ran without one.
    Transaction t = this->model.getImpl()->beginTransaction(false);
    live.basicCopyValues(detached);
    t.commit();
    auto notices = rec->of(EventKind::NotifyModifying);
    ASSERT_EQ(notices.size(), 1u) << "a live collection tells its owner";
    EXPECT_EQ(notices[0].subject, owner.getImpl());
    EXPECT_EQ(notices[0].index, 1u);
}

TYPED_TEST(EveryKind, ForwardsTheGenericMembersToItsView)
{
    TypeParam collection;
    Item a = makeItem(this->model, 1);
    Item b = makeItem(this->model, 2);

    collection.genericAdd(a);
    // b was never added. That does not matter, as the view only records what it is asked to do.
    collection.genericRemove(b);
    RecordingView& view = collection.view();
    EXPECT_EQ(collection.getGenericInterface(), &view);
    EXPECT_EQ(view.collection, &collection);
    EXPECT_EQ(view.added, std::vector<ModelElement>{a});
    EXPECT_EQ(view.removed, std::vector<ModelElement>{b});
    EXPECT_TRUE(collection.empty()) << "the view decides; the defaults change nothing themselves";
}

// --- vector-backed ---

TEST(SequenceKind, ClearKeepsTheVectorsCapacity)
{
    Model model = Model::create();
    SequenceCollection collection;
    for (int i = 0; i < 5; ++i) {
        collection.basicAdd(makeItem(model, i));
    }
    // Measured rather than assumed, because how far a vector grows over five adds is up to the
    // standard library.
    const std::size_t capacity = collection.values().capacity();
    collection.basicClear();
    EXPECT_EQ(collection.values().size(), 0u);
    EXPECT_EQ(collection.values().capacity(), capacity);
}

TEST(SequenceKind, CopyReproducesOrderDuplicatesAndProxiesAtTheSourcesExactSize)
{
    Model model = Model::create();
    Item a = makeItem(model, 1);
    Item b = makeItem(model, 2);
    Item proxy = itemProxy(model, u"elsewhere");
    SequenceCollection source;
    // The order is not that of the keys, b comes twice and one entry is a proxy, so a copy that
    // sorted, dropped duplicates or skipped proxies would show.
    for (const Item& item : {b, a, proxy, b}) {
        source.basicAdd(item);
    }
    SequenceCollection destination;
    // Nine elements need a capacity of at least 9, so the 4 expected below cannot come from
    // reusing the old storage.
    for (int i = 0; i < 9; ++i) {
        destination.basicAdd(makeItem(model, i));
    }

    destination.basicCopyValues(source);
    EXPECT_EQ(destination.values(), (Vector{b, a, proxy, b}));
    EXPECT_EQ(destination.values().capacity(), 4u) << "the old storage is freed, the new one made at the source's size";
    EXPECT_EQ(handlesOn(b), 5) << "ours, two in the source, two in the copy";
    EXPECT_EQ(handlesOn(proxy), 3);
}

TEST(SequenceKind, CopyFromAnEmptySourceLeavesNoStorage)
{
    Model model = Model::create();
    SequenceCollection source;
    SequenceCollection destination;
    destination.basicAdd(makeItem(model, 1));
    destination.basicCopyValues(source);
    EXPECT_TRUE(destination.empty());
    // A copy differs here from a clear, which keeps the capacity: the old storage goes even when
    // there is nothing to put in its place.
    EXPECT_EQ(destination.values().capacity(), 0u);
}

TEST(SequenceKind, AProxyCountsAsAValueAndTheDefaultRawAddKeepsItInPlace)
{
    Model model = Model::create();
    SequenceCollection collection;
    Item member = makeItem(model, 1);
    Item proxy = itemProxy(model, u"target");
    collection.basicAddWithProxy(member);
    collection.basicAddWithProxy(proxy);

    EXPECT_FALSE(collection.empty());
    EXPECT_EQ(collection.values(), (Vector{member, proxy}));
    EXPECT_EQ(collection.getAllValuesAndProxies(), collection.getAllValues())
        << "without an override the listing of values and proxies is the value listing";
}

// --- hash-set-backed ---

TEST(SetKind, ClearKeepsTheBucketsAndCopyTakesTheSourcesLayoutAndOrder)
{
    Model model = Model::create();
    SetCollection source;
    // At a load factor of at most 1, forty elements need at least 40 buckets, well apart from the
    // destination's count with its single element; otherwise the comparison with smallBuckets
    // would prove nothing.
    for (int i = 0; i < 40; ++i) {
        source.basicAdd(makeItem(model, i));
    }
    SetCollection destination;
    destination.basicAdd(makeItem(model, 99));
    const std::size_t smallBuckets = destination.values().bucket_count();

    destination.basicCopyValues(source);
    // Iteration order in a hash set depends on the bucket layout and the insertion history, so
    // equal listings ask for more than equal members.
    EXPECT_EQ(destination.getAllValues(), source.getAllValues()) << "same iteration order";
    EXPECT_EQ(destination.values().bucket_count(), source.values().bucket_count());
    EXPECT_NE(destination.values().bucket_count(), smallBuckets);
    EXPECT_FLOAT_EQ(destination.values().max_load_factor(), 1.0f);

    const std::size_t buckets = destination.values().bucket_count();
    destination.basicClear();
    EXPECT_EQ(destination.values().bucket_count(), buckets);
}

TEST(SetKind, ANewSetHasOneBucket)
{
    SetCollection collection;
    // The C++ standard does not fix the bucket count of a new unordered container, so this number
    // may differ under another standard library.
    EXPECT_EQ(collection.values().bucket_count(), 1u);
    EXPECT_FLOAT_EQ(collection.values().max_load_factor(), 1.0f);
}

// --- map-backed ---

TEST(MapKind, CopyKeepsTheStoredKeysEvenWhereTheElementsKeyHasMoved)
{
    Model model = Model::create();
    Item moved = makeItem(model, 5);
    MapCollection source;
    source.basicAdd(moved);
    source.basicAdd(makeItem(model, -2));
    // Changes the key behind the collection's back: the source still files the element under 5
    // while the element itself now says 50. A copy that asked each element for its key again would
    // file it under 50.
    rawKey(moved) = 50;

    MapCollection destination;
    destination.basicCopyValues(source);
    ASSERT_EQ(destination.values().size(), 2u);
    // Keys are kept in ascending order, so -2 comes before 5 although it was added second.
    EXPECT_EQ(destination.values().begin()->first, -2);
    EXPECT_EQ(destination.values().at(5), moved);
    EXPECT_EQ(destination.values().count(50), 0u);
}

TEST(MultimapKind, CopyKeepsEqualKeysInTheirOrder)
{
    Model model = Model::create();
    Item first = makeItem(model, 3);
    Item second = makeItem(model, 3);
    Item low = makeItem(model, 1);
    MultimapCollection source;
    // The two elements with key 3 go in ahead of key 1. The listing must put low first by key and
    // then keep first before second, which a copy inserting each equal key at the front of its
    // range would reverse.
    for (const Item& item : {first, second, low}) {
        source.basicAdd(item);
    }
    MultimapCollection destination;
    destination.basicCopyValues(source);
    EXPECT_EQ(destination.getAllValues(), (std::vector<ModelElement>{low, first, second}));
}
