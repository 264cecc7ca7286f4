#include "fixture.hpp"

#include <gtest/gtest.h>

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
