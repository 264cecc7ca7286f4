// The keyed collections of holders resolving proxies: a child another holder contains stays
// that holder's, a child nothing contains becomes the resolving holder's, so that its key
// setter re-files it, and the raw members refuse or pass over an element of another class.
#include "brackets.hpp"
#include "fixture.hpp"

#include "../collections/incompatible_types.hpp"

#include "qf0/ids/uuid_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace maps_fixture;

namespace {

using Elements = std::vector<ModelElement>;

// Sets two holders in one model against a single child with key 1, which starts out in neither,
// and runs each case for the map and the multimap. Tests file the child itself or a proxy of it
// through the generic view, then resolve through the holder's getter. Reading through entries()
// instead shows a collection as it stands, so a test can look at it without causing a resolution.
// The child's container link decides the outcome: resolution adopts a child without a container
// and leaves one that another holder contains.
template <class M>
class KeyedResolution : public ::testing::Test {
protected:
    Model model = Model::create();
    Holder<M> first = Holder<M>::create(model);
    Holder<M> second = Holder<M>::create(model);
    Entry<int> child = makeEntry<Entry<int>>(model, 1);

    // Names the child by its uuid text and no peer model, so it resolves within this model. Each
    // call makes a new proxy.
    Entry<int> proxyOfChild() const { return makeProxy<Entry<int>>(model, uuidToText(child.getImpl()->getUuid())); }
    static GenericCollectionInterface& view(const Holder<M>& holder) { return *entries(holder).getGenericInterface(); }
};

using KeyedKinds = ::testing::Types<MapOf<int>, IntMultimap>;
TYPED_TEST_SUITE(KeyedResolution, KeyedKinds);

} // namespace

TYPED_TEST(KeyedResolution, DestroyingTheHolderThatResolvedAProxyLeavesAnotherHoldersChild)
{
    this->view(this->second).genericAdd(this->child);
    const Entry<int> proxy = this->proxyOfChild();
    this->view(this->first).genericAdd(proxy);

    // The call matters for its effect too: it makes the first holder try to resolve its proxy
    // before it is destroyed. Had it adopted the child here, the destruction below would take the
    // child along.
    EXPECT_EQ(this->first.impl()->getEntries().getAllValues(), Elements{}) << "the resolving getter keeps the proxy";
    this->model.getImpl()->destroy(this->first);

    EXPECT_TRUE(this->child) << "the child is not the destroyed holder's";
    EXPECT_EQ(entries(this->second).getAllValues(), Elements{this->child});
    EXPECT_EQ(this->child.impl()->basicContainer(), this->second.getImpl());
}

TYPED_TEST(KeyedResolution, ReplacingTheProxyMovesTheChildAsAnInsertDoes)
{
    this->view(this->second).genericAdd(this->child);
    this->view(this->first).genericAdd(this->proxyOfChild());

    // Handing over the child for proxy 0 is an explicit move, so it succeeds where the getter in
    // the test above declines: the child leaves the second holder's collection and its link
    // changes to the first.
    entries(this->first).replaceProxy(this->child, 0);
    EXPECT_EQ(entries(this->first).getAllValues(), Elements{this->child});
    EXPECT_EQ(entries(this->second).getAllValues(), Elements{});
    EXPECT_EQ(this->child.impl()->basicContainer(), this->first.getImpl());
}

TYPED_TEST(KeyedResolution, AChildAdoptedByResolutionIsRefiledByItsKeySetter)
{
    this->view(this->first).genericAdd(this->proxyOfChild());
    ASSERT_EQ(this->first.impl()->getEntries().getAllValues(), Elements{this->child});
    EXPECT_EQ(this->child.impl()->basicContainer(), this->first.getImpl());

    // The key goes from 1 to 9. The setter reaches the collection through the container link that
    // adoption set; without that link the entry would stay filed under 1, and the lookup and the
    // remove below, which go by the current key, would miss it.
    this->child.impl()->setKey(9);
    GenericCollectionInterface& view = this->view(this->first);
    EXPECT_TRUE(view.genericContains(this->child)) << "filed under its new key";
    view.genericRemove(this->child);
    EXPECT_EQ(entries(this->first).getAllValues(), Elements{});
    EXPECT_EQ(this->child.impl()->basicContainer(), nullptr);
}

TYPED_TEST(KeyedResolution, ARawAddOfAnElementOfAnotherClassIsRefusedBeforeAnythingChanges)
{
    auto& collection = entries(this->first);
    // The raw add puts one valid entry in place, so the checks below can show that the refused add
    // left the existing content alone.
    collection.basicAdd(this->child);
    const Stranger stranger = Stranger::create(this->model);

    observe::ScopedRecorder rec;
    const auto arguments = collections_fixture::refusalArguments([&] { collection.basicAdd(stranger); });
    // The refusal names the class it was given first and the class the collection admits second.
    EXPECT_EQ(arguments, (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.Stranger"),
                                                                           std::u16string(u"FrameworkFixtures.IntEntry")}));
    EXPECT_EQ(Brackets::of(*rec, &collection), kNoBracket);
    EXPECT_EQ(collection.getAllValues(), Elements{this->child});

    // Filed nowhere, so a raw remove has nothing to take out and reads no key.
    collection.basicRemove(stranger);
    EXPECT_EQ(Brackets::of(*rec, &collection), kNoBracket);
    EXPECT_EQ(collection.getAllValues(), Elements{this->child});
}

TYPED_TEST(KeyedResolution, TheGetterOfADestroyedHolderResolvesNothing)
{
    this->view(this->first).genericAdd(this->proxyOfChild());
    this->model.getImpl()->destroy(this->first);

    // The handle still reaches the destroyed holder's impl, so its getter can be called. The child
    // has no container at this point and would be adopted if the holder were alive, as the key
    // setter test shows.
    EXPECT_EQ(this->first.impl()->getEntries().getAllValues(), Elements{});
    EXPECT_EQ(this->child.impl()->basicContainer(), nullptr) << "a destroyed holder adopts nothing";
}
