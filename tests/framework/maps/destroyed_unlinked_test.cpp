// What a keyed collection holds without a link is not told of its destruction: a proxy in the
// side table gets no upkeep, and an element of another model that resolution filed is held
// without a link from this owner. A destroyed member of this model leaves with its link; these
// stay where they are until something here takes them out.
#include "fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace maps_fixture;

namespace {

using Elements = std::vector<ModelElement>;

const std::u16string kPeer = u"destroyed-unlinked-peer";
constexpr int kKey = 1;

template <class M>
class DestroyedUnlinked : public ::testing::Test {
protected:
    static constexpr bool kUniqueKeys = !std::is_same_v<M, IntMultimap>;

    Model model = Model::create();
    Model peer = Model::create();

    DestroyedUnlinked() { peer.getImpl()->setIdentity(kPeer); }
    ~DestroyedUnlinked() override { peer.getImpl()->setIdentity(u""); }

    static GenericCollectionInterface& view(const Holder<M>& holder) { return *entries(holder).getGenericInterface(); }
    // The holder's entries as its getter hands them out, its proxies resolved first.
    static Elements resolvedValues(const Holder<M>& holder) { return holder.impl()->getEntries().getAllValues(); }
};

using KeyedKinds = ::testing::Types<MapOf<int>, IntMultimap>;
TYPED_TEST_SUITE(DestroyedUnlinked, KeyedKinds);

} // namespace

// The destroyed proxy keeps its identity, so the next resolving read still finds the element it
// named and files it (contained by the holder when it is of this model, unlinked when of
// another), and its entry leaves the table then. Until then it is listed as the invalid handle
// it is, and the generic remove passes it over as it passes over every destroyed element.
TYPED_TEST(DestroyedUnlinked, ADestroyedProxyStaysInTheSideTableAndAResolvingReadFilesItsElement)
{
    for (const bool foreignTarget : {false, true}) {
        SCOPED_TRACE(foreignTarget ? "a proxy into another model" : "a proxy into this model");
        const Holder<TypeParam> holder = Holder<TypeParam>::create(this->model);
        TypeParam& collection = entries(holder);
        const Entry<int> target = makeEntry<Entry<int>>(foreignTarget ? this->peer : this->model, kKey);
        const Entry<int> proxy = foreignTarget ? proxyInto(this->model, target, kPeer)
                                               : makeProxy<Entry<int>>(this->model, uuidToText(target.getImpl()->getUuid()));
        this->view(holder).genericAdd(proxy);
        this->model.getImpl()->destroy(proxy);
        ASSERT_FALSE(proxy);

        EXPECT_EQ(collection.getAllValuesAndProxies(), Elements{proxy});
        this->view(holder).genericRemove(proxy);
        EXPECT_EQ(collection.proxyCount(), 1u);

        EXPECT_EQ(this->resolvedValues(holder), Elements{target});
        EXPECT_EQ(collection.proxyCount(), 0u);
        EXPECT_EQ(target.impl()->basicContainer(), foreignTarget ? nullptr : holder.getImpl());
    }
}

// An element of another model that its own model destroys stays filed: no resolving read lets
// go of it, no lookup, containment test or generic remove finds it. It holds its key for
// nobody: a map files a new element in its place, the multimap beside it. A clear takes it out.
TYPED_TEST(DestroyedUnlinked, AnEntryOfAnotherModelThatItsModelDestroysStaysFiledAndHoldsItsKeyForNobody)
{
    const Holder<TypeParam> holder = Holder<TypeParam>::create(this->model);
    TypeParam& collection = entries(holder);
    GenericCollectionInterface& view = this->view(holder);
    const Entry<int> foreign = makeEntry<Entry<int>>(this->peer, kKey);
    view.genericAdd(proxyInto(this->model, foreign, kPeer));
    ASSERT_EQ(this->resolvedValues(holder), Elements{foreign});
    this->peer.getImpl()->destroy(foreign);
    ASSERT_FALSE(foreign);

    EXPECT_EQ(this->resolvedValues(holder), Elements{foreign});
    EXPECT_EQ(view.genericSize(), 1u);
    EXPECT_FALSE(view.genericContains(foreign));
    view.genericRemove(foreign);
    EXPECT_EQ(collection.getAllValues(), Elements{foreign});
    if constexpr (TestFixture::kUniqueKeys) {
        EXPECT_FALSE(collection[kKey]);
        EXPECT_FALSE(collection.keyFiledForAnother(kKey, nullptr));
    }

    const Entry<int> newcomer = makeEntry<Entry<int>>(this->model, kKey);
    view.genericAdd(newcomer);
    EXPECT_EQ(collection.getAllValues(), TestFixture::kUniqueKeys ? Elements{newcomer} : (Elements{foreign, newcomer}));
    view.genericClear();
    EXPECT_TRUE(collection.getAllValues().empty());
}
