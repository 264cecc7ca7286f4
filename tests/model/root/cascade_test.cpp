// Making the children of a root: from its builder in one cascade, and one at a time through
// the createInto members. Failures leave nothing in the model and commit nothing.
#include "root_fixture.hpp"

#include "qf0/element/orchestrator.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

namespace root_test {
namespace {

using BuilderPtr = std::unique_ptr<ModelElement::Builder>;

// The structType text is the key under which the root's structTypeBusTypeMap files the entry, so
// two entries built from the same text collide there.
BuilderPtr keyedEntry(const Model& model, const std::string& structType)
{
    BuilderPtr entry(new StructTypeBusTypeElem::Builder(model));
    entry->setOrAdd(pkg().prop_StructTypeBusTypeElem_structType, valueOf<std::string>(structType));
    return entry;
}

// The expected order takes two passes over the table, first every single child and then every
// collection. So codeGenInfo, index 6, comes before inports, index 1, although its index is
// higher.
std::vector<unsigned long> containmentOrder()
{
    std::vector<unsigned long> order;
    for (Kind kind : {Kind::Child, Kind::ChildList}) {
        for (const Row& r : rowsOf(kind)) {
            order.push_back(r.index);
        }
    }
    return order;
}

TEST(Cascade, SingleChildrenComeFirstThenTheCollectionsEachInIndexOrder)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    // One child goes into each containment property, so every one of them must show up exactly
    // once among the recorded links.
    for (const Row& r : rows()) {
        if (r.kind == Kind::Child || r.kind == Kind::ChildList) {
            BuilderPtr child = childBuilderFor(r.property, model);
            builder.setOrAdd(r.property, child);
        }
    }
    qf::zero::observe::ScopedRecorder recorder;
    const ModelElement root = builder.create(boost::uuids::nil_uuid());
    std::vector<unsigned long> linked;
    for (const auto& e : recorder->of(EventKind::ContainerSet)) {
        // Only links to this root count; a link under some other container names that container
        // instead.
        if (e.other == root.getImpl()) {
            linked.push_back(e.index);
        }
    }
    EXPECT_EQ(linked, containmentOrder());
    // The expected order is built from the same table that filled the builder, so a row missing
    // there would go unseen in the comparison. The fixed count catches it.
    EXPECT_EQ(linked.size(), 52u);
    // The root is announced before any of its children.
    EXPECT_EQ(recorder->of(EventKind::NotifyCreated).front().subject, root.getImpl());
}

TEST(Cascade, ListedChildrenAreMadeInListOrderAndEqualKeysShareAMultimapKey)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    for (int k = 0; k < 3; ++k) {
        BuilderPtr port(new InportInformation::Builder(model));
        // Only the middle port gets true, so finding it at position 1 shows that list order was
        // kept.
        port->setOrAdd(pkg().prop_InportInformation_isNotDerivPort, valueOf(k == 1));
        builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_inports, port);
    }
    for (int k = 0; k < 2; ++k) {
        BuilderPtr entry(new UnionTsContainedTsElem::Builder(model));
        // Both entries get the key 4. A multimap keeps the two of them, where a map refuses the
        // second, as the next test shows.
        entry->setOrAdd(pkg().prop_UnionTsContainedTsElem_unionTs, valueOf(4));
        builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_unionTsContainedTs, entry);
    }
    const ZodovIroInfoRoot root(static_cast<const ZodovIroInfoRoot::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    ASSERT_EQ(root.impl()->getInports().size(), 3u);
    EXPECT_TRUE(childAt<InportInformation>(root.impl()->getInports(), 1).impl()->getIsNotDerivPort());
    EXPECT_EQ(root.impl()->getUnionTsContainedTs().getAllValues().size(), 2u);
}

TEST(Cascade, ADuplicateKeyStopsTheCascadeAndLeavesNothingInTheModel)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    for (int k = 0; k < 2; ++k) {
        // The builder accepts both entries although their keys agree: keys are compared only once
        // the elements are made and filed, so the error comes from create.
        BuilderPtr entry = keyedEntry(model, "bus");
        builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_structTypeBusTypeMap, entry);
    }
    // A child of another collection, so that the failed cascade has more to account for than the
    // two entries; the counts below must show none of it left.
    BuilderPtr later(new AutosarSubModelMapping::Builder(model));
    builder.setOrAdd(pkg().prop_ZodovIroInfoRoot_autosarSubModelMappings, later);
    const std::size_t before = model.getImpl()->elementCount();
    // The model's count alone would miss an element that left the model but was never freed, so
    // the living elements are counted as well.
    const std::int64_t live = qf::zero::ElementImpl::liveCount();
    {
        // Also inside a transaction that the caller goes on to commit.
        qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
        // The error is caught inside the outer transaction, which then commits. Whatever create
        // had made by then must already be undone, or this commit would keep it.
        EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { builder.create(boost::uuids::nil_uuid()); }));
        outer.commit();
    }
    EXPECT_EQ(model.getImpl()->elementCount(), before);
    EXPECT_EQ(qf::zero::ElementImpl::liveCount(), live);
}

TEST(Cascade, AListEntryThatHoldsNoBuilderIsAFrameworkErrorAndLeavesNothing)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    // The adder takes a null entry without complaint and sets no bit. Bit 1, for inports, is set
    // by hand so that create reaches the entry, and the error names the property.
    builder.doAddInports(nullptr);
    builder.bits().set(1);
    const std::size_t before = model.getImpl()->elementCount();
    EXPECT_EQ(argumentsRaised<qf0::messages::MissingChildBuilder>([&] { builder.create(boost::uuids::nil_uuid()); }),
              Texts{u"inports"});
    EXPECT_EQ(model.getImpl()->elementCount(), before);
}

TEST(Cascade, ASingleChildBitWithoutABuilderLeavesThePropertyEmpty)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder builder(model);
    // Bit 6 says that codeGenInfo was given, but no builder is stored. For a single child this is
    // tolerated, unlike a null entry in a list, which is an error.
    builder.bits().set(6);
    const ZodovIroInfoRoot root(static_cast<const ZodovIroInfoRoot::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    EXPECT_FALSE(root.impl()->hasCodeGenInfo());
}

TEST(Orchestrated, AnElementMadeBeforeIsReusedOnlyAsARoot)
{
    Model model = Model::create();
    ZodovIroInfoRoot::Builder lead(model);
    ZodovIroInfoRoot::Builder builder(model);
    // An orchestrator remembers which element each of its builders has made. noteCreated plants
    // such an element by hand, so that create finds it already there.
    qf::zero::ModelElement::Builder::Orchestrator orchestrator(&lead);
    orchestrator.addBuilder(&builder);

    const ZodovIroInfoRoot made = ZodovIroInfoRoot::create(model);
    orchestrator.noteCreated(&builder, made);
    // create answers the planted element itself and makes no new one.
    EXPECT_EQ(builder.create(boost::uuids::nil_uuid()), made);

    // The planted element is now a RateSpec, which cannot stand for the root this builder makes,
    // so create refuses it.
    orchestrator.noteCreated(&builder, RateSpec::create(model));
    // Reused as a root it is held by no property: the message names none.
    EXPECT_EQ(argumentsRaised<qf0::messages::IncompatibleChildBuilder>([&] { builder.create(boost::uuids::nil_uuid()); }),
              Texts{u""});

    // One no longer valid is made again.
    const ZodovIroInfoRoot gone = ZodovIroInfoRoot::create(model);
    // The handle outlives its element: after destroy it still points at the old implementation,
    // but create must not hand it out again.
    gone.getImpl()->destroy();
    orchestrator.noteCreated(&builder, gone);
    const ModelElement fresh = builder.create(boost::uuids::nil_uuid());
    EXPECT_TRUE(fresh);
    EXPECT_NE(fresh.getImpl(), gone.getImpl());
}

// A builder whose element comes out as none, or destroyed at once.
struct FailingBuilder : ModelElement::Builder {
    explicit FailingBuilder(bool destroy) : Builder(1), destroyed(destroy) {}
    // Claiming the class that codeGenInfo expects makes the builder fit the property, so the
    // failure comes from the missing element and not from a mismatch of classes.
    const meta::Class& getMetaClass() const override { return CodeGenInformation::metaClass(); }
    ModelElement doCreate(bool, const boost::uuids::uuid&) override
    {
        // Answers an empty handle, as if nothing had been made.
        if (!destroyed) {
            return ModelElement();
        }
        CodeGenInformation made = CodeGenInformation::create(getModel());
        // Here an element was really made, so the handle is not empty, but what it refers to is
        // gone. A check for an empty handle alone would let it through.
        made.getImpl()->destroy();
        return made;
    }
    bool destroyed;
};

TEST(CreateInto, AnElementThatIsNotThereIsAFrameworkErrorAndNothingIsCommitted)
{
    for (bool destroyed : {false, true}) {
        Fixture f;
        FailingBuilder builder(destroyed);
        qf::zero::observe::ScopedRecorder recorder;
        // This error carries no arguments at all, which is not the same as the one empty text
        // expected from a reused element of the wrong class.
        EXPECT_EQ(argumentsRaised<qf0::messages::CannotAddNonExistentObject>([&] { f.impl().createIntoCodeGenInfo(builder); }),
                  Texts{});
        // Only the transaction the builder opened itself may commit; the outermost does not.
        for (const auto& e : recorder->of(EventKind::TransactionCommitted)) {
            // The event's index is the nesting depth, 1 for the outermost transaction. Where no
            // commit was recorded the loop has nothing to check, which is right too.
            EXPECT_GT(e.index, 1u);
        }
        EXPECT_FALSE(f.impl().hasCodeGenInfo());
    }
}

TEST(CreateInto, AnEmptyWrapperIsAFrameworkError)
{
    Fixture f;
    // A default wrapper holds no builder. The error names the property, for a collection as well
    // as for the single child of a neighbouring package below.
    EXPECT_EQ(argumentsRaised<qf0::messages::MissingChildBuilder>(
                  [&] { f.impl().createIntoInports(InportInformation::BuilderWrapper()); }),
              Texts{u"inports"});
    EXPECT_EQ(argumentsRaised<qf0::messages::MissingChildBuilder>(
                  [&] { f.impl().createIntoRootBlockDiagramInterface(cv::ci::Model::BuilderWrapper()); }),
              Texts{u"rootBlockDiagramInterface"});
}

TEST(CreateInto, ATakenStructTypeIsRefusedAndLeavesNoOrphan)
{
    Fixture f;
    StructTypeBusTypeElem::Builder entry(f.model);
    entry.setOrAdd(pkg().prop_StructTypeBusTypeElem_structType, valueOf<std::string>("bus"));
    // createInto only borrows the builder, so the same one can make a second element with the same
    // key further down.
    const StructTypeBusTypeElem first = f.impl().createIntoStructTypeBusTypeMap(entry);
    // Counted with the first entry in place, so the refused second one must leave exactly this
    // number behind.
    const std::size_t before = f.model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { f.impl().createIntoStructTypeBusTypeMap(entry); }));
    EXPECT_EQ(f.model.getImpl()->elementCount(), before);
    // The key still leads to the first entry: a taken key is refused, not overwritten.
    EXPECT_EQ(f.impl().getStructTypeBusTypeMap()["bus"], first);
}

TEST(CreateInto, ChildrenOfTheNeighbouringPackagesAreMadeAndLinkedLikeAnyOther)
{
    Fixture f;
    cv::ci::Model::Builder ci;
    const cv::ci::Model interface = f.impl().createIntoRootBlockDiagramInterface(ci);
    EXPECT_EQ(f.impl().getRootBlockDiagramInterface(), interface);
    // The link is checked from both ends: the root answers the child, and the child names the root
    // as its container.
    EXPECT_EQ(interface.getImpl()->container(), f.root);
    cvexec::mm::sto::ClientDataRegistry::Builder sto;
    const cvexec::mm::sto::ClientDataRegistry registry = f.impl().createIntoStoClientDataRegistry(sto);
    // Besides its container, a child knows the property that holds it; the two handles are
    // compared by the implementation they share.
    EXPECT_EQ(registry.getImpl()->containmentFeature().getImpl(), pkg().prop_ZodovIroInfoRoot_stoClientDataRegistry.getImpl());

    // A second one replaces the first, which leaves the root.
    const cv::ci::Model second = f.impl().createIntoRootBlockDiagramInterface(ci);
    EXPECT_EQ(f.impl().getRootBlockDiagramInterface(), second);
    // The replaced child has no container any more, though the handle to it can still be asked.
    EXPECT_EQ(interface.getImpl()->basicContainer(), nullptr);
}

} // namespace
} // namespace root_test
