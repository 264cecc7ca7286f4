// A child that stands in two slots of one parent's sequence (two copies in a sequence that
// is not unique, or one proxy put in twice and resolved) leaves every slot when another
// parent takes it: a slot left behind would hold a child that names the other parent.
#include "sequence_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace seqfix;

namespace {

using seqfix::PrintTo;

GenericSequenceInterface& viewOf(Sequence& s) { return dynamic_cast<GenericSequenceInterface&>(*s.getGenericInterface()); }

struct TwoSlots {
    const char* name;
    // Makes the first parent's sequence hold `child` in two slots, with `other` between.
    std::function<void(World&, const Child& child, const Child& other)> fill;
};

const TwoSlots twoSlots[] = {
    {"TwoCopies", [](World& w, const Child& c, const Child& o) {
         w.children().push_back(c);
         w.children().push_back(o);
         w.children().push_back(c);
     }},
    {"OneProxyResolvedInTwoSlots", [](World& w, const Child& c, const Child& o) {
         Child proxy = proxyOf(w.model, c);
         w.children().basicAdd(proxy);
         w.children().push_back(o);
         w.children().basicAdd(proxy);
         w.children().resolveAll();
     }},
};

struct Taking {
    const char* name;
    // The second parent's sequence, which holds one child, takes `child`.
    std::function<void(Sequence&, const Child& child)> take;
};

const Taking takings[] = {
    {"PushBack", [](Sequence& s, const Child& c) { s.push_back(c); }},
    {"Insert", [](Sequence& s, const Child& c) { s.insert(s.begin(), c); }},
    {"GenericAdd", [](Sequence& s, const Child& c) { viewOf(s).genericAdd(c); }},
    {"ReplaceAt", [](Sequence& s, const Child& c) { s.replaceAt(*s.begin(), c); }},
    {"Assign", [](Sequence& s, const Child& c) { s[0] = c; }},
    {"ReplaceProxy", [](Sequence& s, const Child& c) {
         s.basicAdd(proxyOf(c.getImpl()->getModel(), c));
         s.replaceProxy(c, s.size() - 1);
     }},
};

class MovedChild : public ::testing::TestWithParam<std::tuple<TwoSlots, Taking>> {};

std::string movedName(const ::testing::TestParamInfo<std::tuple<TwoSlots, Taking>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

} // namespace

TEST_P(MovedChild, LeavesEverySlotOfItsFormerParent)
{
    const auto& [slots, taking] = GetParam();
    World w;
    Parent second = make<Parent>(w.model);
    Child moved = w.child();
    Child other = w.child();
    slots.fill(w, moved, other);
    ASSERT_EQ(slotsOf(w.children()), (Impls{moved.getImpl(), other.getImpl(), moved.getImpl()}));
    const std::int32_t before = refs(moved);
    childrenOf(second)->push_back(w.child());

    taking.take(*childrenOf(second), moved);

    EXPECT_EQ(slotsOf(w.children()), (Impls{other.getImpl()}));
    EXPECT_EQ(refs(moved), before - 1) << "two slots gone, one taken";
    EXPECT_EQ(moved.getImpl()->basicContainer(), second.getImpl());
    EXPECT_EQ(other.getImpl()->basicContainer(), w.parent.getImpl());
}

INSTANTIATE_TEST_SUITE_P(Ways, MovedChild, ::testing::Combine(::testing::ValuesIn(twoSlots), ::testing::ValuesIn(takings)),
                         movedName);

TEST(MovedChild, SequencesThatKeepNoContainmentLoseTheFirstCopyOnly)
{
    World w;
    Child c = w.child();
    Child other = w.child();
    // An owner's saved old values, and plain references.
    Sequence saved(nullptr, false, Meta::get().children.impl(), nullptr);
    Sequence links(w.parent.getImpl(), false, Meta::get().links.impl(), nullptr);
    for (Sequence* s : {&saved, &links}) {
        s->basicAdd(c);
        s->basicAdd(other);
        s->basicAdd(c);
        s->basicRemove(c);
        EXPECT_EQ(slotsOf(*s), (Impls{other.getImpl(), c.getImpl()}));
    }
}
