/*
 * A slot that holds a proxy is resolved here, and the tests check what the slot, the reference
 * counts and the recorded events look like afterwards. The first group reads single slots through
 * the iterator and through the index reference. The second uses a property with an opposite, where
 * an answer may be found and still not be stored. The last sends proxies of a wrong class and of a
 * subclass through each listed way of resolving. Slots are inspected through the listing that
 * includes proxies, because an ordinary read could itself change them.
 */
#include "sequence_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

// Adds both outcomes, so zero means that neither a successful nor an unsuccessful resolution was
// recorded.
std::size_t resolutionsAsked(observe::Recorder& recorder)
{
    return recorder.count(EventKind::ProxyResolved) + recorder.count(EventKind::ProxyUnresolved);
}

enum class Read { Iterator, Reference };

struct ReadCase {
    const char* name;
    Read read;
};

class SlotRead : public ::testing::TestWithParam<ReadCase> {
protected:
    // Reads position 0 the way the case says and returns what the read yields.
    static const ModelElement::Impl* readFirst(Sequence& s)
    {
        if (GetParam().read == Read::Iterator) {
            return (*s.begin()).getImpl();
        }
        // Indexing alone yields an assignable reference object; converting it to Child is what
        // performs the read.
        return static_cast<Child>(s[0]).getImpl();
    }
};

} // namespace

TEST_P(SlotRead, AResolvedSlotIsReadWithoutAskingTheFramework)
{
    World w;
    Child c = w.child();
    w.children().push_back(c);
    observe::ScopedRecorder rec;
    EXPECT_EQ(readFirst(w.children()), c.getImpl());
    EXPECT_EQ(resolutionsAsked(*rec), 0u);
}

TEST_P(SlotRead, AProxyIsReplacedInPlaceByItsElement)
{
    World w;
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    Child after = w.child();
    w.children().basicAdd(proxy);
    w.children().push_back(after);
    // Taken while slot 0 still holds the proxy, to show later that resolution does not invalidate
    // an existing position.
    const Sequence::iterator taken = w.children().begin();
    // Both counts are taken with the proxy in its slot. Replacing it moves the slot's one
    // reference: the proxy loses one and the target gains one.
    const std::int32_t proxyBefore = refs(proxy), targetBefore = refs(target);

    observe::ScopedRecorder rec;
    EXPECT_EQ(readFirst(w.children()), target.getImpl());

    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{target.getImpl(), after.getImpl()}));
    EXPECT_EQ(refs(proxy), proxyBefore - 1);
    EXPECT_EQ(refs(target), targetBefore + 1);
    EXPECT_EQ(bracketsOf(*rec, w.children()), Brackets{}) << "resolution is not a change of the collection";
    EXPECT_EQ((*taken).getImpl(), target.getImpl()) << "positions taken before read the resolved element";
}

TEST_P(SlotRead, AProxyWithoutElementStaysAndIsAskedAgainNextTime)
{
    World w;
    Child proxy = danglingProxy(w.model);
    w.children().push_back(proxy);
    observe::ScopedRecorder rec;
    EXPECT_EQ(readFirst(w.children()), proxy.getImpl());
    // A failed answer is not remembered: the second read asks again, which gives the two
    // unresolved events counted below.
    EXPECT_EQ(readFirst(w.children()), proxy.getImpl());
    EXPECT_EQ(rec->count(EventKind::ProxyUnresolved), 2u);
}

INSTANTIATE_TEST_SUITE_P(Reads, SlotRead,
                         ::testing::Values(ReadCase{"ThroughTheIterator", Read::Iterator},
                                           ReadCase{"ThroughTheReference", Read::Reference}),
                         caseName<ReadCase>);

TEST(SlotResolution, AFailedResolutionLeavesTheProxyAndEveryCount)
{
    World w;
    Child target = w.child();
    Child proxy = proxyOf(w.model, target);
    w.children().basicAdd(proxy);
    const std::int32_t proxyBefore = refs(proxy), targetBefore = refs(target);
    observe::ScopedFaultPlan faults;
    // The first request already throws, so the slot must keep its proxy and neither count may
    // move.
    faults->arm("resolveProxy", 1);
    EXPECT_THROW(*w.children().begin(), observe::InjectedFault);
    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{proxy.getImpl()}));
    EXPECT_EQ(refs(proxy), proxyBefore);
    EXPECT_EQ(refs(target), targetBefore);
}

TEST(SlotResolution, ASequenceWithoutOwnerResolvesInTheProxysModel)
{
    World w;
    // With no owner there is no owner's model to search, so the proxy's own model has to supply
    // the target.
    Sequence snapshot(nullptr, false, Meta::get().children.impl(), nullptr);
    Child target = w.child();
    snapshot.push_back(proxyOf(w.model, target));
    EXPECT_EQ((*snapshot.begin()).getImpl(), target.getImpl());
}

// ---------------------------------------------------------------- through a two-way reference

namespace {

// The last three settings use the plain reference property; they differ in whether the sequence
// has an owner and whether the target already points back to it.
enum class Opposite { ContainmentWithOpposite, NoOwner, OwnerNotHeld, OwnerHeld };

struct OppositeCase {
    const char* name;
    Opposite setting;
    // True when the slot must end up holding the target, false when it must keep the proxy.
    bool stored;
};

class SlotResolutionWithOpposite : public ::testing::TestWithParam<OppositeCase> {};

} // namespace

TEST_P(SlotResolutionWithOpposite, TheAnswerIsStoredOnlyWhenItHoldsTheOwnerOrTheSequenceIsAContainment)
{
    const OppositeCase& c = GetParam();
    World w;
    const Meta& m = Meta::get();
    // Only the containment case uses the children property; the inverse property is the same in
    // all four cases.
    const bool composite = c.setting == Opposite::ContainmentWithOpposite;
    Sequence s(c.setting == Opposite::NoOwner ? nullptr : w.parent.getImpl(), false,
               (composite ? m.children : m.links).impl(), m.holder.impl());
    Child target = w.child();
    if (c.setting == Opposite::OwnerHeld) {
        // What the owner's inverse test reads: the target holds the owner through the opposite.
        target.getImpl()->basicSetContainer(w.parent.getImpl(), m.holder, ModelElement::Impl::NO_INDEX);
    }
    Child proxy = proxyOf(w.model, target);
    s.basicAdd(proxy);
    s.resolveAll();
    // The sequence has one slot, so its front is the whole result. For OwnerNotHeld the target has
    // no container, the opposite does not lead back to the owner, and the proxy stays; for
    // OwnerHeld the container set above is the owner, so the target replaces the proxy.
    EXPECT_EQ(slotsOf(s).front(), c.stored ? target.getImpl() : proxy.getImpl());
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotResolutionWithOpposite,
                         ::testing::Values(OppositeCase{"Containment", Opposite::ContainmentWithOpposite, true},
                                           OppositeCase{"NoOwner", Opposite::NoOwner, false},
                                           OppositeCase{"OwnerNotHeld", Opposite::OwnerNotHeld, false},
                                           OppositeCase{"OwnerHeld", Opposite::OwnerHeld, true}),
                         caseName<OppositeCase>);

// ---------------------------------------------------------------- the class of what a proxy names

namespace {

// Every way a proxy's slot can be given what the proxy names.
struct ForeignCase {
    const char* name;
    // Receives the sequence with a proxy of the Stranger in slot 0 and a proxy of the SpecialChild
    // in slot 1, and must leave only slot 1 resolved.
    std::function<void(Sequence&, const Stranger&, const SpecialChild&)> call;
};

class ResolutionToAnotherClass : public ::testing::TestWithParam<ForeignCase> {};

} // namespace

// A proxy's identity can name an element of any class; a slot read as a Child must never
// come to hold a Stranger, while an element of a subclass is taken.
TEST_P(ResolutionToAnotherClass, LeavesTheProxyAndTakesASubclassElement)
{
    World w;
    const Stranger stranger = make<Stranger>(w.model);
    const SpecialChild special = make<SpecialChild>(w.model);
    const Child toStranger = proxyOf(w.model, stranger);
    w.children().basicAdd(toStranger);
    w.children().basicAdd(proxyOf(w.model, special));
    // Refusing the Stranger must also give back any reference taken while looking it up, so this
    // count is compared after the call.
    const std::int32_t strangerBefore = refs(stranger);

    GetParam().call(w.children(), stranger, special);

    EXPECT_EQ(slotsOf(w.children()), (std::vector<const ModelElement::Impl*>{toStranger.getImpl(), special.getImpl()}));
    EXPECT_EQ(refs(stranger), strangerBefore);
    EXPECT_EQ(stranger.getImpl()->basicContainer(), nullptr);
}

// The value listing has size 1 because the proxy left in slot 0 is not listed, while the
// SpecialChild from slot 1 is.
INSTANTIATE_TEST_SUITE_P(
    Calls, ResolutionToAnotherClass,
    ::testing::Values(
        ForeignCase{"ResolveAll", [](Sequence& s, const Stranger&, const SpecialChild&) { s.resolveAll(); }},
        ForeignCase{"ResolveLocal", [](Sequence& s, const Stranger&, const SpecialChild&) { s.resolveLocal(); }},
        ForeignCase{"ValueListing",
                    [](Sequence& s, const Stranger&, const SpecialChild&) { EXPECT_EQ(s.getAllValues().size(), 1u); }},
        ForeignCase{"ReadThroughTheIterator",
                    [](Sequence& s, const Stranger&, const SpecialChild&) {
                        // Each dereference resolves one slot, so the loop has to go on past slot
                        // 0, which stays a proxy, to reach slot 1.
                        for (Sequence::iterator it = s.begin(); it != s.end(); ++it) {
                            (void)*it;
                        }
                    }},
        ForeignCase{"ReadThroughTheReference",
                    [](Sequence& s, const Stranger&, const SpecialChild&) {
                        (void)static_cast<Child>(s[0]);
                        (void)static_cast<Child>(s[1]);
                    }},
        ForeignCase{"ReplaceProxy",
                    [](Sequence& s, const Stranger& stranger, const SpecialChild& special) {
                        // Explicit replacement reports the wrong class by throwing, where the
                        // other ways leave the proxy silently. Catching it here lets slot 1 be
                        // replaced and the shared checks run.
                        EXPECT_THROW(s.replaceProxy(stranger, 0), foundation::core::except::IMsgIDException);
                        s.replaceProxy(special, 1);
                    }},
        ForeignCase{"ContainsProxyTo",
                    [](Sequence& s, const Stranger& stranger, const SpecialChild& special) {
                        // The answer is false even though the proxy in slot 0 names this very
                        // element, because the slot could not take it. The test for the
                        // SpecialChild is true and also puts that element into slot 1.
                        EXPECT_FALSE(s.basicContainsProxyTo(stranger));
                        EXPECT_TRUE(s.basicContainsProxyTo(special));
                    }}),
    caseName<ForeignCase>);
