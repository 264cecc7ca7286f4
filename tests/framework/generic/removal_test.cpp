// Removing an element by identity, which reads the positions it passes through the resolving
// read, and removing the element at a position.
#include "generic_fixture.hpp"

#include <gtest/gtest.h>

using namespace genfix;
using observe::EventKind;

namespace {

// A sequence "pBqCr" of resolvable proxies p, q, r (standing for P, Q, R) between B and C.
struct ProxyScene : World {
    ProxyScene()
    {
        for (char letter : {'p', 'q', 'r'}) {
            // Maps each proxy letter to its capital, 'q' to 'Q', so a resolved entry shows in the
            // read text as a change of case. Naming comes before the fill, which would otherwise
            // make plain items for p, q and r.
            name(letter, proxyOf(model, (*this)(static_cast<char>(letter - 'a' + 'A'))));
        }
        fill(items(), "pBqCr");
    }
};

} // namespace

// C stands at 3, so positions 0 to 2 are read first and p and q turn into P and Q; the search
// stops at C and r is never read.
TEST(GenericRemove, RemovesTheFirstMatchResolvingOnlyTheProxiesBeforeIt)
{
    ProxyScene w;
    observe::ScopedRecorder rec;
    w.view().genericRemove(w('C'));
    EXPECT_EQ(w.read(w.items()), "PBQr");
    EXPECT_EQ(w('C').getImpl()->basicContainer(), nullptr);
    // Two proxies were resolved on the way, yet there is only one bracket, the removal's own:
    // resolving does not count as a change.
    EXPECT_EQ(bracketsOf(*rec, w.items()), (Brackets{1, 1, 0, 1}));
}

// With no match the search runs to the end and resolves all three proxies, so the entries differ
// afterwards although no bracket was opened.
TEST(GenericRemove, AnElementNotHeldRemovesNothingButResolvesEveryProxy)
{
    ProxyScene w;
    observe::ScopedRecorder rec;
    EXPECT_NO_THROW(w.view().genericRemove(w('Z')));
    EXPECT_EQ(w.read(w.items()), "PBQCR");
    EXPECT_EQ(bracketsOf(*rec, w.items()), Brackets{});
}

// A stands at 0 and 2; the search ends with the first removal, so the second A stays.
TEST(GenericRemove, AnElementHeldTwiceLosesOnlyItsFirstPosition)
{
    World w;
    w.fill(w.items(), "ABAC");
    w.view().genericRemove(w('A'));
    EXPECT_EQ(w.read(w.items()), "BAC");
}

// The entry q becomes Q as position 2 is read and is compared only then, so it matches; r lies
// behind it and stays a proxy.
TEST(GenericRemove, AnElementHeldAsAProxyIsFoundOnceTheProxyResolves)
{
    ProxyScene w;
    w.view().genericRemove(w('Q'));
    EXPECT_EQ(w.read(w.items()), "PBCr");
}

// A proxy passed in matches only an entry that still holds it after the resolving read.
TEST(GenericRemove, AProxyPassedInMatchesOnlyWhereItStaysAProxy)
{
    World w;
    w.name('p', proxyOf(w.model, w('X')));
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "pd");
    // Reading position 0 turns p into X, which is no longer the object passed in, and d is another
    // object, so nothing is removed. The later call with d succeeds because d cannot resolve and
    // stays itself.
    w.view().genericRemove(w('p'));
    EXPECT_EQ(w.read(w.items()), "Xd");
    w.view().genericRemove(w('d'));
    EXPECT_EQ(w.read(w.items()), "X");
    EXPECT_EQ(w('d').getImpl()->basicContainer(), nullptr);
}

namespace {

struct RemoveAtCase {
    const char* name;
    std::uint64_t index;
    char removed;
    const char* after;
};

class GenericRemoveAt : public ::testing::TestWithParam<RemoveAtCase> {};

} // namespace

// The text shows that the entry is gone; the container check shows that the owner's link was
// cleared too, which the text alone would not reveal.
TEST_P(GenericRemoveAt, RemovesThatPositionAndUnlinksIt)
{
    const RemoveAtCase& c = GetParam();
    World w;
    w.fill(w.items(), "ABC");
    w.view().genericRemoveAt(c.index);
    EXPECT_EQ(w.read(w.items()), c.after);
    EXPECT_EQ(w(c.removed).getImpl()->basicContainer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, GenericRemoveAt,
                         ::testing::Values(RemoveAtCase{"First", 0, 'A', "BC"}, RemoveAtCase{"Middle", 1, 'B', "AC"},
                                           RemoveAtCase{"Last", 2, 'C', "AB"}),
                         caseName<RemoveAtCase>);

TEST(GenericRemoveAtProxy, AResolvableProxyIsUnlinkedAsItsElement)
{
    World w;
    const Item x = w('X');
    // The fill links only the proxy p to the owner, so X is linked by hand; without this its
    // container would be null from the start and the check after the removal would prove nothing.
    w.owner.impl()->_setContainedByThis(x.getImpl(), Meta::get().items);
    w.name('p', proxyOf(w.model, x));
    w.fill(w.items(), "Ap");
    w.view().genericRemoveAt(1);
    EXPECT_EQ(w.read(w.items()), "A");
    EXPECT_EQ(x.getImpl()->basicContainer(), nullptr);
    EXPECT_EQ(w('p').getImpl()->basicContainer(), w.owner.getImpl()) << "the proxy had been replaced";
}

// Resolution finds no target, so the entry is still d when it is removed, and the link to clear is
// the proxy's own.
TEST(GenericRemoveAtProxy, AnUnresolvableProxyIsUnlinkedAsItself)
{
    World w;
    w.name('d', danglingProxy(w.model));
    w.fill(w.items(), "dA");
    w.view().genericRemoveAt(0);
    EXPECT_EQ(w.read(w.items()), "A");
    EXPECT_EQ(w('d').getImpl()->basicContainer(), nullptr);
}

TEST(GenericRemoveAtFilter, TheRemovedElementLeavesTheFilter)
{
    World w;
    FilteredSequence s(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    s.installFilter();
    w.fill(s, "AB");
    // B has to stay in the filter as well: its loss would make the membership test deny an element
    // that is still held.
    viewOf(s).genericRemoveAt(0);
    EXPECT_FALSE(s.filter().contains(w('A').getImpl()->getUuid()));
    EXPECT_TRUE(s.filter().contains(w('B').getImpl()->getUuid()));
}
