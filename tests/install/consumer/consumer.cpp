// A program outside the project: it finds the installed package and uses it as a program
// would, through the package's own API alone: it starts the meta package, orders value-type
// records, watches a record's changes with the platform's recorder, and for records of the
// package fills and reads back every kind of collection (sequence, set, map, multimap, lists
// and sets of plain values), reads through the generic views, reads and writes a property
// reflectively, abandons a transaction and catches a refused change as the framework's
// exception. So the headers (generated ones included), the two shared libraries and the CMake
// package fit, every template a program instantiates from them finds what it calls, and the
// package library finds the stand-ins it runs on by itself.
#include "bindings/elements/element_host.hpp"
#include "framework/values/rate_info.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/all_element_classes.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/observe/recorder.hpp"
#include "qf0/registry/meta_registry.hpp"

#include "foundation/except/i_msg_id_exception.hpp"
#include "ky/ky_array.hpp"

#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ZodovIroInfoRepo;
using qf::zero::Model;
using qf::zero::Transaction;
using qf::zero::Value;
using Tag = qf::zero::ModelElement::Impl::ReflectionPrivateTag;

MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }

int failures = 0;

void expect(bool holds, const char* what)
{
    if (!holds) {
        std::printf("failed: %s\n", what);
        ++failures;
    }
}

// Every edit below is made in a transaction of its own, committed when it is done.
template <class Edit>
void committed(const Model& model, Edit&& edit)
{
    Transaction transaction = model.getImpl()->beginTransaction(false);
    edit();
    transaction.commit();
}

void valueTypeRecords()
{
    expect(pkg().type_RateInfo.impl() != nullptr, "RateInfo is registered");
    const std::set<RateInfo> rates{RateInfo(), RateInfo().setPeriod(std::numeric_limits<double>::quiet_NaN()),
                                   RateInfo().setPeriod(0.5)};
    expect(rates.size() == 3 && rates.begin()->period == -1.0, "records are in order");
}

// A recorder the program installs sees the package's changes: the hooks are one for the
// process, so the package neither misses one nor takes a watched change for an unwatched one.
void recordedChanges(const Model& model)
{
    const CompFunctionArgInfo argument = CompFunctionArgInfo::create(model);
    qf::zero::observe::ScopedRecorder recorder;
    committed(model, [&] {
        argument.impl()->setSymbDimsStr(u"first");
        argument.impl()->setSymbDimsStr(u"second"); // its old value is already saved
    });
    expect(recorder->count(qf::zero::observe::EventKind::NotifyModifying, argument.impl()) == 2,
           "a recorder sees the package's changes");
}

void sequences(const Model& model, const CompFunction& function)
{
    const ChildCaller caller = ChildCaller::create(model);
    auto& callers = function.impl()->getChildCallersMutable();
    committed(model, [&] { callers.push_back(caller); });
    expect(callers.size() == 1 && callers.contains(caller), "the sequence holds its child");
    expect(caller.getImpl()->container().getImpl() == function.getImpl(), "the sequence's child knows its container");

    // The generic view, as reflection and the host read a sequence without knowing its class.
    auto* view = dynamic_cast<qf::zero::GenericSequenceInterface*>(callers.getGenericInterface());
    expect(view && view->genericSize() == 1 && view->genericAt(0).getImpl() == caller.getImpl(),
           "the sequence's generic view reads the child");
}

void sets(const Model& model, const ZodovIroInfoRoot& root)
{
    const VCVAndBlkPath use = VCVAndBlkPath::create(model);
    auto& uses = root.impl()->getStartupVCVAndBlkPath();
    committed(model, [&] { expect(uses.insert(use).second, "the set takes a new child"); });
    committed(model, [&] { expect(!uses.insert(use).second, "the set takes its child once"); });
    expect(uses.getAllValues().size() == 1 && use.getImpl()->container().getImpl() == root.getImpl(), "the set holds its child");
}

void maps(const Model& model, const CompFunction& function)
{
    const IRTCallerType first = IRTCallerType::create(model);
    const IRTCallerType second = IRTCallerType::create(model);
    auto& callerTypes = function.impl()->getIrtCallerTypeMutable();
    committed(model, [&] {
        first.impl()->setBlockHandle(2.5);
        second.impl()->setBlockHandle(2.5);
        callerTypes.insert(first, qf::zero::RaiseOnCollision);
    });
    expect(callerTypes[2.5].getImpl() == first.getImpl(), "the map files its child under its key");
    expect(first.getImpl()->container().getImpl() == function.getImpl(), "the map's child knows its container");
    expect(callerTypes.getAllKeys().size() == 1, "the map lists its key");

    // A second child under a taken key is refused as the framework's message, and nothing
    // changes.
    bool refused = false;
    try {
        committed(model, [&] { callerTypes.insert(second, qf::zero::RaiseOnCollision); });
    } catch (const foundation::core::except::IMsgIDException& e) {
        refused = e.GetID() == "qf0:messages:UniquenessConstraint";
    }
    expect(refused, "a taken key is refused with UniquenessConstraint");
    expect(callerTypes[2.5].getImpl() == first.getImpl() && !second.getImpl()->container(), "a refused insert changes nothing");
}

void multimaps(const Model& model, const ZodovIroInfoRoot& root)
{
    const UnionTsContainedTsElem first = UnionTsContainedTsElem::create(model);
    const UnionTsContainedTsElem second = UnionTsContainedTsElem::create(model);
    auto& entries = root.impl()->getUnionTsContainedTsMutable();
    committed(model, [&] {
        first.impl()->setUnionTs(4);
        second.impl()->setUnionTs(4);
        entries.insert(first);
        entries.insert(second);
    });
    expect(entries.getAllKeys().size() == 1, "a shared key is listed once");

    // The generic view finds both under the key, in the order they were filed.
    auto* view = dynamic_cast<qf::zero::GenericMultimapInterface*>(entries.getGenericInterface());
    const auto& key = pkg().prop_UnionTsContainedTsElem_unionTs;
    const std::vector<qf::zero::ModelElement> filed = view->genericGet(Value::createPrimitiveValue<int>(key, 4));
    expect(filed.size() == 2 && filed[0].getImpl() == first.getImpl() && filed[1].getImpl() == second.getImpl(),
           "the multimap's generic view finds the children filed under a key");
}

void plainValues(const Model& model, const CompFunction& function, const ZodovIroInfoRoot& root)
{
    auto& ids = function.impl()->getCompTIDsMutable();
    committed(model, [&] {
        ids.push_back(2);
        ids.push_back(3);
        ids.insert(ids.begin(), 1);
    });
    int product = 1;
    for (const int id : ids) {
        product *= id;
    }
    expect(product == 6, "the value list keeps every item");

    // The generic view checks a position it is given before it reads.
    auto* view = ids.getGenericInterface();
    expect(view->genericAt(2).getValue<int>() == 3, "the value list's generic view reads an item");
    bool outside = false;
    try {
        (void)view->genericAt(3);
    } catch (const std::out_of_range&) {
        outside = true;
    }
    expect(outside, "the value list's generic view refuses a position past its end");

    auto& dictionaries = root.impl()->getDataDictionarySet();
    committed(model, [&] {
        dictionaries.insert("a.sldd");
        dictionaries.insert("a.sldd");
    });
    expect(dictionaries.size() == 1, "the value set keeps an item once");
}

void reflection(const Model& model)
{
    const ChildCaller caller = ChildCaller::create(model);
    const auto& property = pkg().prop_ChildCaller_functionName;
    committed(model, [&] {
        caller.getImpl()->setPropertyValue(property, Value::createPrimitiveValue<std::u16string>(property, u"step"),
                                           Tag::PUBLIC_ACCESS);
    });
    expect(caller.impl()->getFunctionName() == u"step", "a reflective write reaches the record");
    expect(caller.getImpl()->getPropertyValue(property, Tag::PUBLIC_ACCESS).getValue<std::u16string>() == u"step",
           "a reflective read gives the record's value");

    // A collection the framework makes for a property is one of the package's.
    const std::unique_ptr<qf::zero::AbstractOwnedCollection> made =
        qf::zero::meta::MetaRegistry::getInstance()->createCollection(caller, pkg().prop_CompFunction_childCallers);
    expect(dynamic_cast<qf::zero::ReferenceCollection*>(made.get()) != nullptr, "a made collection is an element collection");
}

void abandonedEdit(const Model& model)
{
    const ChildCaller caller = ChildCaller::create(model);
    committed(model, [&] { caller.impl()->setCallerBlock(u"kept"); });
    {
        Transaction abandoned = model.getImpl()->beginTransaction(false);
        caller.impl()->setCallerBlock(u"dropped");
    }
    expect(caller.impl()->getCallerBlock() == u"kept", "an abandoned transaction takes its edit back");
}

// The host's self resolution finds no record behind a host array that binds none.
void hostArrays()
{
    const ky::ArrayPtr empty(kyCreateNumericMatrix(0, 0));
    expect(!kobj::factory::impl::handleFromHostArray<ZodovIroInfoRoot>(empty.get()), "an empty host array binds no record");
}

} // namespace

int main()
{
    valueTypeRecords();
    const Model model = Model::create();
    const ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);
    const CompFunction function = CompFunction::create(model);
    recordedChanges(model);
    sequences(model, function);
    sets(model, root);
    maps(model, function);
    multimaps(model, root);
    plainValues(model, function, root);
    reflection(model);
    abandonedEdit(model);
    hostArrays();
    return failures == 0 ? 0 : 1;
}
