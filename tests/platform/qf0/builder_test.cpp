// The framework's part of builders: bits, model, the refusal of what no level takes, and
// the orchestrator that makes each builder's element once per creation.
#include "fixture.hpp"

#include "qf0/element/orchestrator.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/value/value.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace fixture;

// A builder of Counter elements that counts how often it made one.
class CounterBuilder : public ModelElement::Builder {
public:
    using Builder::Builder;
    int made = 0;
    int count = 0;
    const meta::Class& getMetaClass() const override { return Meta::get().cls; }

protected:
    ModelElement doCreate(bool, const boost::uuids::uuid& uuid) override
    {
        if (Orchestrator* o = getOrchestrator()) {
            if (ModelElement done = o->getCreatedElement(this)) {
                return done;
            }
        }
        ++made;
        Counter element = Counter::create(getModel(), uuid);
        element.impl()->count = count;
        return element;
    }
};

std::string idOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FrameworkError& e) {
        // A message missing from the catalogue falls back to a text naming its id.
        EXPECT_EQ(std::string(e.what()).find(e.id()), std::string::npos) << "not worded by the catalogue: " << e.what();
        return e.id();
    }
    return "";
}

TEST(Builder, StartsWithEveryBitClearAndTheModelGiven)
{
    Model model = Model::create();
    CounterBuilder withModel(model, 3);
    CounterBuilder without(5);
    EXPECT_EQ(withModel.bits().size(), 3u);
    EXPECT_TRUE(withModel.bits().none());
    EXPECT_EQ(withModel.getModel(), model);
    EXPECT_FALSE(without.getModel());
    EXPECT_EQ(without.getOrchestrator(), nullptr);
    without.setModel(model);
    EXPECT_EQ(without.getModel(), model);
    EXPECT_FALSE(without.isSet(2));
    without.bits().set(2);
    EXPECT_TRUE(without.isSet(2));
    EXPECT_FALSE(without.isSet(99)); // beyond the bits: never set, never out of range
}

TEST(Builder, RefusesWhatNoLevelTakesAndLeavesTheChildWithTheCaller)
{
    CounterBuilder builder(2);
    EXPECT_EQ(idOf([&] { builder.setOrAdd(Meta::get().count, Value()); }), "NoSuchProperty");
    std::unique_ptr<ModelElement::Builder> none;
    EXPECT_EQ(idOf([&] { builder.setOrAdd(Meta::get().children, none); }), "MissingChildBuilder");
    std::unique_ptr<ModelElement::Builder> child = std::make_unique<CounterBuilder>(2);
    EXPECT_EQ(idOf([&] { builder.setOrAdd(Meta::get().children, child); }), "IncompatibleChildBuilder");
    EXPECT_NE(child, nullptr);
    EXPECT_TRUE(builder.bits().none());
}

// Both placeholders of the message are filled: the property asked for (empty for none) and
// the class the builder makes.
TEST(Builder, ARefusedValueNamesThePropertyAndTheBuildersClass)
{
    CounterBuilder builder(2);
    struct Case {
        meta::Property property;
        std::u16string name;
    };
    for (const Case& c : {Case{Meta::get().count, u"count"}, Case{meta::Property(), u""}}) {
        try {
            builder.setOrAdd(c.property, Value());
            ADD_FAILURE() << "a value no level takes was accepted";
        } catch (const FrameworkError& e) {
            const resource_core::BaseMsgID::Arguments expected{c.name, std::u16string(u"Counter")};
            EXPECT_EQ(e.id(), "NoSuchProperty");
            EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), expected);
        }
    }
}

TEST(Builder, CreateWithoutModelIsRefused)
{
    CounterBuilder builder(2);
    EXPECT_EQ(idOf([&] { builder.create(boost::uuids::nil_uuid()); }), "CannotCreateWithoutModel");
}

TEST(Orchestrator, MakesEachRegisteredBuilderOnceAndGivesChildrenTheRootModel)
{
    Model model = Model::create();
    CounterBuilder root(model, 2);
    CounterBuilder child(2);
    child.count = 7;
    {
        ModelElement::Builder::Orchestrator orchestrator(&root);
        EXPECT_EQ(root.getOrchestrator(), &orchestrator);
        orchestrator.addBuilder(&child);
        EXPECT_EQ(child.getModel(), model);
        EXPECT_FALSE(orchestrator.getCreatedElement(&child));
        ModelElement first = child.create(boost::uuids::nil_uuid());
        ModelElement again = child.create(boost::uuids::nil_uuid());
        EXPECT_EQ(first, again);
        EXPECT_EQ(child.made, 1);
        EXPECT_EQ(orchestrator.getCreatedElement(&child), first);
        EXPECT_EQ(static_cast<Counter::Impl*>(first.getImpl())->count, 7);
        orchestrator.commit();
        EXPECT_TRUE(orchestrator.isCommitted());
    }
    EXPECT_EQ(root.getOrchestrator(), nullptr);
    EXPECT_EQ(child.getOrchestrator(), nullptr);
    child.create(boost::uuids::nil_uuid());
    EXPECT_EQ(child.made, 2); // a new creation makes a new element
}

TEST(Orchestrator, ADestroyedElementIsNotReused)
{
    Model model = Model::create();
    CounterBuilder root(model, 2);
    ModelElement::Builder::Orchestrator orchestrator(&root);
    ModelElement first = root.create(boost::uuids::nil_uuid());
    first.getImpl()->destroy();
    EXPECT_FALSE(orchestrator.getCreatedElement(&root));
    ModelElement second = root.create(boost::uuids::nil_uuid());
    EXPECT_TRUE(second);
    EXPECT_EQ(root.made, 2);
}

TEST(Orchestrator, ASecondOrchestratorLeavesTheFirstInCharge)
{
    CounterBuilder root(2);
    ModelElement::Builder::Orchestrator outer(&root);
    {
        ModelElement::Builder::Orchestrator inner(&root);
        EXPECT_EQ(root.getOrchestrator(), &outer);
    }
    EXPECT_EQ(root.getOrchestrator(), &outer);
}

TEST(ImplFromBuilder, TakesTheBuildersModelAndUuid)
{
    Model model = Model::create();
    CounterBuilder builder(model, 2);
    const boost::uuids::uuid id{{1, 2, 3}};
    Transaction t = model.getImpl()->beginTransaction(false);
    ModelElement element(new Counter::Impl(builder, id));
    t.commit();
    EXPECT_EQ(element.getImpl()->getUuid(), id);
    EXPECT_EQ(element.getImpl()->getModel(), model);
}

} // namespace
