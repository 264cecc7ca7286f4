#include "fixture.hpp"

#include "qf0/observe/recorder.hpp"

#include "../../support/message_id.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace qf::zero;
using fixture::Counter;

namespace {

struct ContainmentTest : ::testing::Test {
    Model model = Model::create();
    Counter owner = Counter::create(model);
    Counter other = Counter::create(model);
    Counter child = Counter::create(model);
    const meta::Property& count = fixture::Meta::get().count;
    const meta::Property& children = fixture::Meta::get().children;
};

} // namespace

TEST_F(ContainmentTest, ContainingAChildAgainThroughTheSamePropertyReleasesNothing)
{
    owner.getImpl()->_setContainedByThis(child.getImpl(), children);
    owner.getImpl()->_setContainedByThis(child.getImpl(), children);
    EXPECT_TRUE(owner.impl()->inverseRemoved.empty());
    EXPECT_EQ(child.getImpl()->container(), owner);
}

TEST_F(ContainmentTest, AChildLeavesItsOldSlotWhenContainedElsewhere)
{
    owner.getImpl()->_setContainedByThis(child.getImpl(), children);
    owner.getImpl()->_setContainedByThis(child.getImpl(), count);
    EXPECT_EQ(owner.impl()->inverseRemoved, std::vector<std::uint64_t>{2}) << "another property of the same owner";

    other.getImpl()->_setContainedByThis(child.getImpl(), children);
    EXPECT_EQ(owner.impl()->inverseRemoved, (std::vector<std::uint64_t>{2, 1})) << "another owner";
    EXPECT_EQ(child.getImpl()->container(), other);
    EXPECT_EQ(child.getImpl()->containmentFeature(), children);
}

TEST_F(ContainmentTest, UncontainingClearsTheLink)
{
    owner.getImpl()->_setContainedByThis(child.getImpl(), children);
    ModelElement::Impl::_basicSetUncontained(child.getImpl());
    EXPECT_FALSE(child.getImpl()->container());
    EXPECT_FALSE(child.getImpl()->containmentFeature());
    EXPECT_FALSE(other.getImpl()->_inverseContainsThis(child.getImpl(), children));
}

// ---------------------------------------------------------------- containment stays a tree

namespace {

// top contains middle, middle contains bottom; bottom is offered one of them as a part.
struct CycleCase {
    const char* name;
    int levelsUp; // 0: bottom itself, 1: its container, 2: its container's container
};

class ContainmentCycle : public ContainmentTest, public ::testing::WithParamInterface<CycleCase> {};

} // namespace

TEST_P(ContainmentCycle, IsRefusedBeforeAnythingChanges)
{
    const meta::Property& parts = fixture::Meta::get().parts;
    Counter& top = owner;
    Counter& middle = other;
    Counter& bottom = child;
    top.getImpl()->_setContainedByThis(middle.getImpl(), parts);
    middle.getImpl()->_setContainedByThis(bottom.getImpl(), parts);
    Counter* const chain[] = {&bottom, &middle, &top};
    Counter& offered = *chain[GetParam().levelsUp];

    observe::ScopedRecorder rec;
    Transaction t = model.getImpl()->beginTransaction(false);
    EXPECT_EQ(test_support::messageOf([&] { bottom.getImpl()->checkCompatibleModel(offered.getImpl(), parts); }), "CannotContainItself");
    EXPECT_EQ(test_support::messageOf([&] { bottom.getImpl()->_setContainedByThis(offered.getImpl(), parts); }), "CannotContainItself");
    t.commit();

    EXPECT_EQ(rec->count(observe::EventKind::ContainerSet), 0u);
    EXPECT_EQ(rec->count(observe::EventKind::ContainerCleared), 0u);
    EXPECT_TRUE(owner.impl()->inverseRemoved.empty() && other.impl()->inverseRemoved.empty() &&
                child.impl()->inverseRemoved.empty());
    EXPECT_FALSE(top.getImpl()->container());
    EXPECT_EQ(middle.getImpl()->container(), top);
    EXPECT_EQ(bottom.getImpl()->container(), middle);
}

INSTANTIATE_TEST_SUITE_P(Ancestors, ContainmentCycle,
                         ::testing::Values(CycleCase{"Itself", 0}, CycleCase{"ItsContainer", 1},
                                           CycleCase{"ItsContainersContainer", 2}),
                         [](const ::testing::TestParamInfo<CycleCase>& p) { return std::string(p.param.name); });

TEST_F(ContainmentTest, APlainLinkBackToAContainerIsNoCycle)
{
    const meta::Property& parts = fixture::Meta::get().parts;
    owner.getImpl()->_setContainedByThis(child.getImpl(), parts);
    EXPECT_NO_THROW(child.getImpl()->checkCompatibleModel(owner.getImpl(), children)) << "only containment forms a tree";
}
