// createInto for each containment kind, and its failures leaving nothing behind.
#include "port_fixture.hpp"

#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

namespace ports_test {
namespace {

// The link is checked from both ends: the port's getter must return the child, and the child must
// name the port as its container and the port's model as its own.
TEST(CreateInto, ASingleChildIsMadeAttachedAndCommittedOnce)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo::Builder builder;
    AUTOSARInportInfo child = port.impl()->createIntoAutosarInfo(builder);
    EXPECT_EQ(port.impl()->getAutosarInfo(), child);
    EXPECT_EQ(child.getImpl()->container(), port);
    EXPECT_EQ(child.getImpl()->getModel(), model);
}

TEST(CreateInto, SequenceSetAndMapChildrenAreAddedByTheirCollections)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    CvDimsRuleTerm::Builder rule;
    port.impl()->createIntoCvDimsRules(rule);
    // One builder serves both calls and is not used up by the first, so the sequence ends with two
    // separate children.
    port.impl()->createIntoCvDimsRules(rule);
    EXPECT_EQ(port.impl()->getCvDimsRules().size(), 2u);
    HierCondInfo::Builder cond;
    HierCondInfo made = port.impl()->createIntoHierCondInfos(cond);
    EXPECT_EQ(port.impl()->getHierCondInfos().getAllValues(), std::vector<ModelElement>{made});

    NameToPortGroupIdxVectMap map = NameToPortGroupIdxVectMap::create(model);
    NameIntVectAssociation::Builder entry;
    const meta::Property& name = pkg().prop_NameIntVectAssociation_name;
    // An entry is filed under its name, so the builder needs one before createIntoEntries; u"g1"
    // is then the key the lookup below uses.
    entry.setOrAdd(name, valueOf<std::u16string>(u"g1"));
    NameIntVectAssociation filed = map.impl()->createIntoEntries(entry);
    EXPECT_EQ(map.impl()->getEntries()[u"g1"], filed);
    // A second entry under a taken key is refused and taken out of the model again.
    const std::size_t elements = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { map.impl()->createIntoEntries(entry); }));
    // The count was read after the first entry was made, so a refused second child still held by
    // the model would show here as one element more.
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    EXPECT_EQ(map.impl()->getEntries()[u"g1"], filed);
}

TEST(CreateInto, AFailingAttachLeavesNoOrphanAndNoReference)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo::Builder builder;
    const std::size_t elements = model.getImpl()->elementCount();
    // Two counts are kept because they catch different leftovers: elementCount covers what this
    // model holds, while liveCount also shows an implementation object that has left the model but
    // is kept alive by a stray reference.
    const std::int64_t live = qf::zero::ElementImpl::liveCount();
    {
        qf::zero::observe::ScopedFaultPlan faults;
        // The first pass through basicSetContainer fails, when the child already exists but is not
        // yet attached.
        faults->arm("basicSetContainer", 1);
        EXPECT_ANY_THROW(port.impl()->createIntoAutosarInfo(builder));
    }
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    EXPECT_FALSE(port.impl()->hasAutosarInfo());
    EXPECT_EQ(qf::zero::ElementImpl::liveCount(), live);
}

TEST(CreateInto, ABuilderOfAnotherClassOrNoBuilderIsRefusedBeforeAnythingIsMade)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSAROutportInfo::Builder other;
    const std::size_t elements = model.getImpl()->elementCount();
    // BuilderWrapper accepts a builder of any class at compile time, so the mismatch can only be
    // found at run time. The message names the property that was to be filled.
    EXPECT_EQ(argumentsRaised<qf0::messages::IncompatibleChildBuilder>(
                  [&] { port.impl()->createIntoAutosarInfo(AUTOSARInportInfo::BuilderWrapper(other)); }),
              Texts{u"autosarInfo"});
    // A wrapper with no builder in it raises a message of its own, with the same property name as
    // argument.
    EXPECT_EQ(argumentsRaised<qf0::messages::MissingChildBuilder>(
                  [&] { port.impl()->createIntoAutosarInfo(AUTOSARInportInfo::BuilderWrapper()); }),
              Texts{u"autosarInfo"});
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    EXPECT_FALSE(other.getModel()); // the refused builder was not touched
}

} // namespace
} // namespace ports_test
