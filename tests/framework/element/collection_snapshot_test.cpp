// A child collection saved in its owner's change storage and put back, for every kind, on the
// tests' generated owners: what is saved (a collection holding only proxies included, though
// a set's or a map's empty() says it holds nothing), that a restore gives back exactly what
// was saved, which states count as unchanged, and the old value handed out.
#include "fixture_elements.hpp"

#include "model/holders/IntMapHolder.hpp"
#include "model/holders/IntMultimapHolder.hpp"
#include "model/sequences/SeqItem.hpp"
#include "model/sequences/SeqOwner.hpp"
#include "model/sets/SetChild.hpp"
#include "model/sets/SetHolder.hpp"

#include "framework/element/collection_kinds.hpp"
#include "framework/element/collection_snapshot.hpp"

#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace qf::zero;
using collections_fixture::makeItem;
using Tag = ModelElement::Impl::ReflectionPrivateTag;
namespace fx = FrameworkFixtures;

MetaPackageFramework_fixtures& pkg() { return *MetaPackageFramework_fixtures::getInstance(); }

// One generated owner per kind, by the property of its collection.
template <class C>
struct Holding {
    using Coll = C;
    using Item = typename C::ElementType;
};
template <class H>
struct Kind;
template <>
struct Kind<fx::SeqOwner> : Holding<ElementSequence<fx::SeqItem>> {
    static const meta::Property& property() { return pkg().prop_SeqOwner_items; }
};
template <>
struct Kind<fx::SetHolder> : Holding<UnorderedElementSet<fx::SetChild>> {
    static const meta::Property& property() { return pkg().prop_SetHolder_children; }
};
template <>
struct Kind<fx::IntMapHolder> : Holding<ElementMap<int, fx::IntEntry>> {
    static const meta::Property& property() { return pkg().prop_IntMapHolder_entries; }
};
template <>
struct Kind<fx::IntMultimapHolder> : Holding<ElementMultimap<int, fx::IntEntry>> {
    static const meta::Property& property() { return pkg().prop_IntMultimapHolder_entries; }
};

// Every element and proxy held, in no particular order.
std::vector<const ModelElement::Impl*> contentsOf(const ReferenceCollection& c)
{
    std::vector<const ModelElement::Impl*> held;
    for (const ModelElement& e : c.getAllValuesAndProxies()) {
        held.push_back(e.getImpl());
    }
    std::sort(held.begin(), held.end());
    return held;
}

enum class Held { nothing, proxyOnly, one, two };

template <class H>
struct ChildStorage : ::testing::Test {
    using K = Kind<H>;
    using Item = typename K::Item;
    using Coll = typename K::Coll;
    using Storage = ModelElement::Impl::Storage;

    Model model = Model::create();
    H holder = H::create(model);
    unsigned long index = static_cast<unsigned long>(K::property().impl()->getIndex());

    // The collection as it stands: read raw, so that no proxy is resolved on the way.
    Coll& live() const
    {
        const Value v = holder.getImpl()->getPropertyValue(K::property(), Tag::IN_MEMORY_ONLY);
        return *static_cast<Coll*>(static_cast<AbstractOwnedCollection*>(v.getCell()));
    }
    // Filed as the owner's class files a child.
    static void file(Coll& c, const Item& e) { cv::element::CollectionShape<Coll>::add(c, e); }

    // A member filed under `key` where the collection is keyed.
    Item member(int key) const
    {
        if constexpr (std::is_same_v<Item, fx::IntEntry>) {
            return makeItem(model, key);
        } else {
            return Item::create(model);
        }
    }
    Item proxy(const std::u16string& name) const
    {
        return cv::element::createProxy<Item>(model, ProxyId{ElementId{name, u""}, boost::none});
    }

    template <class Change>
    void inTransaction(Change&& change)
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        change();
        t.commit();
    }
    void add(const Item& e)
    {
        inTransaction([&] { file(live(), e); });
    }
    void fill(Held held)
    {
        if (held == Held::proxyOnly) {
            add(proxy(u"elsewhere"));
        }
        if (held == Held::one || held == Held::two) {
            add(member(1));
        }
        if (held == Held::two) {
            add(member(2));
        }
    }

    // The storage of a first change of the property: its bit set and its old value saved.
    std::unique_ptr<Storage> saved() const
    {
        std::unique_ptr<Storage> s(holder.getImpl()->createStorage());
        s->setChanged(index);
        holder.getImpl()->copyValue(s.get(), index);
        return s;
    }
    void restore(Storage& s)
    {
        inTransaction([&] { holder.getImpl()->copyStateFromStorage(&s); });
    }
    // Whether the bit stays once the storage has cleared those of unchanged properties.
    bool stillChanged(Storage& s) const
    {
        s.revertUnchanged(holder.getImpl());
        return s.isChanged(index);
    }
    const Coll& oldCopy(const Storage& s) const
    {
        const Value old = s.getOldValue(K::property(), Tag::PUBLIC_ACCESS);
        return *static_cast<const Coll*>(static_cast<const AbstractOwnedCollection*>(old.getCell()));
    }
};

using Owners = ::testing::Types<fx::SeqOwner, fx::SetHolder, fx::IntMapHolder, fx::IntMultimapHolder>;
TYPED_TEST_SUITE(ChildStorage, Owners);

} // namespace

TYPED_TEST(ChildStorage, SaveChangeRestoreGivesBackExactlyWhatWasHeld)
{
    for (const Held held : {Held::nothing, Held::proxyOnly, Held::one, Held::two}) {
        SCOPED_TRACE(static_cast<int>(held));
        this->holder = TypeParam::create(this->model);
        this->fill(held);
        const auto before = contentsOf(this->live());

        const auto s = this->saved();
        if (held != Held::nothing) {
            EXPECT_EQ(contentsOf(this->oldCopy(*s)), before);
            EXPECT_EQ(this->oldCopy(*s).getOwner(), nullptr) << "the saved copy is detached";
        }

        this->inTransaction([&] {
            this->live().getGenericInterface()->genericClear();
            this->file(this->live(), this->member(3));
        });
        ASSERT_TRUE(this->stillChanged(*s));

        this->restore(*s);
        EXPECT_EQ(contentsOf(this->live()), before);
        EXPECT_EQ(this->stillChanged(*s), held == Held::two) << "nothing to nothing, or the same sole member, is no change";
    }
}

TYPED_TEST(ChildStorage, SavingNothingKeepsACopySavedEarlier)
{
    const typename TestFixture::Item kept = this->member(1);
    this->add(kept);
    const auto s = this->saved();
    const auto* first = &this->oldCopy(*s);

    this->inTransaction([&] { this->live().getGenericInterface()->genericClear(); });
    ASSERT_TRUE(cv::element::holdsNothing(&this->live()));
    this->holder.getImpl()->copyValue(s.get(), this->index);
    EXPECT_EQ(&this->oldCopy(*s), first);
    EXPECT_EQ(contentsOf(*first), std::vector<const ModelElement::Impl*>{kept.getImpl()});
}

// A collection that held nothing gives back what it took since: members, a proxy waiting in
// a set's or a map's side table, or both.
TYPED_TEST(ChildStorage, RestoringNothingEmptiesTheCollectionProxiesIncluded)
{
    struct Taken {
        const char* what;
        bool members;
        bool proxy;
    };
    for (const Taken& taken : {Taken{"members", true, false}, Taken{"a proxy", false, true}, Taken{"both", true, true}}) {
        SCOPED_TRACE(taken.what);
        this->holder = TypeParam::create(this->model);
        const auto s = this->saved();
        if (taken.members) {
            this->add(this->member(1));
            this->add(this->member(2));
        }
        if (taken.proxy) {
            this->add(this->proxy(u"later"));
        }
        ASSERT_FALSE(cv::element::holdsNothing(&this->live()));

        this->restore(*s);
        EXPECT_TRUE(contentsOf(this->live()).empty());
        EXPECT_TRUE(cv::element::holdsNothing(&this->live()));
        EXPECT_FALSE(this->stillChanged(*s));
    }
}

TYPED_TEST(ChildStorage, AProxyAddedToACollectionThatHeldNothingIsAChange)
{
    EXPECT_TRUE(cv::element::holdsNothing(&this->live()));
    EXPECT_TRUE(cv::element::holdsNothing<typename TestFixture::Coll>(nullptr));
    EXPECT_FALSE(this->stillChanged(*this->saved()));

    const auto s = this->saved();
    this->add(this->proxy(u"waiting"));
    if constexpr (requires { this->live().proxyCount(); }) {
        EXPECT_TRUE(this->live().empty()) << "its proxy waits in the side table";
    }
    EXPECT_FALSE(cv::element::holdsNothing(&this->live()));
    EXPECT_TRUE(this->stillChanged(*s));
}

TYPED_TEST(ChildStorage, AnOldValueNeverSavedIsOneEmptyDetachedCopyMadeOnce)
{
    const auto s = this->saved();
    const Value first = s->getOldValue(Kind<TypeParam>::property(), Tag::PUBLIC_ACCESS);
    ASSERT_NE(first.getCell(), nullptr);
    EXPECT_EQ(first.getProperty(), Kind<TypeParam>::property());
    EXPECT_EQ(first.m_deleter, nullptr) << "the value does not own the copy";
    const auto& copy = this->oldCopy(*s);
    EXPECT_TRUE(contentsOf(copy).empty());
    EXPECT_EQ(copy.getOwner(), nullptr);
    EXPECT_EQ(s->getOldValue(Kind<TypeParam>::property(), Tag::PUBLIC_ACCESS).getCell(), first.getCell());
    if constexpr (requires { copy.keyFunction(); }) {
        EXPECT_EQ(copy.keyFunction()(makeItem(this->model, 7).impl()), 7) << "a keyed copy files by the property's key";
    }
}

namespace {

using SequenceStorage = ChildStorage<fx::SeqOwner>;

// A sequence's saved sole proxy is read through resolution: it stands for the element it
// names, whether a resolution or a write put that element in its place. The current member
// is taken as held.
TEST_F(SequenceStorage, ASavedProxyCountsAsTheElementItStandsFor)
{
    enum class Then { unread, resolved, replaced }; // replaced: cleared, then the element filed
    struct Case {
        const char* what;
        bool proxyOfTheCurrent; // else a proxy of an element that is not loaded
        Then then;
        bool changed;
    };
    for (const Case& c : {Case{"a proxy resolved to the element held now", true, Then::resolved, false},
                          Case{"a proxy of the element held now, which a write filed", true, Then::replaced, false},
                          Case{"the same proxy, still unread", true, Then::unread, false},
                          Case{"a proxy that does not resolve, still unread", false, Then::unread, false},
                          Case{"a proxy that does not resolve, replaced", false, Then::replaced, true}}) {
        SCOPED_TRACE(c.what);
        holder = fx::SeqOwner::create(model);
        const fx::SeqItem current = member(1);
        const fx::SeqItem proxy = c.proxyOfTheCurrent
                                      ? cv::element::createProxy<fx::SeqItem>(model, current.getImpl()->getPersistentProxyId(true))
                                      : this->proxy(u"not loaded");
        add(proxy);
        const auto s = saved();
        if (c.then == Then::resolved) {
            live().resolveAll();
        }
        if (c.then == Then::replaced) {
            inTransaction([&] {
                live().getGenericInterface()->genericClear();
                file(live(), current);
            });
        }
        EXPECT_EQ(stillChanged(*s), c.changed);
    }
    // Any other saved sole member against the element held now is a change, as before.
    holder = fx::SeqOwner::create(model);
    add(member(1));
    const auto s = saved();
    inTransaction([&] {
        live().getGenericInterface()->genericClear();
        file(live(), member(2));
    });
    EXPECT_TRUE(stillChanged(*s));
}

} // namespace

namespace {

// The ways a proxy is resolved in place, each to the element `target` it stands for.
template <class Coll>
struct ResolvingPath {
    const char* what;
    void (*run)(const ModelElement& holder, const meta::Property& property, Coll& live, const ModelElement& target);
};
template <class Coll>
const ResolvingPath<Coll> kResolvingPaths[] = {
    {"resolveAll", [](const ModelElement&, const meta::Property&, Coll& c, const ModelElement&) { c.resolveAll(); }},
    {"resolveLocal", [](const ModelElement&, const meta::Property&, Coll& c, const ModelElement&) { c.resolveLocal(); }},
    {"basicContainsProxyTo",
     [](const ModelElement&, const meta::Property&, Coll& c, const ModelElement& e) { EXPECT_TRUE(c.basicContainsProxyTo(e)); }},
    {"replaceProxy", [](const ModelElement&, const meta::Property&, Coll& c, const ModelElement& e) { c.replaceProxy(e, 0); }},
    {"the resolving getter",
     [](const ModelElement& h, const meta::Property& p, Coll&, const ModelElement&) {
         (void)h.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS);
     }},
};

} // namespace

// A proxy resolved in place inside a transaction links its element to the owner; abandoning
// the transaction takes that link back, and must take the resolution back with it, or the
// collection keeps a member that names no container. Committed, the resolution alone is no
// change of the property.
TYPED_TEST(ChildStorage, AResolutionInAnAbandonedTransactionLeavesTheProxyAsItWas)
{
    for (const auto& path : kResolvingPaths<typename TestFixture::Coll>) {
        for (const bool committed : {false, true}) {
            SCOPED_TRACE(std::string(path.what) + (committed ? ", committed" : ", abandoned"));
            this->holder = TypeParam::create(this->model);
            const typename TestFixture::Item target = this->member(1);
            const auto proxy = cv::element::createProxy<typename TestFixture::Item>(
                this->model, target.getImpl()->getPersistentProxyId(true));
            this->add(proxy);
            ASSERT_EQ(target.getImpl()->basicContainer(), nullptr);
            {
                Transaction t = this->model.getImpl()->beginTransaction(false);
                path.run(this->holder, Kind<TypeParam>::property(), this->live(), target);
                ASSERT_EQ(contentsOf(this->live()), std::vector<const ModelElement::Impl*>{target.getImpl()});
                ASSERT_EQ(target.getImpl()->basicContainer(), this->holder.getImpl());
                if (committed) {
                    t.commit();
                }
            }
            if (committed) {
                EXPECT_EQ(contentsOf(this->live()), std::vector<const ModelElement::Impl*>{target.getImpl()});
                EXPECT_EQ(target.getImpl()->basicContainer(), this->holder.getImpl());
                for (const auto& changes : this->model.getImpl()->lastCommittedChanges()) {
                    if (changes->getUuid() == this->holder.getImpl()->getUuid()) {
                        EXPECT_FALSE(changes->isChanged(this->index)) << "a resolution alone is no change";
                    }
                }
            } else {
                EXPECT_EQ(contentsOf(this->live()), std::vector<const ModelElement::Impl*>{proxy.getImpl()});
                EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
            }
        }
    }
}
