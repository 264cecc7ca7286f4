// The helpers through which an element saves a collection property in its change storage and
// puts it back, over every collection kind: what is saved (a collection holding only proxies
// included), that a restore gives back exactly what was saved, which states count as
// unchanged, and the old value handed out.
#include "fixture_elements.hpp"

#include "framework/collections/collection_storage.hpp"
#include "framework/generic/generic_sequence.hpp"
#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"
#include "framework/sets/unordered_element_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace collections_fixture;
namespace storage = qf::zero::collection_storage;

namespace {

// Both map kinds file an item under the key this returns.
int keyOf(Item::Impl* item) { return item->getKey(); }

// How each kind of element collection is made, filled and read.
template <class C>
struct Kind;

template <>
struct Kind<ElementSequence<Item>> {
    // The constructors differ in their arguments from kind to kind. Wrapping them in make and add
    // lets one test body serve all four.
    static auto make(ModelElement::Impl* owner) { return std::make_unique<ElementSequence<Item>>(owner, false, Meta::get().items.impl(), nullptr); }
    static void add(ElementSequence<Item>& c, const Item& e) { c.push_back(e); }
};
template <>
struct Kind<UnorderedElementSet<Item>> {
    static auto make(ModelElement::Impl* owner) { return std::make_unique<UnorderedElementSet<Item>>(owner, Meta::get().items, nullptr); }
    static void add(UnorderedElementSet<Item>& c, const Item& e) { c.insert(e); }
};
template <>
struct Kind<ElementMap<int, Item>> {
    static auto make(ModelElement::Impl* owner)
    {
        return std::make_unique<ElementMap<int, Item>>(ModelElement::CollectionPrivateTag{}, &keyOf, owner, Meta::get().items.impl(), nullptr);
    }
    static void add(ElementMap<int, Item>& c, const Item& e) { c.insert(e, RaiseOnCollision); }
};
template <>
struct Kind<ElementMultimap<int, Item>> {
    static auto make(ModelElement::Impl* owner)
    {
        return std::make_unique<ElementMultimap<int, Item>>(ModelElement::CollectionPrivateTag{}, &keyOf, owner, Meta::get().items.impl(), nullptr);
    }
    static void add(ElementMultimap<int, Item>& c, const Item& e) { c.insert(e); }
};

// Every element and proxy held, in no particular order.
std::vector<const ModelElement::Impl*> contentsOf(const ReferenceCollection& c)
{
    std::vector<const ModelElement::Impl*> held;
    for (const ModelElement& e : c.getAllValuesAndProxies()) {
        held.push_back(e.getImpl());
    }
    // Sorting by address makes two listings comparable even for the unordered set. It also means
    // that a change in a sequence's order would go unnoticed.
    std::sort(held.begin(), held.end());
    return held;
}

enum class Held { nothing, proxyOnly, one, two };

// Members are initialised in the order declared: owner needs model, and live needs owner.
// Destruction runs the other way, so the collection goes before its owner; keep this order when
// adding fields.
template <class C>
struct ElementStorage : ::testing::Test {
    Model model = Model::create();
    ModelElement owner{new ModelElement::Impl(model, boost::uuids::nil_uuid())};
    std::unique_ptr<C> live = Kind<C>::make(owner.getImpl());

    // If change throws, commit is skipped and the transaction object is destroyed uncommitted.
    template <class Change>
    void inTransaction(Change&& change)
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        change();
        t.commit();
    }
    void fill(Held held)
    {
        inTransaction([&] {
            if (held == Held::proxyOnly) {
                Kind<C>::add(*live, itemProxy(model, u"elsewhere"));
            }
            // The steps add up: Held::two passes both this test and the next, giving items 1 and
            // 2.
            if (held == Held::one || held == Held::two) {
                Kind<C>::add(*live, makeItem(model, 1));
            }
            if (held == Held::two) {
                Kind<C>::add(*live, makeItem(model, 2));
            }
        });
    }
};

using ElementKinds = ::testing::Types<ElementSequence<Item>, UnorderedElementSet<Item>, ElementMap<int, Item>, ElementMultimap<int, Item>>;
TYPED_TEST_SUITE(ElementStorage, ElementKinds);

} // namespace

TYPED_TEST(ElementStorage, SaveChangeRestoreGivesBackExactlyWhatWasHeld)
{
    for (const Held held : {Held::nothing, Held::proxyOnly, Held::one, Held::two}) {
        SCOPED_TRACE(static_cast<int>(held));
        // A fresh collection for each round keeps the contents of the previous round out of this
        // one.
        this->live = Kind<TypeParam>::make(this->owner.getImpl());
        this->fill(held);
        const auto before = contentsOf(*this->live);

        std::unique_ptr<TypeParam> saved;
        storage::save(saved, this->live.get());
        ASSERT_EQ(saved != nullptr, held != Held::nothing) << "only a collection holding nothing at all is not saved";
        if (saved) {
            EXPECT_EQ(contentsOf(*saved), before);
            // The copy belongs to no element, although the collection it was taken from has an
            // owner.
            EXPECT_EQ(saved->getOwner(), nullptr);
        }

        this->inTransaction([&] {
            // Clearing goes through the generic interface, so the same line works for every kind.
            this->live->getGenericInterface()->genericClear();
            Kind<TypeParam>::add(*this->live, makeItem(this->model, 3));
        });
        // With Held::one the collection goes from item 1 to item 3. The size is the same, so the
        // difference must be found by comparing members, not counts.
        EXPECT_FALSE(storage::isUnchanged(saved, this->live.get()));

        this->inTransaction([&] { storage::restore(this->live.get(), saved); });
        EXPECT_EQ(contentsOf(*this->live), before);
        // For Held::two the answer is false although the line above has just found the contents
        // equal. A false result therefore does not prove that something changed.
        EXPECT_EQ(storage::isUnchanged(saved, this->live.get()), held != Held::two)
            << "nothing to nothing, or the same sole member, is no change";
    }
}

TYPED_TEST(ElementStorage, SavingNothingKeepsACopySavedEarlier)
{
    this->fill(Held::one);
    std::unique_ptr<TypeParam> saved;
    storage::save(saved, this->live.get());
    // Comparing this address at the end shows that the very same copy survived, not merely an
    // equal one.
    const TypeParam* first = saved.get();
    const std::unique_ptr<TypeParam> empty = Kind<TypeParam>::make(this->owner.getImpl());
    storage::save(saved, empty.get());
    // A null source is treated like an empty one: neither replaces nor resets the saved copy.
    storage::save(saved, static_cast<const TypeParam*>(nullptr));
    EXPECT_EQ(saved.get(), first);
}

TYPED_TEST(ElementStorage, RestoringNothingEmptiesTheCollectionProxiesIncluded)
{
    this->fill(Held::two);
    // The collection now has three entries, two items and a proxy. A null saved pointer stands for
    // having held nothing, so the restore must remove the proxy as well.
    this->inTransaction([&] { Kind<TypeParam>::add(*this->live, itemProxy(this->model, u"later")); });
    const std::unique_ptr<TypeParam> nothing;
    this->inTransaction([&] { storage::restore(this->live.get(), nothing); });
    EXPECT_TRUE(contentsOf(*this->live).empty());
    EXPECT_TRUE(storage::isUnchanged(nothing, this->live.get()));
}

TYPED_TEST(ElementStorage, AProxyAddedToACollectionThatHeldNothingIsAChange)
{
    const std::unique_ptr<TypeParam> nothing;
    // No saved copy and an empty collection count as equal. One proxy is enough to end that, even
    // with no resolved element present.
    EXPECT_TRUE(storage::isUnchanged(nothing, this->live.get()));
    this->fill(Held::proxyOnly);
    EXPECT_FALSE(storage::isUnchanged(nothing, this->live.get()));
}

TEST(ElementStorageOldValue, RefersToTheSavedCopyMakingAnEmptyOneOnce)
{
    std::unique_ptr<UnorderedElementSet<Item>> saved;
    // With nothing saved, oldValue creates an empty collection in saved so that the value has
    // something to refer to. The second call finds it there and returns the same cell.
    const Value first = storage::oldValue(saved, Meta::get().items);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->empty());
    // The cell holds the address of the ReferenceCollection base, which need not equal that of the
    // whole object, so code reading the cell must cast to that same base.
    EXPECT_EQ(first.getCell(), static_cast<ReferenceCollection*>(saved.get()));
    EXPECT_EQ(first.getProperty(), Meta::get().items);
    // Without a deleter the value is just a reference, so saved must outlive it.
    EXPECT_EQ(first.m_deleter, nullptr) << "the value does not own the copy";
    const Value again = storage::oldValue(saved, Meta::get().items);
    EXPECT_EQ(again.getCell(), first.getCell());

    std::unique_ptr<ElementMap<int, Item>> savedMap;
    // A map cannot be built without its key function, so it is passed along for the case where the
    // empty copy has to be made. The check with key 7 shows that the new map kept it.
    const Value map = storage::oldValue(savedMap, Meta::get().items, ElementMap<int, Item>::KeyFunction(&keyOf));
    ASSERT_TRUE(savedMap);
    EXPECT_EQ(map.getCell(), static_cast<ReferenceCollection*>(savedMap.get()));
    EXPECT_EQ(savedMap->keyFunction()(makeItem(Meta::get().model, 7).impl()), 7);
}

// ---------------------------------------------------------------- collections of plain values

namespace {

template <class C>
struct PlainStorage : ::testing::Test {
    Model model = Model::create();
    // This must stay above live, whose initialiser passes the finished property to emptyDetached.
    meta::Property property = [] {
        meta::Property p(new meta::Property::Impl(Meta::get().model, boost::uuids::nil_uuid(), u"numbers", nullptr));
        p.impl()->setIndex(3);
        p.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        return p;
    }();
    std::unique_ptr<C> live = storage::emptyDetached<C>(property);

    // Order matters in this listing, unlike in contentsOf: for the set too, 4 must come before 5
    // to match the expected vector.
    std::vector<int> items(const C& c) { return std::vector<int>(c.getItems().begin(), c.getItems().end()); }
};

using PlainKinds = ::testing::Types<PrimitiveSequence<int>, PrimitiveSet<int>>;
TYPED_TEST_SUITE(PlainStorage, PlainKinds);

} // namespace

TYPED_TEST(PlainStorage, SaveChangeRestoreGivesBackExactlyWhatWasHeld)
{
    for (const std::vector<int>& held : {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{4, 5}}) {
        SCOPED_TRACE(held.size());
        this->live = storage::emptyDetached<TypeParam>(this->property);
        for (const int item : held) {
            // The choice is made at compile time, so each collection type needs just its own way
            // of adding.
            if constexpr (std::is_same_v<TypeParam, PrimitiveSequence<int>>) {
                this->live->push_back(item);
            } else {
                this->live->insert(item);
            }
        }
        std::unique_ptr<TypeParam> saved;
        storage::save(saved, this->live.get());
        ASSERT_EQ(saved != nullptr, !held.empty());
        // Nothing has been altered since the save, yet {4} already counts as changed. Element
        // collections differ here, as the same sole member is no change for them.
        EXPECT_EQ(storage::isUnchanged(saved, this->live.get()), held.empty())
            << "a collection of plain values that held anything never counts as unchanged";

        // The collection is detached, and clearing and restoring it take place here with no
        // transaction opened, unlike in the element tests.
        this->live->clear();
        storage::restore(this->live.get(), saved);
        EXPECT_EQ(this->items(*this->live), held);
    }
    // The last round left 4 and 5 in the collection, so restoring from a null copy has something
    // to remove.
    const std::unique_ptr<TypeParam> nothing;
    storage::restore(this->live.get(), nothing);
    EXPECT_TRUE(this->live->empty());
    // live takes the place of the saved copy here. It is not null, so the value refers to it
    // directly, this time through the AbstractPrimitiveCollection base.
    const Value old = storage::oldValue(this->live, this->property);
    EXPECT_EQ(old.getCell(), static_cast<AbstractPrimitiveCollection*>(this->live.get()));
}
