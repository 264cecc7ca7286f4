// Every refusal of the runtime is a framework message the catalogue words completely: the
// message has the arguments its text names, so no placeholder is left and no refusal falls
// back to the text for unknown messages.
#include "fixture.hpp"

#include "foundation/msg/message_text.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/freezer.hpp"
#include "qf0/value/value.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace qf::zero;
using fixture::Counter;

namespace {

// One way to make the runtime refuse: call must raise on its own, and id is the message it has to
// raise.
struct Refusal {
    const char* id;
    std::function<void(const Model& model, const Counter& element)> call;
};

class RuntimeMessage : public ::testing::TestWithParam<Refusal> {};

using Tag = ModelElement::Impl::ReflectionPrivateTag;

} // namespace

// Catches by the message interface rather than a concrete class, so a refusal may be raised as any
// exception that carries a message id. An exception without that interface leaves the test body
// and is reported as a failure by the test framework.
TEST_P(RuntimeMessage, IsWordedByTheCatalogueWithEveryArgument)
{
    Model model = Model::create();
    const Counter element = Counter::create(model);
    try {
        GetParam().call(model, element);
        FAIL() << "nothing raised";
    } catch (const foundation::core::except::IMsgIDException& e) {
        const resource_core::BaseMsgID& message = e.GetBaseMsgIDObj();
        EXPECT_EQ(message.catalog(), "qf0:messages");
        EXPECT_EQ(message.id(), GetParam().id);
        const std::string text = foundation::msg::message_text(message);
        // An opening brace left in the text is a placeholder that received no argument.
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_EQ(text.find(GetParam().id), std::string::npos) << "not in the catalogue: " << text;
        // The cast is to a reference, so it throws std::bad_cast if the refusal does not also
        // derive from std::exception. what() must give the same wording as the catalogue, for
        // callers that know only the standard type.
        EXPECT_STREQ(dynamic_cast<const std::exception&>(e).what(), text.c_str());
    }
}

// The name generator appends the index because an id may occur more than once: the two
// NoSuchProperty rows become NoSuchProperty1 and NoSuchProperty2.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RuntimeMessage,
    ::testing::Values(
        Refusal{"CannotCreateCrossModelAssociation",
                [](const Model&, const Counter& element) {
                    // The second model is a local of its own, so that stranger has a live model
                    // that differs from the element's.
                    const Model away = Model::create();
                    const Counter stranger = Counter::create(away);
                    element.getImpl()->checkCompatibleModel(stranger.getImpl(), fixture::Meta::get().children);
                }},
        Refusal{"NoSuchProperty",
                [](const Model&, const Counter& element) {
                    // Counter overrides no getPropertyValue, so the base class answers and refuses
                    // even a property whose index the element does use.
                    element.getImpl()->getPropertyValue(fixture::Meta::get().count, Tag::PUBLIC_ACCESS);
                }},
        Refusal{"NoSuchProperty", [](const Model&, const Counter& element) { element.getImpl()->getPropertyByIndex(9); }},
        Refusal{"UniquenessConstraint",
                [](const Model& model, const Counter& element) { Counter::create(model, element.getImpl()->getUuid()); }},
        Refusal{"CannotCreateWithoutModel", [](const Model&, const Counter&) {
                    // Calls the constructor directly, since Counter::create would already
                    // dereference the empty model's implementation to open its transaction.
                    static_cast<void>(new Counter::Impl(Model(), boost::uuids::nil_uuid()));
                }},
        Refusal{"ModelFrozen",
                [](const Model& model, const Counter&) {
                    Model::Freezer freezer(model);
                    model.getImpl()->beginTransaction(false);
                }},
        Refusal{"CannotContainItself",
                [](const Model&, const Counter& element) {
                    // The same element is passed as container and as child.
                    element.getImpl()->_setContainedByThis(element.getImpl(), fixture::Meta::get().parts);
                }},
        Refusal{"TransactionNotInnermost",
                [](const Model& model, const Counter&) {
                    // The throwing commit unwinds this lambda, and locals are destroyed in reverse
                    // order, so inner ends before outer as nesting requires.
                    Transaction outer = model.getImpl()->beginTransaction(false);
                    Transaction inner = model.getImpl()->beginTransaction(false);
                    outer.commit();
                }}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.id) + std::to_string(p.index); });
