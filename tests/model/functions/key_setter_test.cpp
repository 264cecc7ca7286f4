// Key setters of the map entries of functions and argument sets, over every owner an entry
// class can have, in the owners' fixed order: a free key re-files the entry in one
// transaction that records the owner's map and the entry's key; a taken key is refused
// before anything opens; a holder that is gone frees its key; an entry held by nobody takes
// any key. Block handles: 0.0 and -0.0 are one key, and a NaN is refused before anything.
#include "function_fixture.hpp"

#include "framework/maps/collision_resolution.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace functions_test {
namespace {

// One (entry class, owner property) pair; keys are named 0, 1, 2 and mapped to the key type.
struct KeyCase {
    // Becomes the test's suffix and so must be unique: the entry class that has two kinds of owner
    // needs two different names.
    std::string name;
    // Index, on the owner's class, of the map property that holds the entry; the tests match it
    // against the changes announced for the owner.
    unsigned long ownerIndex;
    std::function<ModelElement(const Model&)> owner;
    // Creates the entry inside the owner's map under the given key, and raises if that key is
    // taken.
    std::function<ModelElement(const ModelElement& owner, int key)> file;
    // Builds an entry in the model without any owner, so its key is in no map.
    std::function<ModelElement(const Model&, int key)> loose;
    // The typed setter; rekeyReflectively reaches the same key through setPropertyValue, and the
    // tests hold both to the same rules.
    std::function<void(const ModelElement& entry, int key)> rekey;
    std::function<void(const ModelElement& entry, int key)> rekeyReflectively;
    // Looks a key up in the owner's map. The handle tests as false when nothing is filed there,
    // which is how the tests see that a key was freed.
    std::function<ModelElement(const ModelElement& owner, int key)> at;
    // Asks the entry for its own key, independently of the map, so a test can catch the two
    // disagreeing.
    std::function<bool(const ModelElement& entry, int key)> holds;
};

// Builds a row from member pointers passed as template arguments, so each lambda calls the typed
// members directly while the row itself stays free of Owner, Entry and K. The key numbers of the
// tests become real keys through the keys array, which each lambda that needs it copies.
template <class Owner, class Entry, class K, auto CreateInto, auto MapOf, auto SetKey, auto GetKey>
KeyCase keyCase(std::string name, unsigned long ownerIndex, const meta::Property& keyProperty, std::array<K, 3> keys)
{
    // The lambdas live on in the row after this call returns, so they carry the property's
    // address; the property must therefore outlive the rows.
    const meta::Property* key = &keyProperty;
    return {std::move(name), ownerIndex, [](const Model& m) { return ModelElement(Owner::create(m)); },
            [key, keys](const ModelElement& o, int k) {
                typename Entry::Builder b;
                give(b, *key, keys[k]);
                return ModelElement((as<Owner>(o).impl()->*CreateInto)(b, Entry::Uuid()));
            },
            [key, keys](const Model& m, int k) {
                typename Entry::Builder b;
                give(b, *key, keys[k]);
                b.setModel(m);
                return b.create(boost::uuids::nil_uuid());
            },
            [keys](const ModelElement& e, int k) { (as<Entry>(e).impl()->*SetKey)(keys[k]); },
            [key, keys](const ModelElement& e, int k) { e.getImpl()->setPropertyValue(*key, valueOf<K>(keys[k]), Tag::PUBLIC_ACCESS); },
            [keys](const ModelElement& o, int k) { return ModelElement((as<Owner>(o).impl()->*MapOf)()[keys[k]]); },
            [keys](const ModelElement& e, int k) { return (as<Entry>(e).impl()->*GetKey)() == keys[k]; }};
}

const std::array<std::u16string, 3> kTexts{u"a", u"B", u""};
// Tests name keys by position: 0 is 3, 1 is -2 and 2 is 0. The three must differ, since one test
// files entries under 0 and 2 and then moves the first to 1.
const std::array<int, 3> kIndices{3, -2, 0};
// All three values are exact in binary, so the == in holds compares them without rounding trouble.
const std::array<double, 3> kHandles{1.5, -0.25, 0.0};

// One row per pair of entry class and owning map. VariantFunctionNetEMVCE appears twice because a
// CompFunction and a VariantCallerNetEMVCE can both own it, and its key setter has to find the
// right map in either case. An entry class with a further kind of owner needs a further row.
std::vector<KeyCase> keyCases()
{
    MetaPackageCv_zodoviro_info& p = pkg();
    return {
        keyCase<CompFunctionArgs, ArgNameMap, std::u16string, &CompFunctionArgs::Impl::createIntoArgNameMap,
                &CompFunctionArgs::Impl::getArgNameMap, &ArgNameMap::Impl::setName, &ArgNameMap::Impl::getName>(
            "ArgNameMap", 6, p.prop_ArgNameMap_name, kTexts),
        keyCase<CompFunctionArgs, ArgIndexMap, std::u16string, &CompFunctionArgs::Impl::createIntoArgIndexMap,
                &CompFunctionArgs::Impl::getArgIndexMap, &ArgIndexMap::Impl::setIndex, &ArgIndexMap::Impl::getIndex>(
            "ArgIndexMap", 7, p.prop_ArgIndexMap_index, kTexts),
        keyCase<CompFunctionArgs, InOutArg, int, &CompFunctionArgs::Impl::createIntoInOutArgs, &CompFunctionArgs::Impl::getInOutArgs,
                &InOutArg::Impl::setInputArgIndex, &InOutArg::Impl::getInputArgIndex>("InOutArg", 5, p.prop_InOutArg_inputArgIndex,
                                                                                       kIndices),
        keyCase<CompFunction, IRTCallerType, double, &CompFunction::Impl::createIntoIrtCallerType, &CompFunction::Impl::getIrtCallerType,
                &IRTCallerType::Impl::setBlockHandle, &IRTCallerType::Impl::getBlockHandle>(
            "IRTCallerType", 16, p.prop_IRTCallerType_blockHandle, kHandles),
        keyCase<CompFunction, IRTBlockErrorReasonSet, double, &CompFunction::Impl::createIntoIrtBlockErrorReasonSet,
                &CompFunction::Impl::getIrtBlockErrorReasonSet, &IRTBlockErrorReasonSet::Impl::setBlockHandle,
                &IRTBlockErrorReasonSet::Impl::getBlockHandle>("IRTBlockErrorReasonSet", 17, p.prop_IRTBlockErrorReasonSet_blockHandle,
                                                               kHandles),
        keyCase<CompFunction, VariantFunctionNetEMVCE, std::u16string, &CompFunction::Impl::createIntoVariantFunctionNetEMVCE,
                &CompFunction::Impl::getVariantFunctionNetEMVCE, &VariantFunctionNetEMVCE::Impl::setSignalName,
                &VariantFunctionNetEMVCE::Impl::getSignalName>("VariantFunctionNetEMVCEOfAFunction", 23,
                                                                p.prop_VariantFunctionNetEMVCE_signalName, kTexts),
        keyCase<VariantCallerNetEMVCE, VariantFunctionNetEMVCE, std::u16string, &VariantCallerNetEMVCE::Impl::createIntoVariantFunctionNetEMVCE,
                &VariantCallerNetEMVCE::Impl::getVariantFunctionNetEMVCE, &VariantFunctionNetEMVCE::Impl::setSignalName,
                &VariantFunctionNetEMVCE::Impl::getSignalName>("VariantFunctionNetEMVCEOfAGroup", 2,
                                                                p.prop_VariantFunctionNetEMVCE_signalName, kTexts),
        keyCase<CompFunction, VariantCallerNetEMVCE, std::u16string, &CompFunction::Impl::createIntoVariantCallerNetEMVCEMap,
                &CompFunction::Impl::getVariantCallerNetEMVCEMap, &VariantCallerNetEMVCE::Impl::setRefBlockPath,
                &VariantCallerNetEMVCE::Impl::getRefBlockPath>("VariantCallerNetEMVCE", 24, p.prop_VariantCallerNetEMVCE_refBlockPath,
                                                                kTexts),
    };
}

// Gives each test a fresh model with one empty owner of the row's class.
class EveryKeySetter : public ::testing::TestWithParam<KeyCase> {
protected:
    // Members are initialised in the order they are declared: owner uses both c and model, so it
    // has to stay last.
    const KeyCase& c = GetParam();
    Model model = Model::create();
    ModelElement owner = c.owner(model);
};

// Moves an entry from key 0 to the free key 1 while a second entry sits at key 2. The map, the
// entry's own key and its container must agree afterwards, and the neighbour must be untouched.
TEST_P(EveryKeySetter, AFreeKeyRefilesTheEntryInOneTransactionRecordingOwnerAndEntry)
{
    ModelElement a = c.file(owner, 0);
    ModelElement other = c.file(owner, 2);
    // Started once both entries are filed, so only the rekey's events are recorded.
    observe::ScopedRecorder recorder;
    c.rekey(a, 1);
    EXPECT_TRUE(c.holds(a, 1));
    EXPECT_EQ(c.at(owner, 1), a);
    EXPECT_FALSE(c.at(owner, 0));
    EXPECT_EQ(c.at(owner, 2), other);
    EXPECT_EQ(a.getImpl()->container(), owner);
    // Leaving the old key, changing it and filing under the new one share a single transaction, so
    // they are committed or undone together.
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 1u);
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionCommitted), 1u);
    // The owner's map announces itself on leaving and filing as well as in inverseAdd: only
    // its index is recorded on the owner.
    const std::vector<std::uint64_t> onOwner = announced(*recorder, owner);
    EXPECT_FALSE(onOwner.empty());
    // A count equal to the size means that every index announced on the owner is the map's. The
    // number of announcements is deliberately left open, as the map may announce itself more than
    // once.
    EXPECT_EQ(std::count(onOwner.begin(), onOwner.end(), c.ownerIndex), static_cast<std::ptrdiff_t>(onOwner.size()));
    // The entry announces its key exactly once; in every class of the table the key is property 1.
    EXPECT_EQ(announced(*recorder, a), std::vector<std::uint64_t>{1});
    EXPECT_TRUE(announced(*recorder, other).empty());
}

// Both write paths are tried against a key held by b. The refusal has to come before any
// transaction or modifying notice, so there is nothing to undo and both entries keep their places.
TEST_P(EveryKeySetter, ATakenKeyIsRefusedWithNoTransactionOpened)
{
    ModelElement a = c.file(owner, 0);
    ModelElement b = c.file(owner, 1);
    observe::ScopedRecorder recorder;
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.rekey(a, 1); }));
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.rekeyReflectively(a, 1); }));
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    EXPECT_EQ(recorder->count(observe::EventKind::NotifyModifying), 0u);
    EXPECT_TRUE(c.holds(a, 0));
    EXPECT_EQ(c.at(owner, 0), a);
    EXPECT_EQ(c.at(owner, 1), b);
}

TEST_P(EveryKeySetter, TheSameKeyOpensNothing)
{
    ModelElement a = c.file(owner, 0);
    observe::ScopedRecorder recorder;
    c.rekey(a, 0);
    c.rekeyReflectively(a, 0);
    // Stricter than counting transactions: writing the key the entry already has must leave no
    // event of any kind, through either path.
    EXPECT_TRUE(recorder->events.empty());
}

TEST_P(EveryKeySetter, AKeyWhoseHolderIsGoneIsFree)
{
    ModelElement a = c.file(owner, 0);
    ModelElement b = c.file(owner, 1);
    // b is invalidated without being taken out of the map first, so the rekey meets a key whose
    // holder is no longer alive and must not count it as taken.
    b.getImpl()->invalidate();
    c.rekey(a, 1);
    EXPECT_EQ(c.at(owner, 1), a);
    EXPECT_FALSE(c.at(owner, 0));
}

TEST_P(EveryKeySetter, AReflectiveWriteRefilesLikeTheSetter)
{
    ModelElement a = c.file(owner, 0);
    c.rekeyReflectively(a, 2);
    EXPECT_EQ(c.at(owner, 2), a);
    EXPECT_FALSE(c.at(owner, 0));
}

TEST_P(EveryKeySetter, AnEntryHeldByNobodyTakesAnyKey)
{
    // Takes key 1 in an owner of the same model, to show that a loose entry's key is checked
    // against no map it does not belong to.
    c.file(owner, 1);
    ModelElement loose = c.loose(model, 0);
    observe::ScopedRecorder recorder;
    c.rekey(loose, 1);
    EXPECT_TRUE(c.holds(loose, 1));
    // Taking a key that some map uses must not file the entry there: it still has no container,
    // and the owner announces nothing.
    EXPECT_FALSE(loose.getImpl()->container());
    EXPECT_EQ(announced(*recorder, loose), std::vector<std::uint64_t>{1});
    EXPECT_TRUE(announced(*recorder, owner).empty());
}

TEST_P(EveryKeySetter, AnAbandonedRekeyFilesTheEntryUnderItsOldKeyAgain)
{
    ModelElement a = c.file(owner, 0);
    {
        // Encloses the rekey in an outer transaction that is left uncommitted, so leaving the
        // block abandons it. Undoing must restore the entry's key and the map together; if only
        // one came back, the entry could not be found under the key it reports.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        c.rekey(a, 1);
    }
    EXPECT_TRUE(c.holds(a, 0));
    EXPECT_EQ(c.at(owner, 0), a);
    EXPECT_FALSE(c.at(owner, 1));
}

TEST_P(EveryKeySetter, ACreateIntoUnderATakenKeyIsRefusedAndTheMapKeepsItsHolder)
{
    ModelElement a = c.file(owner, 0);
    // The refused creation must not displace the holder: the key still leads to a.
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.file(owner, 0); }));
    EXPECT_EQ(c.at(owner, 0), a);
}

INSTANTIATE_TEST_SUITE_P(Functions, EveryKeySetter, ::testing::ValuesIn(keyCases()),
                         [](const ::testing::TestParamInfo<KeyCase>& row) { return row.param.name; });

// An entry's signal name is unique per map only: a function's own map and each of its groups.
TEST(VariantKeys, ANameTakenOnlyInAnotherMapIsFree)
{
    // The function's own map starts with "s" and the group's map with "t". Renaming the group's
    // entry to "s" is allowed because the uniqueness check looks only at the map that holds the
    // entry, although the function that owns the group already has an "s".
    Model model = Model::create();
    CompFunction function = CompFunction::create(model);
    const meta::Property& signal = pkg().prop_VariantFunctionNetEMVCE_signalName;
    VariantFunctionNetEMVCE::Builder ownBuilder;
    give(ownBuilder, signal, std::u16string(u"s"));
    VariantFunctionNetEMVCE own = function.impl()->createIntoVariantFunctionNetEMVCE(ownBuilder);
    VariantCallerNetEMVCE::Builder groupBuilder;
    give(groupBuilder, pkg().prop_VariantCallerNetEMVCE_refBlockPath, std::u16string(u"g"));
    VariantCallerNetEMVCE group = function.impl()->createIntoVariantCallerNetEMVCEMap(groupBuilder);
    VariantFunctionNetEMVCE::Builder inGroupBuilder;
    give(inGroupBuilder, signal, std::u16string(u"t"));
    VariantFunctionNetEMVCE inGroup = group.impl()->createIntoVariantFunctionNetEMVCE(inGroupBuilder);
    inGroup.impl()->setSignalName(u"s");
    EXPECT_EQ(group.impl()->getVariantFunctionNetEMVCE()[u"s"], inGroup);
    EXPECT_EQ(function.impl()->getVariantFunctionNetEMVCE()[u"s"], own);
    // The function's own entry now moves the other way, to "t", and has to be re-filed in the
    // function's map rather than in the group's.
    own.impl()->setSignalName(u"t");
    EXPECT_EQ(function.impl()->getVariantFunctionNetEMVCE()[u"t"], own);
    // Renaming the group leaves its entries where they are.
    group.impl()->setRefBlockPath(u"h");
    // The group is an entry too, keyed by its block path: the rename moves it to "h" in the
    // function's map, while its own map still finds inGroup under "s".
    EXPECT_EQ(function.impl()->getVariantCallerNetEMVCEMap()[u"h"], group);
    EXPECT_EQ(group.impl()->getVariantFunctionNetEMVCE()[u"s"], inGroup);
}

// One function with its two maps keyed by a double, and helpers that file an entry in either of
// them.
struct BlockHandles : ::testing::Test {
    Model model = Model::create();
    CompFunction function = CompFunction::create(model);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    IRTCallerType caller(double handle) { return fileCaller(function, handle); }
    IRTBlockErrorReasonSet reason(double handle) { return fileReason(function, handle); }
};

// IEEE comparison holds 0.0 and -0.0 equal, so setter, lookup and creation all have to see one
// key. Writing -0.0 to the entry at 0.0 is thus no change, while writing it to the entry at 2.0 is
// a collision.
TEST_F(BlockHandles, ZeroAndNegativeZeroAreOneKey)
{
    IRTCallerType zero = caller(0.0);
    IRTCallerType other = caller(2.0);
    observe::ScopedRecorder recorder;
    zero.impl()->setBlockHandle(-0.0);
    EXPECT_TRUE(recorder->events.empty());
    // signbit is needed here because == cannot tell the two zeros apart; it shows that the stored
    // handle kept its positive sign.
    EXPECT_FALSE(std::signbit(zero.impl()->getBlockHandle()));
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { other.impl()->setBlockHandle(-0.0); }));
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    EXPECT_EQ(function.impl()->getIrtCallerType()[-0.0], zero);
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { caller(-0.0); }));
    // Still the entries at 0.0 and 2.0: the refused creation added none.
    EXPECT_EQ(function.impl()->getIrtCallerType().getAllValues().size(), 2u);
}

TEST_F(BlockHandles, TheTwoMapsOfAFunctionAreIndependent)
{
    IRTCallerType c = caller(4.0);
    IRTBlockErrorReasonSet r = reason(4.0);
    EXPECT_EQ(function.impl()->getIrtCallerType()[4.0], c);
    EXPECT_EQ(function.impl()->getIrtBlockErrorReasonSet()[4.0], r);
    // Takes 5.0 in the reason map first, so the caller's move to 5.0 would fail if the check
    // looked across both maps.
    reason(5.0);
    c.impl()->setBlockHandle(5.0);
    EXPECT_EQ(function.impl()->getIrtCallerType()[5.0], c);
}

// A NaN has no place in the maps' order: the key setter refuses it before it looks at the
// owner, opens a transaction or announces anything, whether or not the entry is filed.
TEST_F(BlockHandles, ANaNKeyIsRefusedBeforeAnythingChanges)
{
    IRTCallerType filed = caller(1.0);
    IRTBlockErrorReasonSet filedReason = reason(1.0);
    // Belongs to no map, so its refusal cannot come from a map's insert; the setter has to check
    // the value itself.
    IRTCallerType loose = IRTCallerType::create(model);
    observe::ScopedRecorder recorder;
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>([&] { filed.impl()->setBlockHandle(nan); }));
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>([&] { filedReason.impl()->setBlockHandle(nan); }));
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>([&] { loose.impl()->setBlockHandle(nan); }));
    // The reflective path must refuse the value as the typed setter does.
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>(
        [&] { filed.getImpl()->setPropertyValue(pkg().prop_IRTCallerType_blockHandle, valueOf<double>(nan), Tag::PUBLIC_ACCESS); }));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(filed.impl()->getBlockHandle(), 1.0);
    // The loose entry was never given a handle, so it still reports the default of 0.0.
    EXPECT_EQ(loose.impl()->getBlockHandle(), 0.0);
    EXPECT_EQ(function.impl()->getIrtCallerType()[1.0], filed);
    EXPECT_EQ(function.impl()->getIrtBlockErrorReasonSet()[1.0], filedReason);
}

// An entry that holds a NaN (a builder stores what it is given) is refused by the map's
// insert before the map opens its bracket; createInto's transaction is then abandoned.
TEST_F(BlockHandles, AMapRefusesAnEntryWithANaNKeyBeforeAnythingChanges)
{
    // Goes through a builder because the setter would refuse the value; this is how an entry can
    // come to hold a NaN at all.
    IRTCallerType::Builder nanBuilder;
    give(nanBuilder, pkg().prop_IRTCallerType_blockHandle, nan);
    nanBuilder.setModel(model);
    const IRTCallerType nanEntry = as<IRTCallerType>(nanBuilder.create(boost::uuids::nil_uuid()));
    EXPECT_TRUE(std::isnan(nanEntry.impl()->getBlockHandle()));
    {
        // This recorder ends with its block, so the direct insert and the creation below are
        // judged on separate records.
        observe::ScopedRecorder recorder;
        EXPECT_TRUE(raises<qf0::messages::InvalidValue>(
            [&] { function.impl()->getIrtCallerTypeMutable().insert(nanEntry, qf::zero::RaiseOnCollision); }));
        EXPECT_TRUE(recorder->events.empty());
    }
    EXPECT_FALSE(nanEntry.getImpl()->container());
    {
        // Taken before the attempt, so that the comparison below shows whether the refused
        // creation left an element behind.
        const auto elements = model.getImpl()->elementCount();
        observe::ScopedRecorder recorder;
        // Here the entry is created before the insert refuses its key, so unlike the direct insert
        // this does leave events: no bracket is opened, but one transaction is undone.
        EXPECT_TRUE(raises<qf0::messages::InvalidValue>([&] { caller(nan); }));
        EXPECT_EQ(recorder->count(observe::EventKind::BracketOpened), 0u);
        // The creation commits into createInto's transaction, which is then undone as a whole.
        EXPECT_EQ(recorder->count(observe::EventKind::TransactionUndone), 1u);
        EXPECT_EQ(model.getImpl()->elementCount(), elements);
    }
    // After both refusals the function must still count as having no callers, both by its flag and
    // by the map's contents.
    EXPECT_FALSE(function.impl()->hasIrtCallerType());
    EXPECT_EQ(function.impl()->getIrtCallerType().getAllValues().size(), 0u);
}

} // namespace
} // namespace functions_test
