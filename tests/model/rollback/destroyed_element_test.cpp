// Writes to an element that was destroyed, and so has left its model: every write that would
// change it is refused with the framework's message for an element without a model, before
// anything changes (the element, the child offered, the builder given, the model).
#include "edit_script.hpp"

#include "../../support/message_id.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using test_support::messageOf;

constexpr const char* kNoModel = "CannotCreateWithoutModel";

// A value for `p` that differs from what `element` holds: an attribute value of its type, or
// a new child of a fitting class made in `model`. No value when the test cannot make one.
Value differentValue(const ModelElement& element, const meta::Property& p, const Model& model, Rng& rng)
{
    if (p.impl()->isComposite()) {
        const std::vector<const ClassEntry*> classes = fitting(p.impl()->getType());
        return classes.empty() ? Value() : Value::createElementValue<ModelElement>(p, classes.front()->create(model));
    }
    const std::string held = describeValue(element.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY));
    for (int attempt = 0; attempt < 32; ++attempt) {
        Value v = drawValue(p, rng);
        if (v.getType() && describeValue(v) != held) {
            return v;
        }
    }
    return Value();
}

TEST(DestroyedElement, EverySingleValuedPropertyOfEveryClassRefusesAChangeAndKeepsWhatItHeld)
{
    for (const ClassEntry& entry : concreteClasses()) {
        SCOPED_TRACE(entry.name);
        const Model model = Model::create();
        const ModelElement element = makeRecord(entry, model, 11);
        const std::vector<meta::Property> properties = propertiesOf(*element.getImpl(), entry.n);
        element.getImpl()->destroy();
        ASSERT_FALSE(element);
        const std::string before = describe(element, true);
        Rng rng(5);
        for (const meta::Property& p : properties) {
            // The derived rate writes through its list, which is another kind of property.
            // Properties a base class of another package brings are refused by that package.
            if (p.impl()->isMany() || p.impl()->isDerived()) {
                continue;
            }
            const std::u16string name = p.impl()->getName();
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            const Value v = differentValue(element, p, model, rng);
            if (!v.getType()) {
                continue;
            }
            const std::size_t elements = model.getImpl()->elementCount();
            for (const Tag* tag : {&Tag::PUBLIC_ACCESS, &Tag::IN_MEMORY_ONLY}) {
                EXPECT_EQ(messageOf([&] { element.getImpl()->setPropertyValue(p, v, *tag); }), kNoModel);
            }
            EXPECT_EQ(model.getImpl()->elementCount(), elements);
            if (p.impl()->isComposite()) {
                EXPECT_EQ(v.getValue<ModelElement>().getImpl()->basicContainer(), nullptr) << "the child offered stays loose";
            }
        }
        EXPECT_EQ(describe(element, true), before);
        EXPECT_FALSE(model.getImpl()->inTransaction());
    }
}

// The typed members: a plain and a host-array setter, and createInto for each kind of
// containment. A refused createInto leaves the builder with the model it had and adds nothing.
TEST(DestroyedElement, TypedSettersAndCreateIntoAreRefusedBeforeAnythingChanges)
{
    struct Write {
        const char* what;
        std::function<std::function<void()>(const Model&)> prepare; // destroys the owner, answers the write
    };
    // Makes a builder of Child in `m`, destroys a new Owner and answers createInto on it.
    const auto createInto = []<class Owner, class Child, class Level>(
                                Child (Level::*member)(typename Child::BuilderWrapper, const boost::uuids::uuid&)) {
        return [member](const Model& m) -> std::function<void()> {
            auto builder = std::make_shared<typename Child::Builder>(m);
            const Owner owner = Owner::create(m);
            owner.getImpl()->destroy();
            return [owner, builder, member, m] {
                const std::size_t elements = m.getImpl()->elementCount();
                const std::string id = messageOf([&] { (static_cast<Level*>(owner.impl())->*member)(*builder, Child::Uuid()); });
                EXPECT_EQ(id, kNoModel);
                EXPECT_EQ(builder->getModel(), m) << "the builder keeps its model";
                EXPECT_EQ(m.getImpl()->elementCount(), elements);
            };
        };
    };
    const std::vector<Write> writes{
        {"plain setter",
         [](const Model& m) -> std::function<void()> {
             const InputQueue queue = InputQueue::create(m);
             queue.getImpl()->destroy();
             return [queue] {
                 EXPECT_EQ(messageOf([&] { queue.impl()->setQueueCapacity(2.5); }), kNoModel);
                 EXPECT_EQ(queue.impl()->getQueueCapacity(), 0.0);
             };
         }},
        {"host-array setter",
         [](const Model& m) -> std::function<void()> {
             const SFcnParameter parameter = SFcnParameter::create(m);
             parameter.getImpl()->destroy();
             return [parameter] {
                 kyArray_tag* array = kyCreateNumericMatrix(1, 1);
                 EXPECT_EQ(messageOf([&] { parameter.impl()->setParameter(array); }), kNoModel);
                 EXPECT_EQ(parameter.impl()->getParameter(), nullptr);
                 kyDestroyArray(array);
             };
         }},
        {"single child setter",
         [](const Model& m) -> std::function<void()> {
             const InputQueue queue = InputQueue::create(m);
             queue.getImpl()->destroy();
             return [queue, m] {
                 const MessageElementInfo child = MessageElementInfo::create(m);
                 EXPECT_EQ(messageOf([&] { queue.impl()->setMsgElementInfo(child); }), kNoModel);
                 EXPECT_FALSE(queue.impl()->hasMsgElementInfo());
                 EXPECT_EQ(child.getImpl()->basicContainer(), nullptr);
             };
         }},
        {"createInto a single child", createInto.operator()<InputQueue>(&InputQueue::Impl::createIntoMsgElementInfo)},
        {"createInto a sequence", createInto.operator()<MessageInformation>(&MessageInformation::Impl::createIntoInputQueues)},
        {"createInto a set", createInto.operator()<OutportInformation>(&RootIOPortInformation::Impl::createIntoHierCondInfos)},
        {"createInto a map", createInto.operator()<VarTsUIDMap>(&VarTsUIDMap::Impl::createIntoEntries)},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        const Model model = Model::create();
        const std::function<void()> write = w.prepare(model);
        write();
        EXPECT_FALSE(model.getImpl()->inTransaction());
    }
}

// An entry destroyed with its map still names the map as its container; once the map's last
// handle is gone, a new key must be refused without looking into the map for the key.
TEST(DestroyedElement, AKeyOfAnEntryDestroyedWithItsMapIsRefusedOnceTheMapIsGone)
{
    const Model model = Model::create();
    VarTsUIDMap map = VarTsUIDMap::create(model);
    const VarTsUIDEntry entry = VarTsUIDEntry::create(model);
    entry.impl()->setVarTsIdx(1);
    map.impl()->getEntries().insert(entry, qf::zero::RaiseOnCollision);
    map.getImpl()->destroy();
    map = VarTsUIDMap();
    ASSERT_FALSE(entry);
    const meta::Property& key = MetaPackageCv_zodoviro_info::getInstance()->prop_VarTsUIDEntry_varTsIdx;
    EXPECT_EQ(messageOf([&] { entry.impl()->setVarTsIdx(2); }), kNoModel);
    EXPECT_EQ(messageOf([&] {
                  entry.getImpl()->setPropertyValue(key, Value::createPrimitiveValue<int>(qf::zero::values::standardTypeOf<int>(), 3, true),
                                                    Tag::PUBLIC_ACCESS);
              }),
              kNoModel);
    EXPECT_EQ(entry.impl()->getVarTsIdx(), 1);
}

} // namespace
} // namespace rollback_test
