// A creation whose tree holds a child builder made for another model is refused before that
// builder makes anything: the root's model and the other one are left as they were, for
// every containment kind, at any depth and through the createInto members.
#include "root_fixture.hpp"

#include "foundation/except/i_msg_id_exception.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

namespace root_test {
namespace {

// Another model with a tree of its own, which nothing a refused creation does may touch.
struct Bystander {
    Model model = Model::create();
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);
    std::size_t count = 0;
    std::string picture;

    Bystander()
    {
        InportInformation::Builder port(model);
        root.impl()->createIntoInports(port);
        count = model.getImpl()->elementCount();
        picture = rollback_test::describe(root, true);
    }
    void expectUntouched() const
    {
        EXPECT_EQ(model.getImpl()->elementCount(), count);
        EXPECT_EQ(rollback_test::describe(root, true), picture);
        EXPECT_FALSE(model.getImpl()->inTransaction());
    }
};

// The id of the message a call was refused with, whether the library or the framework
// raised it; empty when it was not refused.
std::string refusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        return e.GetBaseMsgIDObj().id();
    }
    return "";
}

// Whatever `create` does in `model`, it is refused as a cross-model association and no
// element is left anywhere.
void expectRefusedLeavingAllAsTheyWere(const Model& model, const Bystander& other, const std::function<void()>& create)
{
    const std::size_t before = model.getImpl()->elementCount();
    const std::int64_t live = qf::zero::ElementImpl::liveCount();
    EXPECT_EQ(refusalOf(create), "CannotCreateCrossModelAssociation");
    EXPECT_EQ(model.getImpl()->elementCount(), before);
    EXPECT_FALSE(model.getImpl()->inTransaction());
    EXPECT_EQ(qf::zero::ElementImpl::liveCount(), live);
    other.expectUntouched();
}

TEST(CrossModelBuilder, AChildBuilderOfAnotherModelIsRefusedInEveryContainmentOfTheRoot)
{
    std::size_t tried = 0;
    for (const Row& r : rows()) {
        if (r.kind != Kind::Child && r.kind != Kind::ChildList) {
            continue;
        }
        SCOPED_TRACE(nameOf(r.property));
        Model model = Model::create();
        Bystander other;
        ZodovIroInfoRoot::Builder builder(model);
        BuilderPtr child = childBuilderFor(r.property, other.model);
        builder.setOrAdd(r.property, child);
        ASSERT_FALSE(child);
        expectRefusedLeavingAllAsTheyWere(model, other, [&] { builder.create(boost::uuids::nil_uuid()); });
        ++tried;
    }
    EXPECT_EQ(tried, 52u);
}

// A tree whose child builder two levels down is bound to `other`; the one between has no
// model of its own and takes the root's.
struct Nested {
    const char* name;
    std::function<BuilderPtr(const Model& root, const Model& other)> tree;
};

template <class Middle, class Leaf>
Nested nested(const char* name, const meta::Property& upper, const meta::Property& lower)
{
    return {name, [&upper, &lower](const Model& root, const Model& other) {
                BuilderPtr top(new ZodovIroInfoRoot::Builder(root));
                BuilderPtr middle(new typename Middle::Builder());
                BuilderPtr leaf(new typename Leaf::Builder(other));
                middle->setOrAdd(lower, leaf);
                top->setOrAdd(upper, middle);
                return top;
            }};
}

TEST(CrossModelBuilder, AGrandchildBuilderOfAnotherModelIsRefusedBelowEveryKind)
{
    const std::vector<Nested> cases{
        nested<InportInformation, AUTOSARInportInfo>("sequence, then single child", pkg().prop_ZodovIroInfoRoot_inports,
                                                     pkg().prop_InportInformation_autosarInfo),
        nested<MessageInformation, InputQueue>("single child, then sequence", pkg().prop_ZodovIroInfoRoot_messageInfo,
                                               pkg().prop_MessageInformation_inputQueues),
        nested<CompiledVariantInfoMap, CompiledVariantInfo>("single child, then map", pkg().prop_ZodovIroInfoRoot_compiledVariantInfos,
                                                            pkg().prop_CompiledVariantInfoMap_entries),
    };
    for (const Nested& c : cases) {
        SCOPED_TRACE(c.name);
        Model model = Model::create();
        Bystander other;
        const BuilderPtr tree = c.tree(model, other.model);
        expectRefusedLeavingAllAsTheyWere(model, other, [&] { tree->create(boost::uuids::nil_uuid()); });
        // Also inside a transaction the caller goes on to commit.
        expectRefusedLeavingAllAsTheyWere(model, other, [&] {
            qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
            try {
                tree->create(boost::uuids::nil_uuid());
            } catch (...) {
                outer.commit();
                throw;
            }
        });
    }
}

TEST(CrossModelBuilder, CreateIntoRefusesAWrappedBuilderHoldingAChildOfAnotherModel)
{
    Fixture f;
    Bystander other;
    // The wrapped builder itself takes the owner's model; the child builders it holds do not.
    InportInformation::Builder port(other.model);
    BuilderPtr autosar(new AUTOSARInportInfo::Builder(other.model));
    port.setOrAdd(pkg().prop_InportInformation_autosarInfo, autosar);
    expectRefusedLeavingAllAsTheyWere(f.model, other, [&] { f.impl().createIntoInports(port); });
    EXPECT_TRUE(f.impl().getInports().empty());

    MessageInformation::Builder messages(other.model);
    BuilderPtr queue(new InputQueue::Builder(other.model));
    messages.setOrAdd(pkg().prop_MessageInformation_inputQueues, queue);
    expectRefusedLeavingAllAsTheyWere(f.model, other, [&] { f.impl().createIntoMessageInfo(messages); });
    EXPECT_FALSE(f.impl().hasMessageInfo());

    CompiledVariantInfoMap::Builder variants(other.model);
    BuilderPtr entry(new CompiledVariantInfo::Builder(other.model));
    variants.setOrAdd(pkg().prop_CompiledVariantInfoMap_entries, entry);
    expectRefusedLeavingAllAsTheyWere(f.model, other, [&] { f.impl().createIntoCompiledVariantInfos(variants); });
    EXPECT_FALSE(f.impl().hasCompiledVariantInfos());

    // Without such a child the wrapped builder of the other model makes its element here.
    InportInformation::Builder alone(other.model);
    const InportInformation made = f.impl().createIntoInports(alone);
    EXPECT_EQ(made.getImpl()->getModel(), f.model);
    other.expectUntouched();
}

} // namespace
} // namespace root_test
