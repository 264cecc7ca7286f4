// A unique sequence never holds one proxy twice: every way of putting an element in finds
// the very proxy in a slot, as it finds an element it holds.
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace seqfix;
using observe::EventKind;

namespace {

using seqfix::PrintTo;

GenericSequenceInterface& viewOf(Sequence& s) { return dynamic_cast<GenericSequenceInterface&>(*s.getGenericInterface()); }

struct OfferCase {
    const char* name;
    // Offers `proxy`, which slot 0 holds, to the sequence; slot 1 holds another child.
    std::function<void(Sequence&, const Child& proxy)> offer;
    const char* message; // what the offer raises, "" for nothing
};

class HeldProxy : public ::testing::TestWithParam<OfferCase> {};

} // namespace

TEST_P(HeldProxy, IsNotPutIntoASecondSlotOfAUniqueSequence)
{
    const OfferCase& c = GetParam();
    World w;
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    Child proxy = danglingProxy(w.model);
    Child other = w.child();
    s.push_back(proxy);
    s.push_back(other);
    const std::int32_t proxyRefs = refs(proxy);

    observe::ScopedRecorder rec;
    EXPECT_EQ(raisedMessage([&] { c.offer(s, proxy); }), c.message);

    EXPECT_EQ(slotsOf(s), (Impls{proxy.getImpl(), other.getImpl()}));
    EXPECT_EQ(refs(proxy), proxyRefs);
    EXPECT_EQ(other.getImpl()->basicContainer(), w.parent.getImpl());
    EXPECT_EQ(rec->count(EventKind::ContainerCleared), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HeldProxy,
    ::testing::Values(OfferCase{"PushBack", [](Sequence& s, const Child& p) { s.push_back(p); }, ""},
                      OfferCase{"Insert", [](Sequence& s, const Child& p) { s.insert(s.end(), p); }, ""},
                      OfferCase{"GenericAdd", [](Sequence& s, const Child& p) { viewOf(s).genericAdd(p); }, ""},
                      OfferCase{"GenericInsert", [](Sequence& s, const Child& p) { viewOf(s).genericInsert(p, 2); }, ""},
                      OfferCase{"AssignOverAnotherSlot", [](Sequence& s, const Child& p) { s[1] = p; },
                                "CannotAddSecondObject"},
                      OfferCase{"GenericReplaceOfAnotherSlot", [](Sequence& s, const Child& p) { viewOf(s).genericReplace(p, 1); },
                                "CannotAddSecondObject"},
                      OfferCase{"AssignOverItsOwnSlot", [](Sequence& s, const Child& p) { s[0] = p; }, ""}),
    caseName<OfferCase>);

TEST(HeldProxyElsewhere, AnotherProxyOfTheSameElementIsStillTaken)
{
    // Two proxies are two entries until one resolves; resolution keeps the second a proxy.
    World w;
    Sequence s(w.parent.getImpl(), true, Meta::get().children.impl(), nullptr);
    Child target = w.child();
    Child first = proxyOf(w.model, target);
    Child second = proxyOf(w.model, target);
    s.push_back(first);
    s.push_back(second);
    EXPECT_EQ(slotsOf(s), (Impls{first.getImpl(), second.getImpl()}));
}
