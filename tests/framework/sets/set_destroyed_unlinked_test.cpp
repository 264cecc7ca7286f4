// What a set holds without a link is not told of its destruction: a proxy in the side table
// gets no upkeep, and an element of another model that resolution filed is held without a link
// from this owner. A destroyed member of this model leaves with its link; these stay where they
// are until something here takes them out.
#include "set_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace set_fixture;

namespace {

using Elements = std::vector<ModelElement>;

const std::u16string kPeer = u"set-destroyed-unlinked-peer";

struct SetDestroyedUnlinked : ::testing::Test {
    Model model = Model::create();
    Model peer = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
    GenericCollectionInterface& view = *set.getGenericInterface();

    SetDestroyedUnlinked() { peer.getImpl()->setIdentity(kPeer); }
    ~SetDestroyedUnlinked() override { peer.getImpl()->setIdentity(u""); }

    // A placeholder here for `target`, an element of the peer model.
    Child proxyIntoPeer(const Child& target) const
    {
        return Child(new ProbeImpl(model, boost::uuids::nil_uuid(), ProxyId{ElementId{uuidToText(target.getImpl()->getUuid()), u""}, kPeer}));
    }
    // The set as the holder's getter hands it out, its proxies resolved first.
    Elements resolvedValues() const { return holder.impl()->getChildren().getAllValues(); }
};

} // namespace

// The destroyed proxy keeps its identity, so the next resolving read still finds the element it
// named and files it (contained by the holder when it is of this model, unlinked when of
// another), and its entry leaves the table then. Until then it is listed as the invalid handle
// it is, and the generic remove passes it over as it passes over every destroyed element.
TEST_F(SetDestroyedUnlinked, ADestroyedProxyStaysInTheSideTableAndAResolvingReadFilesItsElement)
{
    for (const bool foreignTarget : {false, true}) {
        SCOPED_TRACE(foreignTarget ? "a proxy into another model" : "a proxy into this model");
        const Child target = make(foreignTarget ? peer : model);
        const Child proxy = foreignTarget ? proxyIntoPeer(target) : proxyOf(model, target);
        set.insert(proxy);
        model.getImpl()->destroy(proxy);
        ASSERT_FALSE(proxy);

        EXPECT_EQ(set.getAllValuesAndProxies(), Elements{proxy});
        view.genericRemove(proxy);
        EXPECT_EQ(set.proxyCount(), 1u);

        EXPECT_EQ(resolvedValues(), Elements{target});
        EXPECT_EQ(set.proxyCount(), 0u);
        EXPECT_EQ(target.getImpl()->basicContainer(), foreignTarget ? nullptr : holder.getImpl());
        view.genericClear();
    }
}

// An element of another model that its own model destroys stays a member: no resolving read
// lets go of it, and no containment test or generic remove finds it. A clear takes it out.
TEST_F(SetDestroyedUnlinked, AMemberOfAnotherModelThatItsModelDestroysStaysInTheSet)
{
    const Child foreign = make(peer);
    set.insert(proxyIntoPeer(foreign));
    ASSERT_EQ(resolvedValues(), Elements{foreign});
    peer.getImpl()->destroy(foreign);
    ASSERT_FALSE(foreign);

    EXPECT_EQ(resolvedValues(), Elements{foreign});
    EXPECT_EQ(view.genericSize(), 1u);
    EXPECT_FALSE(view.genericContains(foreign));
    view.genericRemove(foreign);
    EXPECT_EQ(set.getAllValues(), Elements{foreign});
    view.genericClear();
    EXPECT_TRUE(set.getAllValues().empty());
}
