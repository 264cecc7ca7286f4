// A full root built through builders, every kind of property edited in a transaction that
// is then abandoned: the record is found exactly as it was, down to its links and counts.
#include "root_fixture.hpp"

#include "../rollback/edit_script.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

#include <gtest/gtest.h>

namespace root_test {
namespace {

// Every attribute given (lists twice) and a child in every containment.
ModelElement fullRoot(const Model& model)
{
    ZodovIroInfoRoot::Builder builder(model);
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    rollback_test::Rng rng(11);
    for (const Row& r : rows()) {
        if (r.kind == Kind::Child || r.kind == Kind::ChildList) {
            // setOrAdd takes the builder over and leaves the pointer empty, so each row needs a
            // builder of its own.
            BuilderPtr child = childBuilderFor(r.property, model);
            builder.setOrAdd(r.property, child);
            continue;
        }
        for (int k = 0; k < (r.kind == Kind::ValueList ? 2 : 1); ++k) {
            builder.setOrAdd(r.property, rollback_test::drawValue(r.property, rng));
        }
    }
    // The creation is committed, so the later abandoned transaction has this full record to fall
    // back to and cannot undo it.
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    ModelElement made = builder.create(boost::uuids::nil_uuid());
    t.commit();
    return made;
}

ModelElement newChild(const meta::Property& p, const Model& model, const std::string& key)
{
    BuilderPtr builder = childBuilderFor(p, model);
    // Only this collection has its key set, through structType; for the other properties the key
    // argument has no effect.
    if (p.getImpl() == pkg().prop_ZodovIroInfoRoot_structTypeBusTypeMap.getImpl()) {
        builder->setOrAdd(pkg().prop_StructTypeBusTypeElem_structType, valueOf<std::string>(key));
    }
    return builder->create(boost::uuids::nil_uuid());
}

void editEverything(ZodovIroInfoRoot::Impl& root, const Model& model)
{
    // The seed differs from the one in fullRoot, so the edits draw from another sequence than the
    // values they replace.
    rollback_test::Rng rng(12);
    for (const Row& r : rows()) {
        SCOPED_TRACE(nameOf(r.property));
        switch (r.kind) {
        case Kind::Plain:
        case Kind::Optional:
        case Kind::HostArray: root.setPropertyValue(r.property, rollback_test::drawValue(r.property, rng), Tag::PUBLIC_ACCESS); break;
        case Kind::Child:
            root.setPropertyValue(r.property, Value::createElementValue<ModelElement>(r.property, newChild(r.property, model, "")),
                                  Tag::PUBLIC_ACCESS);
            break;
        case Kind::ValueList: {
            // The cell is first read as an AbstractOwnedCollection and then narrowed. Casting an
            // untyped pointer straight to the derived class could give a wrong address if the base
            // lies at an offset.
            auto& values = *static_cast<qf::zero::AbstractPrimitiveCollection*>(
                static_cast<qf::zero::AbstractOwnedCollection*>(root.getPropertyValue(r.property, Tag::PUBLIC_ACCESS).getCell()));
            // front() needs a value to be there; fullRoot gave each list two.
            values.genericRemove(values.getAllValues().front());
            values.genericAdd(rollback_test::drawValue(r.property, rng));
            break;
        }
        case Kind::ChildList: {
            auto& children = *static_cast<qf::zero::ReferenceCollection*>(
                static_cast<qf::zero::AbstractOwnedCollection*>(root.getPropertyValue(r.property, Tag::PUBLIC_ACCESS).getCell()));
            qf::zero::GenericCollectionInterface& g = *children.getGenericInterface();
            // fullRoot gave each of these collections one child, so the removal empties it before
            // the new child goes in, and the rollback has to undo both steps.
            g.genericRemove(children.getAllValuesAndProxies().front());
            g.genericAdd(newChild(r.property, model, "edited"));
            break;
        }
        }
    }
    // This writes property 32 a second time after the loop, so the rollback must go back to the
    // value before the first write, not to the one in between.
    root.setAutoSolverStatusFlags(12345);
    // Below the root as well: a grandchild edited, a child destroyed.
    childAt<InportInformation>(root.getInports(), 0).impl()->setIsNotDerivPort(true);
    // The child destroyed is the one the loop has just put in, so one transaction creates, links
    // and destroys the same element.
    root.getCorvelFunctions().getImpl()->destroy();
}

TEST(RoundTrip, AnAbandonedEditOfEveryPropertyLeavesTheRecordAsItWas)
{
    Model model = Model::create();
    const ModelElement root = fullRoot(model);
    auto& impl = *static_cast<ZodovIroInfoRoot::Impl*>(root.getImpl());
    for (const Row& r : rows()) {
        // Ensures that the edits below replace something: on a property left empty, a lost old
        // value would go unnoticed.
        EXPECT_TRUE(r.kind == Kind::Optional || impl.hasPropertyValue(r.property, Tag::PUBLIC_ACCESS)) << nameOf(r.property);
    }
    const std::string before = rollback_test::describe(root, true);
    const std::size_t elements = model.getImpl()->elementCount();
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        editEverything(impl, model);
        // Without this, the equality after the block would also hold if the edits had done
        // nothing. The block then ends without a commit, which abandons the transaction.
        EXPECT_NE(rollback_test::describe(root, true), before);
    }
    EXPECT_EQ(rollback_test::describe(root, true), before);
    // Children made during the edit must be gone and the removed or destroyed ones back, so the
    // total is the same.
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
    // The text after the rollback equals this one, so searching it once covers both states.
    EXPECT_EQ(before.find("NOT LINKED"), std::string::npos);
}

} // namespace
} // namespace root_test
