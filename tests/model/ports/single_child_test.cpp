// The single containment of the port records: the setter's order of steps, the resolving
// getter's treatment of dead children, and what creation and handles answer.
#include "port_fixture.hpp"

#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

namespace observe = qf::zero::observe;

TEST(SingleChild, SettingTheHeldChildOrNullOnAnEmptyOwnerDoesNothing)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo child = AUTOSARInportInfo::create(model);
    port.setAutosarInfo(child);
    // Recording starts after the first set, so the counts leave out the transactions that built
    // the fixture.
    observe::ScopedRecorder rec;
    port.setAutosarInfo(child);
    // A null child on a fresh port that holds none. The create accounts for the one transaction
    // counted below; a setter that opened its own would make it two or more.
    InportInformation::create(model).setAutosarInfo(AUTOSARInportInfo());
    EXPECT_EQ(rec->count(observe::EventKind::TransactionBegun), 1u) << "only the create";
    EXPECT_EQ(rec->count(observe::EventKind::NotifyModifying), 0u);
}

TEST(SingleChild, ReplacingUncontainsTheOldBeforeContainingTheNewInOneTransaction)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo old = AUTOSARInportInfo::create(model);
    AUTOSARInportInfo next = AUTOSARInportInfo::create(model);
    port.setAutosarInfo(old);
    observe::ScopedRecorder rec;
    port.setAutosarInfo(next);
    EXPECT_EQ(rec->count(observe::EventKind::TransactionBegun), 1u);
    // Replacing counts as one change of the property, so there is one notification, not one for
    // the removal and another for the insertion.
    const auto notified = rec->of(observe::EventKind::NotifyModifying);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified.front().index, pkg().prop_InportInformation_autosarInfo.impl()->getIndex());
    const auto cleared = rec->of(observe::EventKind::ContainerCleared);
    const auto set = rec->of(observe::EventKind::ContainerSet);
    ASSERT_EQ(cleared.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(cleared.front().subject, old.getImpl());
    EXPECT_EQ(set.front().subject, next.getImpl());
    // Finds where an event stands in the recorded sequence by its kind and subject. When nothing
    // matches it answers the number of events, which is past every real position, so a missing
    // clear could not pass as the earlier one.
    auto position = [&](const observe::Event& e) {
        for (std::size_t i = 0; i < rec->events.size(); ++i) {
            if (rec->events[i].kind == e.kind && rec->events[i].subject == e.subject) {
                return i;
            }
        }
        return rec->events.size();
    };
    // The old child must have lost its container before the new one gains it. The two lists above
    // are each filtered by kind and cannot show this order.
    EXPECT_LT(position(cleared.front()), position(set.front()));
    EXPECT_FALSE(old.getImpl()->container());
    EXPECT_EQ(next.getImpl()->container(), port);
}

TEST(SingleChild, AChildOfAnotherModelIsRefusedBeforeATransactionOpens)
{
    Model model = Model::create();
    Model other = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo foreign = AUTOSARInportInfo::create(other);
    observe::ScopedRecorder rec;
    EXPECT_ANY_THROW(port.setAutosarInfo(foreign));
    // The recorder starts after all the creates, so zero means the check on the child's model
    // comes before the setter opens anything, and there is nothing to roll back.
    EXPECT_EQ(rec->count(observe::EventKind::TransactionBegun), 0u);
    EXPECT_FALSE(port.impl()->hasAutosarInfo());
}

TEST(SingleChild, ADeadChildOfTheOwnersModelIsAnsweredAndOneOfAnotherModelForgotten)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo child = AUTOSARInportInfo::create(model);
    port.setAutosarInfo(child);
    child.getImpl()->invalidate();
    // Compares implementation pointers because the handle itself tests false once the child is
    // invalidated, so the getter's answer would otherwise look like no child at all.
    EXPECT_EQ(port.impl()->getAutosarInfo().getImpl(), child.getImpl());
    EXPECT_FALSE(port.impl()->getAutosarInfo()) << "a dead handle tests false";

    // A child held across models only through the raw setter, as a loader may leave it.
    Model other = Model::create();
    AUTOSARInportInfo foreign = AUTOSARInportInfo::create(other);
    // The full setter refuses a child of another model, as the test above shows; the raw one
    // stores it without that check.
    port.impl()->basicSetAutosarInfo(foreign);
    foreign.getImpl()->invalidate();
    // This read has a side effect: it drops the dead foreign child from the field. The presence
    // check has to follow it, since that check is what shows the field was cleared.
    EXPECT_EQ(port.impl()->getAutosarInfo().getImpl(), nullptr);
    EXPECT_FALSE(port.impl()->hasAutosarInfo()) << "the field was cleared";
}

TEST(Handles, CreateMakesOneCommittedElementWithTheGivenUuidAndNullOrDeadHandlesTestFalse)
{
    Model model = Model::create();
    // Taken from the model beforehand, so the element can be compared with a known identifier and
    // looked up by it.
    const boost::uuids::uuid uuid = model.getImpl()->newUuid();
    InportInformation::metaClass(); // the meta package is made first, in transactions of its own
    observe::ScopedRecorder rec;
    InportInformation port = InportInformation::create(model, uuid);
    EXPECT_EQ(rec->count(observe::EventKind::TransactionCommitted), 1u);
    // Counted for this port alone, so a notification about another element could not stand in for
    // it.
    EXPECT_EQ(rec->count(observe::EventKind::NotifyCreated, port.getImpl()), 1u);
    EXPECT_EQ(port.getImpl()->getUuid(), uuid);
    EXPECT_EQ(model.getImpl()->findElement(uuid), port);
    EXPECT_TRUE(InportInformation::Uuid().is_nil());
    EXPECT_FALSE(InportInformation());
    // The same handle tested true while the element lived; destroying the element is enough to
    // make it false, without resetting the handle.
    port.getImpl()->destroy();
    EXPECT_FALSE(port);
}

} // namespace
} // namespace ports_test
