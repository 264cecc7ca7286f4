// A collection changes as a part of the element that owns it. Once that element has left its
// model (destroyed inside a transaction or outside one, or outliving its model) there is no
// transaction to record a change in, so every collection kind refuses every change as the
// element's setters do, with the framework's message for an element without a model, before
// anything changes: typed members and the reflective view alike. An abandoned destruction
// then gives the element back exactly as it was, and a child offered stays loose.
#include "record_walk.hpp"

#include "../../support/message_id.hpp"

#include "framework/element/builder_operations.hpp"
#include "framework/maps/collision_resolution.hpp"
#include "framework/values/value_checks.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/generic_primitive_interface.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using qf::zero::AbstractOwnedCollection;
using qf::zero::AbstractPrimitiveCollection;
using qf::zero::ReferenceCollection;
using test_support::messageOf;

// The id that the three refusal tests compare with what messageOf catches, so an exception raised
// for a different cause, such as a bad index or a key collision, fails them too.
constexpr const char* kNoModel = "CannotCreateWithoutModel";

const MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }

// Reaches the typed members through getImpl, because the tests call it on owners whose handle
// already tests false after destroy. The caller must name the element's real class and pass a
// handle that has an impl: the cast is static and checks neither.
template <class C>
typename C::Impl& as(const ModelElement& e)
{
    return *static_cast<typename C::Impl*>(e.getImpl());
}

// The owner's live collection of a many-valued property, read without resolving.
AbstractOwnedCollection& liveOf(const ModelElement& owner, const meta::Property& p)
{
    // The property must be many-valued, since the cell is cast to a collection without a check.
    // IN_MEMORY_ONLY keeps the lookup itself from changing the owner.
    return *static_cast<AbstractOwnedCollection*>(owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY).getCell());
}
AbstractPrimitiveCollection& valuesOf(const ModelElement& owner, const meta::Property& p)
{
    // Holds only for properties with primitive values; for properties that hold elements use
    // elementsOf.
    return static_cast<AbstractPrimitiveCollection&>(liveOf(owner, p));
}
qf::zero::GenericPrimitiveSequenceInterface& positionsOf(const ModelElement& owner, const meta::Property& p)
{
    // The cast to the sequence interface is unchecked as well, so this is for ordered collections
    // only. The table below calls it with the value sequence and not with the value set.
    return *static_cast<qf::zero::GenericPrimitiveSequenceInterface*>(valuesOf(owner, p).getGenericInterface());
}
ReferenceCollection& elementsOf(const ModelElement& owner, const meta::Property& p)
{
    return static_cast<ReferenceCollection&>(liveOf(owner, p));
}

// The container under a typed element collection, whose iterators its erasing members take.
template <class Collection>
auto& containerOf(Collection& collection)
{
    // The using declaration republishes the base's elements member under an accessible name. Since
    // &Field::elements still names a member of Collection, its type is a pointer to member of
    // Collection, and it can be applied to an object that is no Field. No Field is ever created.
    struct Field : Collection {
        using Collection::elements;
    };
    return collection.*(&Field::elements);
}

// A proxy, in the model of `target`, that stands for it.
template <class C>
C proxyOf(const ModelElement& target)
{
    // The id is built from the target's uuid, and the proxy is created in the target's own model,
    // so the target must still belong to one. That is why the tests offer a loose element from a
    // living model.
    const qf::zero::ProxyId id{qf::zero::ElementId{qf::zero::uuidToText(target.getImpl()->getUuid()), u""}, boost::none};
    return cv::element::createProxy<C>(target.getImpl()->getModel(), id);
}

// The value's type follows the collection it is offered to: int for the value sequence, and
// unsigned long, made by natural below, for the value set.
Value integer(int i) { return Value::createPrimitiveValue<int>(qf::zero::values::standardTypeOf<int>(), i, true); }
Value natural(unsigned long i)
{
    return Value::createPrimitiveValue<unsigned long>(qf::zero::values::standardTypeOf<unsigned long>(), i, true);
}

// Empty when the two pictures agree, else their first lines that differ.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    // Reads both texts in step, one line from each per round. For expected "a", "b" and actual
    // "a", the second round finds a line only in the first text and reports: expected 'b', got
    // '<end>'. A final newline makes no difference, because getline yields no extra line for it.
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string x;
    std::string y;
    while (true) {
        // Both reads come before the tests, so that the two streams stay on the same line number.
        const bool moreA = static_cast<bool>(std::getline(a, x));
        const bool moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB) {
            return "";
        }
        if (!moreA || !moreB || x != y) {
            // A failed getline can leave the previous line in its string, so the flags decide
            // whether a text or the end marker is printed.
            return "expected '" + (moreA ? x : "<end>") + "', got '" + (moreB ? y : "<end>") + "'";
        }
    }
}

// One change of the owner's collection; `loose` is an element held by nothing, of the model
// the owner was made in while that lasts, that an add offers.
struct Change {
    const char* name;
    // For the value kinds loose is an empty handle, so their changes must not touch it.
    std::function<void(const ModelElement& owner, const ModelElement& loose)> apply;
};

struct Kind {
    const char* name;
    std::function<ModelElement(const Model&)> owner; // made holding something
    // Takes its model separately from owner, so that the two elements can come from different
    // models, as they must once the owner's model is gone.
    std::function<ModelElement(const Model&)> loose;
    std::vector<Change> changes;
};

// What every element collection offers through its reflective view. A removal of what it does
// not hold, or of a destroyed element, is no change and stays ignored.
std::vector<Change> viewChanges(const meta::Property& p, std::vector<Change> typed)
{
    // The lambdas are stored in a static table and run long after this call has returned. They
    // copy the address of the property, which belongs to the package instance, and keep nothing of
    // this call's frame.
    const meta::Property* q = &p;
    typed.push_back({"genericAdd", [q](const ModelElement& o, const ModelElement& l) { elementsOf(o, *q).genericAdd(l); }});
    // Each owner of an element kind is made holding one element, so a clear would really take
    // something out.
    typed.push_back({"genericClear", [q](const ModelElement& o, const ModelElement&) {
                         elementsOf(o, *q).getGenericInterface()->genericClear();
                     }});
    return typed;
}

// Built on the first call and shared by the tests. It stores factories and not elements, so each
// check gets a fresh owner and nothing carries over from one change to the next.
const std::vector<Kind>& kinds()
{
    // Static, so that the lambdas below can name these two references without capturing them.
    static const meta::Property& sequence = pkg().prop_ZodovIroInfoRoot_sortedUnionRateIndices;
    static const meta::Property& set = pkg().prop_ZodovIroInfoRoot_disableableTaskNums;
    // Both collections start with 1 and 2. The removals below name 1 or the first position, which
    // is held, and the additions offer 3, which is not. Each call would therefore change the
    // contents if it were let through, even in the set, where adding a held value does nothing.
    const auto root = [](const Model& m) {
        const ZodovIroInfoRoot r = ZodovIroInfoRoot::create(m);
        r.impl()->getSortedUnionRateIndices().push_back(1);
        r.impl()->getSortedUnionRateIndices().push_back(2);
        r.impl()->getDisableableTaskNums().insert(1);
        r.impl()->getDisableableTaskNums().insert(2);
        return ModelElement(r);
    };
    // Value collections take no elements, so there is nothing to offer. The tests check getImpl
    // for null before they look at the loose element.
    const auto none = [](const Model&) { return ModelElement(); };
    using Root = ZodovIroInfoRoot;
    static const std::vector<Kind> all{
        {"value sequence", root, none,
         {
             {"push_back", [](const ModelElement& o, const ModelElement&) { as<Root>(o).getSortedUnionRateIndices().push_back(3); }},
             {"insert", [](const ModelElement& o, const ModelElement&) {
                  // The position must come from the same live collection that is changed, so the
                  // reference is fetched once and used for both.
                  auto& s = as<Root>(o).getSortedUnionRateIndices();
                  s.insert(s.begin(), 3);
              }},
             {"erase", [](const ModelElement& o, const ModelElement&) {
                  auto& s = as<Root>(o).getSortedUnionRateIndices();
                  s.erase(s.begin());
              }},
             {"clear", [](const ModelElement& o, const ModelElement&) { as<Root>(o).getSortedUnionRateIndices().clear(); }},
             {"copyValues", [](const ModelElement& o, const ModelElement&) {
                  // The source is empty and has no owner, while the target holds 1 and 2, so
                  // copying it over would change the target.
                  qf::zero::PrimitiveSequence<int> other(qf::zero::ModelElement::CollectionPrivateTag{}, nullptr, nullptr);
                  as<Root>(o).getSortedUnionRateIndices().copyValues(other);
              }},
             {"genericAdd", [](const ModelElement& o, const ModelElement&) { valuesOf(o, sequence).genericAdd(integer(3)); }},
             {"genericRemove", [](const ModelElement& o, const ModelElement&) { valuesOf(o, sequence).genericRemove(integer(1)); }},
             {"genericInsert", [](const ModelElement& o, const ModelElement&) {
                  // Position 0 exists in the owner made by root, so neither this call nor the
                  // replacement and removal below can fail for a bad index instead of the lack of
                  // a model.
                  positionsOf(o, sequence).genericInsert(integer(3), 0);
              }},
             {"genericReplace", [](const ModelElement& o, const ModelElement&) {
                  positionsOf(o, sequence).genericReplace(integer(3), 0);
              }},
             {"genericRemoveAt", [](const ModelElement& o, const ModelElement&) {
                  positionsOf(o, sequence).genericRemoveAt(0);
              }},
             {"reflective clear", [](const ModelElement& o, const ModelElement&) { valuesOf(o, sequence).clear(); }},
         }},
        {"value set", root, none,
         {
             {"insert", [](const ModelElement& o, const ModelElement&) { as<Root>(o).getDisableableTaskNums().insert(3); }},
             {"erase", [](const ModelElement& o, const ModelElement&) { as<Root>(o).getDisableableTaskNums().erase(1); }},
             {"clear", [](const ModelElement& o, const ModelElement&) { as<Root>(o).getDisableableTaskNums().clear(); }},
             {"genericAdd", [](const ModelElement& o, const ModelElement&) { valuesOf(o, set).genericAdd(natural(3)); }},
             {"genericRemove", [](const ModelElement& o, const ModelElement&) { valuesOf(o, set).genericRemove(natural(1)); }},
         }},
        {"element sequence",
         [](const Model& m) {
             const MessageInformation o = MessageInformation::create(m);
             // One element is enough to make the range from begin to end non-empty for the
             // eraseRange change below.
             o.impl()->getInputQueues().push_back(InputQueue::create(m));
             return ModelElement(o);
         },
         [](const Model& m) { return ModelElement(InputQueue::create(m)); },
         viewChanges(pkg().prop_MessageInformation_inputQueues,
                     {
                         {"push_back", [](const ModelElement& o, const ModelElement& l) {
                              // The change receives an untyped handle, while the typed member
                              // wants an InputQueue. The new handle is built on the same impl, so
                              // it names the same element and not a copy.
                              as<MessageInformation>(o).getInputQueues().push_back(InputQueue(&as<InputQueue>(l)));
                          }},
                         {"insert", [](const ModelElement& o, const ModelElement& l) {
                              auto& s = as<MessageInformation>(o).getInputQueues();
                              s.insert(s.begin(), InputQueue(&as<InputQueue>(l)));
                          }},
                         {"eraseRange", [](const ModelElement& o, const ModelElement&) {
                              auto& s = as<MessageInformation>(o).getInputQueues();
                              s.eraseRange(s.begin(), s.end());
                          }},
                     })},
        {"element set",
         [](const Model& m) {
             const OutportInformation o = OutportInformation::create(m);
             o.impl()->getHierCondInfos().insert(HierCondInfo::create(m));
             return ModelElement(o);
         },
         [](const Model& m) { return ModelElement(HierCondInfo::create(m)); },
         viewChanges(pkg().prop_RootIOPortInformation_hierCondInfos,
                     {
                         {"insert", [](const ModelElement& o, const ModelElement& l) {
                              as<OutportInformation>(o).getHierCondInfos().insert(HierCondInfo(&as<HierCondInfo>(l)));
                          }},
                         {"addProxy", [](const ModelElement& o, const ModelElement& l) {
                              // The proxy is an argument and is created before addProxy runs, in
                              // the model of the loose element. Creating it therefore does not
                              // depend on the owner's model, and the refusal is left to addProxy.
                              as<OutportInformation>(o).getHierCondInfos().addProxy(proxyOf<HierCondInfo>(l));
                          }},
                         {"eraseRange", [](const ModelElement& o, const ModelElement&) {
                              auto& s = as<OutportInformation>(o).getHierCondInfos();
                              // The range comes from the container underneath, because eraseRange
                              // here takes that container's iterators and not those of the typed
                              // interface.
                              auto& held = containerOf(s);
                              s.eraseRange(held.begin(), held.end());
                          }},
                     })},
        {"element map",
         [](const Model& m) {
             const VarTsUIDMap o = VarTsUIDMap::create(m);
             const VarTsUIDEntry entry = VarTsUIDEntry::create(m);
             // The key is set before the insert, because the map files the entry under the key it
             // has at that time.
             entry.impl()->setVarTsIdx(1);
             o.impl()->getEntries().insert(entry, qf::zero::RaiseOnCollision);
             return ModelElement(o);
         },
         [](const Model& m) {
             const VarTsUIDEntry entry = VarTsUIDEntry::create(m);
             // Key 2 differs from the key 1 already in the map. With the same key,
             // RaiseOnCollision could raise for the collision, and the test would see the wrong
             // message.
             entry.impl()->setVarTsIdx(2);
             return ModelElement(entry);
         },
         viewChanges(pkg().prop_VarTsUIDMap_entries,
                     {
                         {"insert", [](const ModelElement& o, const ModelElement& l) {
                              as<VarTsUIDMap>(o).getEntries().insert(VarTsUIDEntry(&as<VarTsUIDEntry>(l)), qf::zero::RaiseOnCollision);
                          }},
                         {"addProxy", [](const ModelElement& o, const ModelElement& l) {
                              as<VarTsUIDMap>(o).getEntries().addProxy(proxyOf<VarTsUIDEntry>(l));
                          }},
                         {"erase range", [](const ModelElement& o, const ModelElement&) {
                              auto& s = as<VarTsUIDMap>(o).getEntries();
                              auto& held = containerOf(s);
                              s.erase(held.begin(), held.end());
                          }},
                     })},
        {"element multimap",
         [](const Model& m) {
             const Root o = Root::create(m);
             // Unlike the map's entries, neither this entry nor the loose one below is given a
             // key, and insert takes no collision rule.
             o.impl()->getUnionTsContainedTs().insert(UnionTsContainedTsElem::create(m));
             return ModelElement(o);
         },
         [](const Model& m) { return ModelElement(UnionTsContainedTsElem::create(m)); },
         viewChanges(pkg().prop_ZodovIroInfoRoot_unionTsContainedTs,
                     {
                         {"insert", [](const ModelElement& o, const ModelElement& l) {
                              as<Root>(o).getUnionTsContainedTs().insert(UnionTsContainedTsElem(&as<UnionTsContainedTsElem>(l)));
                          }},
                         {"erase range", [](const ModelElement& o, const ModelElement&) {
                              auto& s = as<Root>(o).getUnionTsContainedTs();
                              auto& held = containerOf(s);
                              s.erase(held.begin(), held.end());
                          }},
                     })},
    };
    return all;
}

// Runs `check` on every change of every kind, each on an owner of a model of its own.
void forEachChange(const std::function<void(const Kind&, const Change&)>& check)
{
    for (const Kind& kind : kinds()) {
        for (const Change& change : kind.changes) {
            SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
            // A failed ASSERT inside check returns from check alone, so the remaining changes
            // still run, and the trace names the kind and the change that failed.
            check(kind, change);
        }
    }
}

// The order matters: the pictures are taken first, then the owner is destroyed and the change
// tried inside one transaction, and leaving the scope without a commit undoes the destruction.
// Only after that can the owner be compared with its first picture.
TEST(LeftModelCollection, ADestructionAbandonedAfterARefusedChangeGivesTheOwnerBackAsItWas)
{
    forEachChange([](const Kind& kind, const Change& change) {
        const Model model = Model::create();
        const ModelElement owner = kind.owner(model);
        const ModelElement loose = kind.loose(model);
        const std::string before = describe(owner, true);
        const std::string looseBefore = loose.getImpl() ? describe(loose, true) : "";
        {
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            owner.getImpl()->destroy();
            ASSERT_FALSE(owner);
            // The owner's handle tests false by now, but its impl can still be reached while the
            // transaction is open, and apply relies on that.
            EXPECT_EQ(messageOf([&] { change.apply(owner, loose); }), kNoModel);
        } // abandoned
        ASSERT_TRUE(owner);
        EXPECT_EQ(firstDifference(before, describe(owner, true)), "");
        if (loose.getImpl()) {
            EXPECT_EQ(firstDifference(looseBefore, describe(loose, true)), "") << "the element offered stays loose";
        }
        // The pictures show that the contents came back; this checks in addition that the model
        // does not report its rollback as cut short.
        EXPECT_FALSE(model.getImpl()->rollbackIncomplete());
    });
}

TEST(LeftModelCollection, AChangeAfterADestructionOutsideATransactionIsRefusedBeforeAnythingChanges)
{
    forEachChange([](const Kind& kind, const Change& change) {
        const Model model = Model::create();
        // Not const, unlike in the other tests, because the handle is emptied further down.
        ModelElement owner = kind.owner(model);
        const ModelElement loose = kind.loose(model);
        owner.getImpl()->destroy();
        // Taken after the destruction, which itself changes the owner, so the comparison below
        // covers the refused change alone. The handle keeps the destroyed impl readable until it
        // is let go.
        const std::string before = describe(owner, true);
        EXPECT_EQ(messageOf([&] { change.apply(owner, loose); }), kNoModel);
        EXPECT_EQ(firstDifference(before, describe(owner, true)), "");
        // The refused call must not leave a transaction of its own open behind it.
        EXPECT_FALSE(model.getImpl()->inTransaction());
        // Nothing names the owner once it is freed.
        owner = ModelElement();
        if (loose.getImpl()) {
            // Checked after the owner's handle is gone: a link left by the refused add would now
            // point to an owner that nothing here keeps alive.
            EXPECT_EQ(loose.getImpl()->basicContainer(), nullptr);
            EXPECT_FALSE(loose.getImpl()->container());
        }
    });
}

TEST(LeftModelCollection, AnOwnerThatOutlivesItsModelRefusesAChangeBeforeAnythingChanges)
{
    forEachChange([](const Kind& kind, const Change& change) {
        // Held in an optional so that the model can be let go in the middle of the test while the
        // owner's handle stays.
        std::optional<Model> model = Model::create();
        const ModelElement owner = kind.owner(*model);
        model.reset();
        // The first model is gone, so the loose element needs a living one, above all for the
        // addProxy changes, which create a proxy in its model.
        const Model other = Model::create();
        const ModelElement loose = kind.loose(other);
        // Makes sure that the model has really gone. If something still kept it alive, the change
        // would be tried on an ordinary owner and the rest would prove nothing.
        ASSERT_EQ(owner.getImpl()->getModelImpl(), nullptr);
        const std::string before = describe(owner, true);
        EXPECT_EQ(messageOf([&] { change.apply(owner, loose); }), kNoModel);
        EXPECT_EQ(firstDifference(before, describe(owner, true)), "");
    });
}

// A collection that has no owner (a detached copy, an element's saved old values) belongs to
// no model and changes freely.
TEST(LeftModelCollection, ACollectionWithoutOwnerChangesFreely)
{
    qf::zero::PrimitiveSequence<int> copy(qf::zero::ModelElement::CollectionPrivateTag{}, nullptr, nullptr);
    // The contents go from 1 to 1, 2 and then, with the first value erased, to 2 alone. Typed and
    // reflective calls are mixed, so both are shown to work without an owner.
    copy.push_back(1);
    copy.genericAdd(integer(2));
    copy.erase(copy.begin());
    EXPECT_EQ(copy.getItems(), std::vector<int>{2});
    copy.clear();
    EXPECT_TRUE(copy.empty());
}

} // namespace
} // namespace rollback_test
