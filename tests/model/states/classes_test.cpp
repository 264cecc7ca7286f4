// Sizes, indices, presence and empty builders of every data-store, state and timing class.
#include "../record_class_tests.hpp"
#include "state_fixture.hpp"

namespace states_test {
namespace {

// Runs the shared record-class checks once for each row of the state class table, then follows
// large unsigned values through the typed setter, the generic property access, a builder and a
// rollback.
INSTANTIATE_TEST_SUITE_P(States, EveryRecordClass, ::testing::ValuesIn(stateClasses()), rowName);

TEST(SampleTimeGraphEdge, HoldsNodeNumbersAboveTheLargestSignedOne)
{
    Model model = Model::create();
    SampleTimeGraphEdge edge = SampleTimeGraphEdge::create(model);
    // The first is 9223372036854775813, just above the signed 64-bit maximum; the second has all
    // bits set. The added 5 would be lost in a double, so a detour through one would show as well.
    const unsigned long big = (1ul << 63) + 5, biggest = ~0ul;
    edge.impl()->setSrcNodeIdx(big);
    edge.getImpl()->setPropertyValue(pkg().prop_SampleTimeGraphEdge_dstNodeIdx, valueOf<unsigned long>(biggest), Tag::PUBLIC_ACCESS);
    EXPECT_EQ(edge.impl()->getSrcNodeIdx(), big);
    EXPECT_EQ(edge.getImpl()->getPropertyValue(pkg().prop_SampleTimeGraphEdge_dstNodeIdx, Tag::PUBLIC_ACCESS).getValue<unsigned long>(),
              biggest);
    SampleTimeGraphEdge::Builder builder(model);
    builder.setOrAdd(pkg().prop_SampleTimeGraphEdge_srcNodeIdx, valueOf<unsigned long>(big));
    SampleTimeGraphEdge built(static_cast<const SampleTimeGraphEdge::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_EQ(built.impl()->getSrcNodeIdx(), big);
    // Abandoned, the old value above 2^63 comes back whole.
    {
        // No commit follows, so leaving the scope undoes the write of 1.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        edge.impl()->setSrcNodeIdx(1);
    }
    EXPECT_EQ(edge.impl()->getSrcNodeIdx(), big);
}

} // namespace
} // namespace states_test
