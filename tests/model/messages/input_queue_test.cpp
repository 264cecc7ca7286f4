// Input queues: the enumeration attributes as framework values (any 32-bit number kept, only
// a value of the property's own enumeration taken), and the floating-point equality of the
// capacity setter (a NaN is always a change, -0.0 is no change from 0.0).
#include "message_fixture.hpp"

#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace messages_test {
namespace {

using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;
using qf::zero::values::makeEnumeratorValue;

// Exercises a fresh InputQueue through the framework's generic property calls and through its
// typed setters. The enumeration tests loop over enumCases(), where a row pairs one property with
// its own enumeration and with the other row's, so the same checks run for both attributes. The
// capacity tests count recorder events to tell a write that took place from one the setter
// dropped. Model and queue are rebuilt for each test, but the rows within one test share them.
class Queue : public ::testing::Test {
protected:
    Model model = Model::create();
    InputQueue queue = InputQueue::create(model);
    ModelElement::Impl& impl() { return *queue.getImpl(); }
};

// Reads the cell as 64 bits with an unchecked cast, so pass it enumeration values and not, say,
// the result of valueOf<int>.
std::int64_t cellOf(const Value& v) { return *static_cast<const std::int64_t*>(v.getCell()); }

struct EnumCase {
    const char* name;
    const meta::Property* property;
    const meta::Enum* type;
    // Source of a value whose number is acceptable but whose type is not.
    const meta::Enum* otherEnum;
};

std::vector<EnumCase> enumCases()
{
    return {{"queueType", &pkg().prop_InputQueue_queueType, &pkg().enum_QueueType, &pkg().enum_QueuePriorityOrder},
            {"queuePriorityOrder", &pkg().prop_InputQueue_queuePriorityOrder, &pkg().enum_QueuePriorityOrder, &pkg().enum_QueueType}};
}

TEST_F(Queue, EnumerationValuesAreTheStoredNumberWidenedWithItsSign)
{
    for (const EnumCase& c : enumCases()) {
        const Value fresh = impl().getPropertyValue(*c.property, Tag::PUBLIC_ACCESS);
        EXPECT_EQ(fresh.getType(), *c.type) << c.name;
        EXPECT_EQ(cellOf(fresh), 0) << c.name;

        // A negative number shows the sign is kept: a 32-bit -1 widened without its sign would
        // read back as 4294967295.
        impl().setPropertyValue(*c.property, makeEnumeratorValue(*c.type, -1), Tag::PUBLIC_ACCESS);
        EXPECT_EQ(cellOf(impl().getPropertyValue(*c.property, Tag::PUBLIC_ACCESS)), -1) << c.name;
        // No range test: a number no literal has is kept as it comes.
        impl().setPropertyValue(*c.property, makeEnumeratorValue(*c.type, 7), Tag::PUBLIC_ACCESS);
        EXPECT_EQ(cellOf(impl().getPropertyValue(*c.property, Tag::PUBLIC_ACCESS)), 7) << c.name;
    }
    // The 7 written in the first pass is still there, as the second pass writes the other
    // property; the typed getter gives the same number.
    EXPECT_EQ(static_cast<int>(queue.impl()->getQueueType()), 7);
}

TEST_F(Queue, OnlyAValueOfThePropertysOwnEnumerationIsTaken)
{
    for (const EnumCase& c : enumCases()) {
        // Both wrong values carry 1, which the right enumeration would take, so the refusal can
        // come from the type alone.
        for (const Value& wrong : {makeEnumeratorValue(*c.otherEnum, 1), valueOf<int>(1)}) {
            EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
                [&] { impl().setPropertyValue(*c.property, wrong, Tag::PUBLIC_ACCESS); }))
                << c.name;
            // A new builder for each wrong value, so an empty bit set afterwards speaks for this
            // refusal.
            InputQueue::Builder builder;
            EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>([&] { builder.setOrAdd(*c.property, wrong); })) << c.name;
            EXPECT_TRUE(builder.bits().none());
        }
        EXPECT_EQ(cellOf(impl().getPropertyValue(*c.property, Tag::PUBLIC_ACCESS)), 0) << c.name;
    }
}

TEST_F(Queue, ANaNCapacityIsAChangeEveryTimeAndStaysChanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Stored before the recorder starts: both recorded writes then put NaN over NaN, which
    // compares unequal to itself and so counts as a change.
    queue.impl()->setQueueCapacity(nan);
    ScopedRecorder rec;
    // Holds both writes in one commit. The three begun transactions counted below are this one and
    // one for each setter call.
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    queue.impl()->setQueueCapacity(nan);
    queue.impl()->setQueueCapacity(nan);
    t.commit();
    EXPECT_EQ(rec->count(EventKind::NotifyModifying, queue.getImpl()), 2u);
    EXPECT_EQ(rec->count(EventKind::TransactionBegun), 3u);
    // Two writes to one queue end as one entry. The assertion must stop the test here, since the
    // next line indexes the list.
    ASSERT_EQ(model.getImpl()->lastCommittedChanges().size(), 1u);
    EXPECT_TRUE(model.getImpl()->lastCommittedChanges()[0]->isChanged(5));
    EXPECT_TRUE(std::isnan(queue.impl()->getQueueCapacity()));
}

TEST_F(Queue, NegativeZeroOverZeroIsNoChange)
{
    ScopedRecorder rec;
    queue.impl()->setQueueCapacity(-0.0);
    // -0.0 == 0.0 holds, so the setter leaves before it opens a transaction.
    EXPECT_EQ(rec->count(EventKind::TransactionBegun), 0u);
    // An equality check could not tell the zeros apart; the sign bit shows that the stored 0.0 was
    // not overwritten.
    EXPECT_FALSE(std::signbit(queue.impl()->getQueueCapacity()));
}

} // namespace
} // namespace messages_test
