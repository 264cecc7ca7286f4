// Listing members and proxies in two blocks, and copies that carry the side table with the
// container, so old values restore the proxies as they were.
#include "bracket_counts.hpp"
#include "fixture_collections.hpp"
#include "snapshot_owner.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qf::zero;
using namespace collections_fixture;
using observe::EventKind;

namespace {

// Each test runs once for every kind in ProxyKinds and gets a fresh model, so reference counts and
// proxies do not carry over between tests.
template <class C>
class ListingAndCopy : public ::testing::Test {
protected:
    Model model = Model::create();
};

using ProxyKinds = ::testing::Types<SetCollection, MapCollection, MultimapCollection>;
TYPED_TEST_SUITE(ListingAndCopy, ProxyKinds);

// Cuts the proxies out of the full listing by skipping as many entries as there are members. It is
// correct only while the listing puts all members before the first proxy, which the first test
// below checks.
template <class C>
std::vector<ModelElement> proxiesOf(const C& c)
{
    std::vector<ModelElement> all = c.getAllValuesAndProxies();
    return std::vector<ModelElement>(all.begin() + static_cast<std::ptrdiff_t>(c.getAllValues().size()), all.end());
}

} // namespace

TYPED_TEST(ListingAndCopy, ListsTheMembersFirstThenTheProxiesInTableOrder)
{
    TypeParam collection;
    Item greater = makeItem(this->model, 9);
    Item smaller = makeItem(this->model, -1);
    Item proxy = itemProxy(this->model, u"target");
    // The proxy is added between the two members, so a listing in order of insertion would put it
    // second and fail.
    collection.basicAddWithProxy(greater);
    collection.basicAddWithProxy(proxy);
    collection.basicAddWithProxy(smaller);

    const std::vector<ModelElement> listed = collection.getAllValuesAndProxies();
    ASSERT_EQ(listed.size(), 3u);
    // The order of the members depends on the kind of collection, so the first block is compared
    // with getAllValues() and not with a fixed sequence.
    EXPECT_EQ(std::vector<ModelElement>(listed.begin(), listed.begin() + 2), collection.getAllValues());
    EXPECT_EQ(listed[2], proxy);
    EXPECT_EQ(collection.getAllValuesAndProxies(), listed) << "an unchanged collection lists the same way twice";
}

TEST(MapListing, MembersComeInKeyOrderBeforeTheProxy)
{
    Model model = Model::create();
    MapCollection map;
    Item greater = makeItem(model, 20);
    Item smaller = makeItem(model, 10);
    Item proxy = itemProxy(model, u"target");
    // Key 20 goes in before key 10, so the expected order of smaller, then greater, can come only
    // from the keys and not from the insertions.
    map.basicAddWithProxy(greater);
    map.basicAddWithProxy(smaller);
    map.basicAddWithProxy(proxy);
    EXPECT_EQ(map.getAllValuesAndProxies(), (std::vector<ModelElement>{smaller, greater, proxy}));
}

TYPED_TEST(ListingAndCopy, WithoutATableOrWithAnEmptiedOneTheListingIsTheValueListing)
{
    TypeParam collection;
    collection.basicAdd(makeItem(this->model, 1));
    collection.basicAdd(makeItem(this->model, 2));
    // At this point only members were added and no proxy has been filed, which is the case without
    // a table.
    EXPECT_EQ(collection.getAllValuesAndProxies(), collection.getAllValues());

    Item proxy = itemProxy(this->model, u"target");
    collection.addProxy(proxy);
    collection.removeProxy(proxy);
    // Removing the last proxy leaves the table allocated but empty. The assertion makes sure that
    // the second comparison really runs against an emptied table and does not repeat the first
    // case.
    ASSERT_NE(collection.table(), nullptr);
    EXPECT_EQ(collection.getAllValuesAndProxies(), collection.getAllValues());
}

TYPED_TEST(ListingAndCopy, ACollectionOfProxiesOnlyIsEmptyAndListsItsProxies)
{
    TypeParam collection;
    Item a = itemProxy(this->model, u"a");
    Item b = itemProxy(this->model, u"b");
    collection.addProxy(a);
    collection.addProxy(b);
    // Emptiness is decided by the members alone: two waiting proxies do not make the collection
    // non-empty. Code that wants to know whether anything is there must look at the proxies too.
    EXPECT_TRUE(collection.empty());
    EXPECT_TRUE(collection.getAllValues().empty());

    // The table is a hash table, so its order need not be a, b. The expected sequence is read by
    // walking the table itself.
    std::vector<ModelElement> inTableOrder;
    for (const auto& entry : *collection.table()) {
        inTableOrder.push_back(entry.second);
    }
    EXPECT_EQ(collection.getAllValuesAndProxies(), inTableOrder);
}

TYPED_TEST(ListingAndCopy, TheListingHoldsItsOwnReferences)
{
    Item member = makeItem(this->model, 1);
    Item proxy = itemProxy(this->model, u"target");
    std::vector<ModelElement> listed;
    {
        TypeParam collection;
        collection.basicAddWithProxy(member);
        collection.basicAddWithProxy(proxy);
        listed = collection.getAllValuesAndProxies();
        // The three handles are the local variable, the collection and the listing. Destroying the
        // collection takes the count to 2, and clearing the listing takes it to 1, so neither of
        // them borrows from the other.
        EXPECT_EQ(handlesOn(member), 3);
        EXPECT_EQ(handlesOn(proxy), 3);
    }
    EXPECT_EQ(handlesOn(member), 2);
    EXPECT_EQ(handlesOn(proxy), 2);
    listed.clear();
    EXPECT_EQ(handlesOn(member), 1);
    EXPECT_EQ(handlesOn(proxy), 1);
}

TYPED_TEST(ListingAndCopy, CopyingASourceWithoutATableDropsTheDestinationsProxies)
{
    TypeParam source;
    Item member = makeItem(this->model, 1);
    source.basicAdd(member);
    TypeParam destination;
    Item proxy = itemProxy(this->model, u"target");
    destination.addProxy(proxy);

    // The recorder opens only after both collections are filled, so that the brackets counted
    // below belong to the copy alone.
    observe::ScopedRecorder rec;
    destination.basicCopyValues(source);
    // The destination takes over the absence of a table as well: its own table is gone, not just
    // emptied, and with it the handle on the proxy, which leaves the local variable as the only
    // holder.
    EXPECT_EQ(destination.table(), nullptr);
    EXPECT_EQ(destination.getAllValuesAndProxies(), std::vector<ModelElement>{member});
    EXPECT_EQ(handlesOn(proxy), 1);
    EXPECT_EQ(bracketsOf(rec, destination.subject()), kOneChange) << "the table change has no bracket of its own";
}

TYPED_TEST(ListingAndCopy, ACopyThatCannotAnnounceLeavesTheProxiesAsTheyWere)
{
    TypeParam source;
    source.addProxy(itemProxy(this->model, u"copied"));
    TypeParam destination;
    Item proxy = itemProxy(this->model, u"target");
    destination.addProxy(proxy);
    // The address is kept because equal contents would not show whether the table had been swapped
    // for another one.
    const auto* table = destination.table();

    observe::ScopedFaultPlan faults;
    // The fault strikes while the copy announces its change, before it has altered anything. The
    // source has a proxy of its own, so a table replaced too early would show in the listing.
    faults->arm("modifying", 1);
    EXPECT_THROW(destination.basicCopyValues(source), observe::InjectedFault);
    EXPECT_EQ(destination.table(), table) << "the table is replaced only once the container's copy is committed";
    EXPECT_EQ(destination.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
}

TYPED_TEST(ListingAndCopy, CopyingAnEmptyTableGivesAnEmptyTable)
{
    TypeParam source;
    Item proxy = itemProxy(this->model, u"target");
    source.addProxy(proxy);
    source.removeProxy(proxy);
    TypeParam destination;
    destination.basicCopyValues(source);
    // A table that is empty and a table that is absent are two states, and a copy preserves which
    // of them the source was in.
    ASSERT_NE(destination.table(), nullptr);
    EXPECT_TRUE(destination.table()->empty());
}

TYPED_TEST(ListingAndCopy, CopiedTablesAreIndependentAndKeepEveryKeyAsItWas)
{
    Item owner = makeItem(this->model);
    TypeParam source(owner.getImpl(), Meta::get().items);
    Item local = itemProxy(this->model, u"here");
    // This proxy and the next differ only in the model part, so their keys share a hash code and
    // must still be copied as two entries.
    Item foreign = itemProxy(this->model, u"there", std::u16string(u"peer"));
    Item emptyModel = itemProxy(this->model, u"there", std::u16string());
    for (const Item& proxy : {local, foreign, emptyModel}) {
        source.addProxy(proxy);
    }

    // The destination's property forbids proxies into other models: a copy still brings them.
    TypeParam destination(owner.getImpl(), Meta::get().localItems);
    destination.basicCopyValues(source);
    ASSERT_NE(destination.table(), source.table());
    // Equal contents alone do not fix the order of a hash table. The bucket count is compared as
    // well, since walking the copy in the source's order depends on the layout.
    EXPECT_EQ(*destination.table(), *source.table());
    EXPECT_EQ(destination.table()->bucket_count(), source.table()->bucket_count());
    EXPECT_EQ(proxiesOf(destination), proxiesOf(source)) << "the copy lists its proxies in the source's order";
    // The count is the local variable plus one handle in each table: the copy shares the proxy
    // elements and does not create new ones. The handles in the loop's list are gone by now.
    EXPECT_EQ(handlesOn(foreign), 3);

    // Removing from the copy takes it from three entries to two while the source keeps three,
    // which shows that the tables share elements but not storage.
    destination.removeProxy(foreign);
    EXPECT_EQ(destination.table()->size(), 2u);
    EXPECT_EQ(source.table()->size(), 3u);
    EXPECT_EQ(source.table()->count(*foreign.getImpl()->getProxyId()), 1u);
}

TYPED_TEST(ListingAndCopy, CopyingTheSnapshotBackRestoresTheProxiesItWasTakenWith)
{
    TypeParam live;
    Item member = makeItem(this->model, 1);
    Item before = itemProxy(this->model, u"before");
    live.basicAddWithProxy(member);
    live.basicAddWithProxy(before);

    TypeParam snapshot;
    // The snapshot is an ordinary collection filled by the same copy that later restores from it,
    // so saving and restoring follow one path.
    snapshot.basicCopyValues(live);
    Item after = itemProxy(this->model, u"after");
    // Live now holds the member and `after`, while the snapshot still holds the member and
    // `before`. Copying back must both bring `before` in again and let go of `after`.
    live.addProxy(after);
    live.removeProxy(before);

    live.basicCopyValues(snapshot);
    EXPECT_EQ(live.getAllValuesAndProxies(), (std::vector<ModelElement>{member, before}));
    EXPECT_EQ(handlesOn(after), 1);
}

TYPED_TEST(ListingAndCopy, CopyOntoItselfKeepsItsProxies)
{
    TypeParam collection;
    Item proxy = itemProxy(this->model, u"target");
    collection.addProxy(proxy);
    const auto* table = collection.table();
    // Source and destination are the same object here, so a copy that emptied the destination
    // before reading the source would lose the proxy. The table must even stay at the same
    // address, with one handle in it besides the local one.
    collection.basicCopyValues(collection);
    EXPECT_EQ(collection.table(), table);
    EXPECT_EQ(collection.getAllValuesAndProxies(), std::vector<ModelElement>{proxy});
    EXPECT_EQ(handlesOn(proxy), 2);
}

// --- old values through a transaction, as the element classes keep them ---

namespace {

// An owner whose one set property saves its old value as a detached copy.
class Holder : public ModelElement {
public:
    using Impl = SnapshotOwner<SetCollection>;
    using ModelElement::ModelElement;
    static Holder create(const Model& model);
    // The cast holds only for a handle whose implementation object is this Impl, as create() makes
    // it. The inherited constructors do not check that.
    SetCollection& items() const { return static_cast<Impl*>(m_impl)->collection; }
};

// The creation is committed in a transaction of its own, so that abandoning a later one takes back
// the edits but not the holder itself. The creation is notified while that transaction is still
// open.
inline Holder Holder::create(const Model& model)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    Holder handle(new Impl(model, Meta::get().holder, Meta::get().items));
    handle.getImpl()->notifyCreated();
    t.commit();
    return handle;
}

} // namespace

// Each edit changes the members and the proxies inside a transaction that is then abandoned,
// bringing in a proxy and a member made beforehand. A copy saves the old value when its
// container bracket announces the change, so it must not have touched the table before.
struct Edit {
    // Names the edit in the failure trace, as all edits run inside one test.
    const char* what;
    // Runs while a transaction is open on the holder's model and must leave the listing different
    // from the committed one, which the test asserts before it checks the restoring.
    std::function<void(SetCollection& items, const Item& proxy, const Item& member)> apply;
};

// The first entry makes several separate changes, so the old value has to survive more than one
// announcement. The other two replace everything in a single copy, once with a table in the source
// and once without. Every edit starts from one member and one waiting proxy.
const Edit kEdits[] = {
    {"proxy removed, another added, members cleared",
     [](SetCollection& items, const Item& proxy, const Item& member) {
         // Needs at least one waiting proxy; the test commits `kept` beforehand, and that is the
         // one taken here.
         items.removeProxy(items.waitingProxies().front());
         items.addProxy(proxy);
         items.basicAdd(member);
         items.basicClear();
     }},
    {"copied from a collection with other proxies",
     [](SetCollection& items, const Item& proxy, const Item& member) {
         // The source lives only as long as the edit, so its handles on the proxy and the member
         // are released before the test counts them.
         SetCollection source;
         source.addProxy(proxy);
         source.basicAdd(member);
         items.basicCopyValues(source);
     }},
    {"copied from a collection without a table",
     [](SetCollection& items, const Item&, const Item& member) {
         SetCollection source;
         source.basicAdd(member);
         items.basicCopyValues(source);
     }},
};

TEST(OldValues, AnAbandonedTransactionRestoresMembersAndProxies)
{
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.what);
        Model model = Model::create();
        Holder holder = Holder::create(model);
        Item member = makeItem(model, 1);
        Item kept = itemProxy(model, u"kept");
        {
            // The starting state is committed first, so that it is what the abandoned transaction
            // has to return to.
            Transaction t = model.getImpl()->beginTransaction(false);
            holder.items().basicAddWithProxy(member);
            holder.items().basicAddWithProxy(kept);
            t.commit();
        }
        const std::vector<ModelElement> committed = holder.items().getAllValuesAndProxies();

        // Both are made outside the transaction to be abandoned, so undoing it removes them from
        // the collection but does not undo their creation, and their handles can still be counted.
        const Item broughtProxy = itemProxy(model, u"brought");
        const Item broughtMember = makeItem(model, 2);
        {
            // This transaction is never committed: leaving the block abandons it, and that is what
            // triggers the restoring.
            Transaction t = model.getImpl()->beginTransaction(false);
            edit.apply(holder.items(), broughtProxy, broughtMember);
            // Without a visible change the comparison after the block would pass even if nothing
            // were ever restored.
            ASSERT_NE(holder.items().getAllValuesAndProxies(), committed);
        }
        EXPECT_EQ(holder.items().getAllValuesAndProxies(), committed);
        EXPECT_EQ(handlesOn(broughtProxy), 1) << "what the abandoned transaction brought is not kept";
        EXPECT_EQ(handlesOn(broughtMember), 1);
    }
}
