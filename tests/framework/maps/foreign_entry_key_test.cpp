// A holder's map files an element of another model, resolved from a proxy, under the key it
// had then; when its own model changes that key, no link re-keys the entry, and no lookup
// hands it out under the old key. The old key stays taken all the same: a map refuses a plain
// insert or a key setter onto it before anything opens, and settles a typed insert by its
// collision rule, where the multimap, which never refuses a key, files the entry beside it.
#include "brackets.hpp"
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace maps_fixture;

namespace {

using Elements = std::vector<ModelElement>;
using UniquenessError = foundation::core::except::Exception<qf0::messages::UniquenessConstraint, std::exception, void>;

const std::u16string kPeer = u"foreign-entry-key-peer";

// The key the foreign element was filed under, and the one its own model gives it later.
constexpr int kFiledKey = 1;
constexpr int kMovedKey = 2;
// The key of this model's own entry before a case moves it.
constexpr int kLocalKey = 5;

template <class M>
class ForeignEntryKey : public ::testing::Test {
protected:
    static constexpr bool kRefusesFiledKey = !std::is_same_v<M, IntMultimap>;

    Model model = Model::create();
    Model peer = Model::create();
    Holder<M> holder = Holder<M>::create(model);
    M& collection = entries(holder);
    Entry<int> foreign = makeEntry<Entry<int>>(peer, kFiledKey);
    Entry<int> local = makeEntry<Entry<int>>(model, kLocalKey);

    ForeignEntryKey() { peer.getImpl()->setIdentity(kPeer); }
    ~ForeignEntryKey() override { peer.getImpl()->setIdentity(u""); }

    void SetUp() override
    {
        view().genericAdd(local);
        view().genericAdd(proxyInto(model, foreign, kPeer));
        collection.resolveAll();
        ASSERT_EQ(collection.getAllValues(), (Elements{foreign, local}));
        foreign.impl()->setKey(kMovedKey);
        ASSERT_TRUE(view().genericContains(foreign)) << "still filed, under the key it had";
    }

    GenericCollectionInterface& view() const { return *collection.getGenericInterface(); }
};

using KeyedKinds = ::testing::Types<MapOf<int>, IntMultimap>;
TYPED_TEST_SUITE(ForeignEntryKey, KeyedKinds);

} // namespace

TYPED_TEST(ForeignEntryKey, AKeySetterOntoTheFiledKeyIsRefusedBeforeItsTransactionWhereKeysAreUnique)
{
    struct Case {
        int key;
        bool refused;
    };
    const Case cases[] = {
        {kFiledKey, TestFixture::kRefusesFiledKey},
        {kMovedKey, false}, // the foreign element has that key now, but nothing is filed under it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key);
        observe::ScopedRecorder rec;
        if (c.refused) {
            EXPECT_THROW(this->local.impl()->setKey(c.key), UniquenessError);
            EXPECT_EQ(rec->count(observe::EventKind::TransactionBegun), 0u);
            EXPECT_EQ(rec->count(observe::EventKind::NotifyModifying), 0u);
            EXPECT_EQ(Brackets::of(*rec, &this->collection), kNoBracket);
            EXPECT_EQ(this->local.impl()->getKey(), kLocalKey);
        } else {
            this->local.impl()->setKey(c.key);
            EXPECT_EQ(rec->count(observe::EventKind::TransactionCommitted), 1u);
            EXPECT_EQ(this->local.impl()->getKey(), c.key);
        }
        EXPECT_TRUE(this->view().genericContains(this->local)) << "filed under the key it has";
        EXPECT_TRUE(this->view().genericContains(this->foreign));
        EXPECT_EQ(this->collection.getAllValues().size(), 2u);
        EXPECT_EQ(this->local.impl()->basicContainer(), this->holder.getImpl());
        // Back where the next case starts, through the setter so that the entry is filed there.
        this->local.impl()->setKey(kLocalKey);
    }
}

TYPED_TEST(ForeignEntryKey, AnInsertUnderTheFiledKeyIsRefusedWhereKeysAreUnique)
{
    const Entry<int> newcomer = makeEntry<Entry<int>>(this->model, kFiledKey);
    observe::ScopedRecorder rec;
    if (TestFixture::kRefusesFiledKey) {
        EXPECT_THROW(this->view().genericAdd(newcomer), UniquenessError);
        EXPECT_EQ(Brackets::of(*rec, &this->collection), kNoBracket);
        EXPECT_EQ(this->collection.getAllValues(), (Elements{this->foreign, this->local}));
        EXPECT_EQ(newcomer.impl()->basicContainer(), nullptr);
    } else {
        this->view().genericAdd(newcomer);
        EXPECT_EQ(this->collection.getAllValues(), (Elements{this->foreign, newcomer, this->local}));
        EXPECT_EQ(newcomer.impl()->basicContainer(), this->holder.getImpl());
    }
}

namespace {

using ForeignMapEntryKey = ForeignEntryKey<MapOf<int>>;

} // namespace

// The typed insert settles the filed key by its collision rule, as it settles any key another
// element holds: refused, kept, or the foreign entry displaced, the foreign element left as
// it was in its own model and let go of by the map.
TEST_F(ForeignMapEntryKey, ATypedInsertUnderTheFiledKeyIsSettledByItsCollisionRule)
{
    struct Case {
        CollisionResolution rule;
        bool raises;
        bool displaces;
    };
    // Replacing comes last: it is the one case that changes the map.
    const Case cases[] = {
        {RaiseOnCollision, true, false},
        {KeepExisting, false, false},
        {ReplaceExisting, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rule " << c.rule);
        const Entry<int> newcomer = makeEntry<Entry<int>>(model, kFiledKey);
        observe::ScopedRecorder rec;
        if (c.raises) {
            EXPECT_THROW(collection.insert(newcomer, c.rule), UniquenessError);
        } else {
            collection.insert(newcomer, c.rule);
        }
        EXPECT_EQ(Brackets::of(*rec, &collection), c.displaces ? kOneCommitted : kNoBracket);
        EXPECT_EQ(collection.getAllValues(), c.displaces ? (Elements{newcomer, local}) : (Elements{foreign, local}));
        EXPECT_EQ(collection[kFiledKey], c.displaces ? newcomer : Entry<int>());
        EXPECT_EQ(newcomer.impl()->basicContainer(), c.displaces ? holder.getImpl() : nullptr);
        EXPECT_EQ(view().genericContains(foreign), !c.displaces);
        EXPECT_TRUE(foreign) << "a displaced element is let go of, not destroyed";
        EXPECT_EQ(foreign.impl()->basicContainer(), nullptr) << "nothing of its own model is touched";
        EXPECT_EQ(handlesOn(foreign), c.displaces ? 1 : 2) << "the map's reference goes with the entry";
    }
}
