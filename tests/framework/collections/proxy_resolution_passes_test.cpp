// The two passes over a proxy side table: which proxies each one tries, which it files and
// which it leaves, and what they leave untouched (no bracket, no notice, no link but the
// container link of a child of this model nothing contained).
#include "resolution_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace resolution_fixture;
using observe::EventKind;

namespace {

// FiledUnlinked: filed without a container link, as an element of another model is.
enum class Outcome { Filed, FiledUnlinked, LeftUntried, LeftTried };

struct Made {
    Item proxy;
    ModelElement target; // empty when the proxy names nothing
};

struct Row {
    const char* what;
    Outcome underLocal;
    Outcome underAll;
    std::function<Made(const Scene&, int key)> make;
};

const Row kRows[] = {
    {"names an element of this model", Outcome::Filed, Outcome::Filed,
     [](const Scene& s, int key) {
         Item target = makeItem(s.model, key);
         return Made{s.proxyFor(target), target};
     }},
    {"names an element of the peer model", Outcome::LeftUntried, Outcome::FiledUnlinked,
     [](const Scene& s, int key) {
         Item target = makeItem(s.peer, key);
         return Made{s.proxyFor(target, kPeer), target};
     }},
    {"has an empty model part", Outcome::LeftUntried, Outcome::LeftTried,
     [](const Scene& s, int key) {
         Item target = makeItem(s.model, key);
         return Made{s.proxyFor(target, std::u16string()), target};
     }},
    {"names nothing", Outcome::LeftTried, Outcome::LeftTried, [](const Scene& s, int) { return Made{s.dangling(), {}}; }},
    {"names an element no longer valid", Outcome::LeftTried, Outcome::LeftTried,
     [](const Scene& s, int key) {
         Item target = s.invalidated(key);
         return Made{s.proxyFor(target), target};
     }},
    {"names an element of another class", Outcome::LeftTried, Outcome::LeftTried,
     [](const Scene& s, int) {
         Other target = s.stranger();
         return Made{s.proxyFor(target), target};
     }},
};

template <class C>
class ResolutionPasses : public ::testing::Test, protected Scene {};
TYPED_TEST_SUITE(ResolutionPasses, ResolvingKinds);

} // namespace

TYPED_TEST(ResolutionPasses, EachPassFilesWhatItCanResolveAndLeavesTheRest)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        const Item member = makeItem(this->model, 100);
        c.hold(member);
        std::vector<Made> made;
        int key = 0;
        for (const Row& row : kRows) {
            made.push_back(row.make(*this, ++key));
            c.addProxy(made.back().proxy);
        }

        observe::ScopedRecorder rec;
        (c.*pass.run)();

        std::size_t filed = 0;
        std::size_t linked = 0;
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(kRows[i].what);
            const Outcome expected = pass.run == &ReferenceCollection::resolveLocal ? kRows[i].underLocal : kRows[i].underAll;
            const Made& m = made[i];
            EXPECT_EQ(resolutionsOf(rec, m.proxy), expected == Outcome::LeftUntried ? 0u : 1u);
            if (expected == Outcome::Filed || expected == Outcome::FiledUnlinked) {
                ++filed;
                const bool link = expected == Outcome::Filed;
                linked += link ? 1 : 0;
                EXPECT_FALSE(c.waits(m.proxy));
                EXPECT_TRUE(c.holds(m.target));
                EXPECT_EQ(handlesOn(m.proxy), 1) << "the table let go of the proxy";
                EXPECT_EQ(handlesOn(m.target), 2) << "the container holds the element once";
                EXPECT_EQ(m.target.getImpl()->basicContainer(), link ? this->owner.getImpl() : nullptr);
            } else {
                EXPECT_TRUE(c.waits(m.proxy));
                EXPECT_FALSE(m.target.getImpl() && c.holds(m.target));
                EXPECT_EQ(handlesOn(m.proxy), 2);
            }
        }
        EXPECT_TRUE(c.holds(member));
        EXPECT_EQ(c.holding(), 1 + filed);
        EXPECT_EQ(c.waiting(), made.size() - filed);
        EXPECT_EQ(c.offered.size(), filed) << "only usable resolutions reach resolveAdd";
        expectNoRecordedChange(rec, c.subject(), this->owner, linked);
    }
}

TYPED_TEST(ResolutionPasses, TheLocalPassGoesByTheProxysIdentityNotByItsKey)
{
    const Item here = makeItem(this->model, 1);
    const Item there = makeItem(this->peer, 2);
    const Item local = this->proxyFor(here);
    const Item foreign = this->proxyFor(there, kPeer);
    TypeParam c(this->owner.getImpl());
    c.fileUnder(*foreign.getImpl()->getProxyId(), local);
    c.fileUnder(*local.getImpl()->getProxyId(), foreign);

    observe::ScopedRecorder rec;
    c.resolveLocal();
    EXPECT_TRUE(c.holds(here));
    EXPECT_FALSE(c.waits(local));
    EXPECT_TRUE(c.waits(foreign));
    EXPECT_EQ(resolutionsOf(rec, foreign), 0u);
}

TYPED_TEST(ResolutionPasses, AProxyThatHasBecomeItsElementIsFiledAsItself)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        const Item proxy = this->dangling();
        c.addProxy(proxy);
        proxy.getImpl()->clearProxyState();

        (c.*pass.run)();
        EXPECT_TRUE(c.holds(proxy));
        EXPECT_EQ(c.waiting(), 0u);
    }
}

TYPED_TEST(ResolutionPasses, WithoutATableOrWithAnEmptyOneNothingIsCalled)
{
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        TypeParam c(this->owner.getImpl());
        observe::ScopedRecorder rec;
        (c.*pass.run)();
        EXPECT_EQ(c.table(), nullptr) << "resolution never makes a table";

        const Item proxy = this->dangling();
        c.addProxy(proxy);
        c.removeProxy(proxy);
        rec->clear();
        (c.*pass.run)();
        EXPECT_TRUE(rec->events.empty());
        EXPECT_TRUE(c.offered.empty());
        EXPECT_NE(c.table(), nullptr);
    }
}

TYPED_TEST(ResolutionPasses, TheFullPassResolvesNothingForACollectionWithoutOwner)
{
    const Item here = makeItem(this->model, 1);
    const Item there = makeItem(this->peer, 2);
    const Item local = this->proxyFor(here);
    const Item foreign = this->proxyFor(there, kPeer);
    TypeParam c(nullptr);
    c.addProxy(local);
    c.addProxy(foreign);

    observe::ScopedRecorder rec;
    c.resolveAll();
    EXPECT_TRUE(rec->events.empty());
    EXPECT_EQ(c.waiting(), 2u);
    EXPECT_EQ(c.holding(), 0u);

    c.resolveLocal();
    EXPECT_TRUE(c.holds(here)) << "the local pass does not ask for an owner";
    EXPECT_TRUE(c.waits(foreign));
}

TYPED_TEST(ResolutionPasses, ThroughATwoWayRelationTheFullPassWaitsForTheBackReference)
{
    const meta::Property& opposite = ResolutionMeta::get().holder;
    const Item target = makeItem(this->model, 1);
    const Item proxy = this->proxyFor(target);
    TypeParam full(this->owner.getImpl(), Meta::get().items, opposite.impl());
    TypeParam local(this->owner.getImpl(), Meta::get().items, opposite.impl());
    full.addProxy(proxy);
    local.addProxy(proxy);
    const std::int32_t propertyRefs = opposite.getImpl()->getRefCount();

    full.resolveAll();
    EXPECT_TRUE(full.waits(proxy));
    EXPECT_TRUE(full.offered.empty()) << "a failed back-reference test keeps resolveAdd out of it";
    EXPECT_EQ(opposite.getImpl()->getRefCount(), propertyRefs);

    local.resolveLocal();
    EXPECT_TRUE(local.holds(target)) << "the local pass makes no back-reference test";

    target.getImpl()->basicSetContainer(this->owner.getImpl(), opposite, ModelElement::Impl::NO_INDEX);
    full.resolveAll();
    EXPECT_TRUE(full.holds(target));
    EXPECT_FALSE(full.waits(proxy));
    EXPECT_EQ(opposite.getImpl()->getRefCount(), propertyRefs + 1) << "only the target's container link holds one more";
}
