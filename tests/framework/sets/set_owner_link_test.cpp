// A set clears a leaving member's container link only while the link names the set's owner:
// a member that a raw add filed while another holder contains it keeps that holder,
// whichever removal takes it out.
#include "set_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace set_fixture;

namespace {

// One way to take a member out. Some ways ignore the element passed in and empty the whole set,
// which removes it as well.
struct Removal {
    const char* name;
    std::function<void(ChildSet&, const Child&)> remove;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }

class SetRemovalLinks : public ::testing::TestWithParam<Removal> {
protected:
    Model model = Model::create();
    Holder first = Holder::create(model);
    Holder second = Holder::create(model);
    Child target = make(model);
    Child own = make(model);
};

} // namespace

TEST_P(SetRemovalLinks, AMemberAnotherHolderContainsKeepsItsContainer)
{
    ChildSet& set = childrenOf(first);
    // A second member that this holder does contain, so the range and clear removals meet both
    // kinds of link in one pass.
    set.insert(own);
    childrenOf(second).insert(target);
    // Order matters: the target is first contained by the second holder, and the raw add then
    // files it here without moving that link. An insert would have moved it to this holder.
    set.basicAdd(target);
    ASSERT_EQ(members(set).count(target), 1u) << "the raw add filed the target";

    GetParam().remove(set, target);

    EXPECT_EQ(members(set).count(target), 0u);
    EXPECT_EQ(target.getImpl()->basicContainer(), second.getImpl());
    EXPECT_EQ(target.getImpl()->containmentFeature(), Meta::get().children);
}

TEST_P(SetRemovalLinks, AMemberThisHolderContainsIsDetached)
{
    ChildSet& set = childrenOf(first);
    // Here insert makes the link name this set's own holder, so the same removals must now clear
    // it.
    set.insert(target);

    GetParam().remove(set, target);

    EXPECT_EQ(members(set).count(target), 0u);
    EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, SetRemovalLinks,
    ::testing::Values(Removal{"Erase", [](ChildSet& s, const Child& c) { s.erase(members(s).find(c)); }},
                      Removal{"EraseRange", [](ChildSet& s, const Child&) { s.eraseRange(members(s).cbegin(), members(s).cend()); }},
                      Removal{"GenericRemove", [](ChildSet& s, const Child& c) { s.getGenericInterface()->genericRemove(c); }},
                      Removal{"GenericClear", [](ChildSet& s, const Child&) { s.getGenericInterface()->genericClear(); }}),
    [](const ::testing::TestParamInfo<Removal>& param) { return std::string(param.param.name); });
