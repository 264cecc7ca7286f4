// The root's change storage: what is captured, when a captured value counts as unchanged,
// what old values read as, and the order and effect of a restore.
#include "root_fixture.hpp"

#include "ky/ky_array.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace root_test {
namespace {

using Storage = ModelElement::Impl::Storage;

// A storage that captured `indexes` of the root now, with their bits set.
std::unique_ptr<Storage> captured(const ZodovIroInfoRoot::Impl& impl, std::initializer_list<unsigned long> indexes)
{
    // The caller owns what createStorage returns.
    std::unique_ptr<Storage> s(impl.createStorage());
    for (unsigned long i : indexes) {
        // Copying the value and setting the bit are separate steps, and both are needed: a
        // property whose bit is clear is not answered from the storage, as OldValues shows.
        impl.copyValue(s.get(), i);
        s->setChanged(i);
    }
    return s;
}

// Drops the bits of properties that count as unchanged against the root's present state and tells
// whether this one survived. It alters the storage, so a second call starts from what the first
// one left.
bool keptAfterRevert(ZodovIroInfoRoot::Impl& impl, Storage& s, unsigned long index)
{
    s.revertUnchanged(&impl);
    return s.isChanged(index);
}

// One comparison: `before` prepares the root, the property is captured, `after` changes the root,
// and `kept` says whether the property must still count as changed.
struct RevertCase {
    const char* what;
    unsigned long index;
    std::function<void(Fixture&)> before; // the state captured
    std::function<void(Fixture&)> after;  // the state compared with it
    bool kept;
};

std::vector<RevertCase> revertCases()
{
    // Static, so the lambdas can use it without a capture after this function has returned.
    static kyArray_tag* array = kyCreateNumericMatrix(1, 1);
    // Plain values and optionals compare by value, so 0.0 to 1.0 to -0.0 is unchanged, NaN never
    // is, and empty differs from false. A host array compares by identity, so a second copy of the
    // same source is a change. A value list counts as unchanged only when empty on both sides. A
    // child collection may also hold one and the same child, with the same key in a map, but two
    // children keep the bit even if nothing happened.
    return {
        {"bool set and back", 24, [](Fixture&) {}, [](Fixture& f) { f.impl().setHasSavedSparseJacobian(true); f.impl().setHasSavedSparseJacobian(false); }, false},
        {"double to 1 and to -0.0", 55, [](Fixture&) {}, [](Fixture& f) { f.impl().setFundamentalSampleTimePeriod(1.0); f.impl().setFundamentalSampleTimePeriod(-0.0); }, false},
        {"NaN before and after", 55, [](Fixture& f) { f.impl().setFundamentalSampleTimePeriod(std::nan("")); }, [](Fixture&) {}, true},
        {"optional to 5 and back to empty", 124, [](Fixture&) {}, [](Fixture& f) { f.impl().setNumModelWideEventTs(5); f.impl().setNumModelWideEventTs(boost::none); }, false},
        {"optional from empty to false", 60, [](Fixture&) {}, [](Fixture& f) { f.impl().setIsRefModelConstant(false); }, true},
        {"host array given and taken", 42, [](Fixture&) {}, [](Fixture& f) { f.impl().setDataTransferInfos(array); f.impl().setDataTransferInfos(nullptr); }, false},
        {"host array copied again", 42, [](Fixture& f) { f.impl().setDataTransferInfos(array); }, [](Fixture& f) { f.impl().setDataTransferInfos(array); }, true},
        {"values added and removed", 170, [](Fixture&) {}, [](Fixture& f) { f.impl().getVarCond().push_back(u"v"); f.impl().getVarCond().clear(); }, false},
        {"values held before and after", 170, [](Fixture& f) { f.impl().getVarCond().push_back(u"v"); }, [](Fixture&) {}, true},
        {"child replaced and put back", 3, [](Fixture& f) { f.impl().setCorvelFunctions(CorvelFunctions::create(f.model)); },
         [](Fixture& f) { const CorvelFunctions a = f.impl().getCorvelFunctions(); f.impl().setCorvelFunctions(CorvelFunctions::create(f.model)); f.impl().setCorvelFunctions(a); }, false},
        {"one child, the same", 1, [](Fixture& f) { f.impl().getInports().push_back(InportInformation::create(f.model)); }, [](Fixture&) {}, false},
        {"two children, the same", 1, [](Fixture& f) { f.impl().getInports().push_back(InportInformation::create(f.model)); f.impl().getInports().push_back(InportInformation::create(f.model)); }, [](Fixture&) {}, true},
        {"one map entry, the same", 30, [](Fixture& f) { f.impl().getStructTypeBusTypeMap().insert(StructTypeBusTypeElem::create(f.model), qf::zero::RaiseOnCollision); }, [](Fixture&) {}, false},
        {"one map entry, rekeyed", 30, [](Fixture& f) { f.impl().getStructTypeBusTypeMap().insert(StructTypeBusTypeElem::create(f.model), qf::zero::RaiseOnCollision); },
         [](Fixture& f) { childAt<StructTypeBusTypeElem>(f.impl().getStructTypeBusTypeMap(), 0).impl()->setStructType("other"); }, true},
        {"one set member, another", 166, [](Fixture& f) { f.impl().getStartupVCVAndBlkPath().insert(VCVAndBlkPath::create(f.model)); },
         [](Fixture& f) { clearChildren(f.impl().getStartupVCVAndBlkPath()); f.impl().getStartupVCVAndBlkPath().insert(VCVAndBlkPath::create(f.model)); }, true},
    };
}

TEST(RevertUnchanged, EachKindComparesByItsOwnRule)
{
    for (const RevertCase& c : revertCases()) {
        SCOPED_TRACE(c.what);
        // Each case gets its own root, so nothing set by one reaches the next.
        Fixture f;
        c.before(f);
        // The capture has to lie between the two steps: `before` defines the old value and `after`
        // the present one.
        std::unique_ptr<Storage> s = captured(f.impl(), {c.index});
        c.after(f);
        EXPECT_EQ(keptAfterRevert(f.impl(), *s, c.index), c.kept);
    }
}

TEST(RevertUnchanged, AnEmptyCopyReadBeforeKeepsTheBit)
{
    Fixture f;
    std::unique_ptr<Storage> s = captured(f.impl(), {170});
    // Only the effect of reading matters here. The read leaves an empty copy in the storage, and
    // from then on the bit stays, although an empty list that was not read is dropped, as in the
    // case "values added and removed".
    s->getOldValue(pkg().prop_ZodovIroInfoRoot_varCond, Tag::PUBLIC_ACCESS);
    EXPECT_TRUE(keptAfterRevert(f.impl(), *s, 170));
}

TEST(OldValues, ClearBitsAndTheDerivedFlagsGetTheBasesAnswer)
{
    Fixture f;
    f.impl().setSolverStatusFlags(4);
    std::unique_ptr<Storage> s = captured(f.impl(), {32});
    f.impl().setSolverStatusFlags(5);
    // The root now holds 5, but the storage answers with the 4 it captured.
    EXPECT_EQ(s->getOldValue(pkg().prop_ZodovIroInfoRoot_solverStatusFlags, Tag::PUBLIC_ACCESS).getValue<unsigned int>(), 4u);
    // Capturing 32 does not help the derived property: asked under its own handle, it gets a value
    // without a type.
    EXPECT_FALSE(s->getOldValue(pkg().prop_ZodovIroInfoRoot_autoSolverStatusFlags, Tag::PUBLIC_ACCESS).getType());
    // This property was never captured, so its bit is clear and the answer has no type, instead of
    // the present value.
    EXPECT_FALSE(s->getOldValue(pkg().prop_ZodovIroInfoRoot_dataDictionary, Tag::PUBLIC_ACCESS).getType());
}

TEST(OldValues, AnEmptyCollectionReadsAsOneEmptyCopy)
{
    Fixture f;
    std::unique_ptr<Storage> s = captured(f.impl(), {1, 170, 3});
    const Value first = s->getOldValue(pkg().prop_ZodovIroInfoRoot_inports, Tag::PUBLIC_ACCESS);
    const Value again = s->getOldValue(pkg().prop_ZodovIroInfoRoot_inports, Tag::PUBLIC_ACCESS);
    ASSERT_NE(first.getCell(), nullptr);
    // The empty copy is made once and kept, so both reads point to the same object.
    EXPECT_EQ(first.getCell(), again.getCell());
    EXPECT_TRUE(static_cast<const qf::zero::AbstractOwnedCollection*>(first.getCell())->empty());
    // The old value must not be the live collection, or children added later would show up in it.
    EXPECT_NE(first.getCell(), static_cast<const void*>(&f.impl().getInports()));
    const Value child = s->getOldValue(pkg().prop_ZodovIroInfoRoot_corvelFunctions, Tag::PUBLIC_ACCESS);
    // An empty child whose bit is set still carries the property's type, which sets it apart from
    // a property that was not captured.
    EXPECT_EQ(child.getType().getImpl(), pkg().prop_ZodovIroInfoRoot_corvelFunctions.impl()->getType().getImpl());
}

TEST(CopyValue, NumbersOutsideTheRootGoToTheBase)
{
    Fixture f;
    std::unique_ptr<Storage> s(f.impl().createStorage());
    // The bits run from 0 to 171. The root's properties start at 1, so bit 0 belongs to none of
    // them.
    EXPECT_EQ(s->bitCount(), 172u);
    f.impl().copyValue(s.get(), 0);
    // 172 is the first number past the root's last property, as 0 is the one before its first;
    // neither call may mark anything as changed.
    f.impl().copyValue(s.get(), 172);
    EXPECT_FALSE(s->anyChanged());
}

TEST(Restore, AttributesComeBackBeforeChildrenAndCollections)
{
    Fixture f;
    f.impl().setDataDictionary(u"old");
    const CorvelFunctions a = CorvelFunctions::create(f.model);
    f.impl().setCorvelFunctions(a);
    f.impl().getVarCond().push_back(u"old");
    const InportInformation p = InportInformation::create(f.model);
    f.impl().getInports().push_back(p);
    // The numbers are given in mixed order on purpose: 3 and 1 are lower than 170, so a restore in
    // index order would put the child and the collection back before varCond.
    std::unique_ptr<Storage> s = captured(f.impl(), {20, 3, 170, 1});

    // Each captured property is changed, so whatever the failed restore has not reached can be
    // told by its new value.
    f.impl().setDataDictionary(u"new");
    const CorvelFunctions b = CorvelFunctions::create(f.model);
    f.impl().setCorvelFunctions(b);
    f.impl().getVarCond().clear();
    clearChildren(f.impl().getInports());
    {
        // varCond (170) is the last attribute and fails: the attribute before it is back,
        // the single child (3) and the collection (1) are not, whatever their numbers.
        qf::zero::observe::ScopedFaultPlan faults;
        faults->arm("modifying", 1);
        EXPECT_ANY_THROW(f.impl().copyStateFromStorage(s.get()));
    }
    EXPECT_EQ(f.impl().getDataDictionary(), u"old");
    // Still the replacement, which shows that the failure came before the single child was
    // restored.
    EXPECT_EQ(f.impl().getCorvelFunctions(), b);
    EXPECT_TRUE(f.impl().getInports().empty());

    // A restore does not use the storage up. The second round must replace and not append, or the
    // two sizes would become 2.
    for (int twice = 0; twice < 2; ++twice) {
        f.impl().copyStateFromStorage(s.get());
        EXPECT_EQ(f.impl().getDataDictionary(), u"old");
        EXPECT_EQ(f.impl().getCorvelFunctions(), a);
        EXPECT_EQ(f.impl().getVarCond().size(), 1u);
        EXPECT_EQ(f.impl().getInports().size(), 1u);
    }
}

// Abandoning a transaction that swapped single children: each child is back where it was,
// and every link names the container that holds it.
TEST(Restore, SwappedSingleChildrenKeepTheirLinks)
{
    Fixture f;
    const CodeGenInformation a = CodeGenInformation::create(f.model);
    const CodeGenInformation b = CodeGenInformation::create(f.model);
    f.impl().setCodeGenInfo(a);
    f.impl().setMethodInfo(MethodExistenceInfo::create(f.model));
    // Checks both halves of the link, the container and the property that holds the child, since
    // one could be restored without the other.
    const auto linkedHere = [&](const ModelElement& child, const meta::Property& p) {
        return child.getImpl()->basicContainer() == &f.impl() && child.getImpl()->containmentFeature().getImpl() == p.getImpl();
    };
    const meta::Property& codeGen = pkg().prop_ZodovIroInfoRoot_codeGenInfo;
    {
        qf::zero::Transaction t = f.model.getImpl()->beginTransaction(false);
        f.impl().setCodeGenInfo(b);
        EXPECT_TRUE(linkedHere(b, codeGen));
        // A replaced child loses its link at once, not only when the transaction ends.
        EXPECT_EQ(a.getImpl()->basicContainer(), nullptr);
        // The property goes from b to empty, to a and to b again, so the rollback has to find the
        // value from before the transaction among several later ones.
        f.impl().setCodeGenInfo(CodeGenInformation());
        f.impl().setCodeGenInfo(a);
        f.impl().setCodeGenInfo(b);
    }
    EXPECT_EQ(f.impl().getCodeGenInfo(), a);
    EXPECT_TRUE(linkedHere(a, codeGen));
    // b was created before the transaction and therefore outlives the rollback, but it must not
    // keep a link to the root.
    EXPECT_EQ(b.getImpl()->basicContainer(), nullptr);
    {
        qf::zero::Transaction t = f.model.getImpl()->beginTransaction(false);
        // Here the child is only taken out and nothing replaces it, so the rollback has to link a
        // again from an empty property.
        f.impl().setCodeGenInfo(CodeGenInformation());
        EXPECT_EQ(a.getImpl()->basicContainer(), nullptr);
    }
    EXPECT_TRUE(linkedHere(a, codeGen));
    EXPECT_EQ(b.getImpl()->basicContainer(), nullptr);
}

// Six attributes of one record, written and read together.
struct SixValues {
    std::u16string dictionary;
    unsigned int flags;
    double period;
    bool jacobian;
    boost::optional<int> events;
    boost::optional<bool> constant;

    static SixValues of(const ZodovIroInfoRoot::Impl& r)
    {
        // The getters must stand in the order of the members, because the braces fill them by
        // position.
        return {r.getDataDictionary(), r.getSolverStatusFlags(), r.getFundamentalSampleTimePeriod(),
                r.getHasSavedSparseJacobian(), r.getNumModelWideEventTs(), r.getIsRefModelConstant()};
    }
    // Goes through the public setters, so each value that differs is recorded by the transaction
    // open at the time.
    void writeTo(ZodovIroInfoRoot::Impl& r) const
    {
        r.setDataDictionary(dictionary);
        r.setSolverStatusFlags(flags);
        r.setFundamentalSampleTimePeriod(period);
        r.setHasSavedSparseJacobian(jacobian);
        r.setNumModelWideEventTs(events);
        r.setIsRefModelConstant(constant);
    }
    // Compares member by member, so a NaN period would make a record unequal to itself; the values
    // used below avoid it.
    bool operator==(const SixValues&) const = default;
};

// A record that changes more properties than the model notes one by one goes over to a note
// per property in the middle of the transactions: values saved before and after that, in the
// outermost transaction and in ones inside it, still come back from where they were saved.
TEST(SavedValues, ARecordChangingManyPropertiesRestoresEachFromItsOwnTransaction)
{
    Fixture f;
    const SixValues before = SixValues::of(f.impl());
    // outer and inner differ in all six members, so a value restored from the wrong transaction
    // shows whichever member it is.
    const SixValues outer{u"outer dictionary of some length", 4, 1.5, true, 5, false};
    const SixValues inner{u"inner dictionary of some length", 9, 2.5, false, boost::none, true};
    // The abandoned round comes first because it leaves the root at `before`, so the committed
    // round starts from the same state.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        {
            qf::zero::Transaction t = f.model.getImpl()->beginTransaction(false);
            // Saves one property in the outermost transaction before any inner one starts; the
            // other five are first changed inside an inner transaction.
            f.impl().setDataDictionary(u"first");
            {
                qf::zero::Transaction t2 = f.model.getImpl()->beginTransaction(false);
                outer.writeTo(f.impl());
                t2.commit();
            }
            {
                qf::zero::Transaction t2 = f.model.getImpl()->beginTransaction(false);
                inner.writeTo(f.impl());
                // Makes sure the writes took effect before the inner transaction is abandoned at
                // the end of its block.
                EXPECT_EQ(SixValues::of(f.impl()), inner);
            }
            // Abandoning the inner transaction goes back to what its committed predecessor left,
            // not to the start of the outermost one.
            EXPECT_EQ(SixValues::of(f.impl()), outer);
            {
                qf::zero::Transaction t2 = f.model.getImpl()->beginTransaction(false);
                inner.writeTo(f.impl());
                t2.commit();
            }
            EXPECT_EQ(SixValues::of(f.impl()), inner);
            if (commit) {
                t.commit();
            }
        }
        // An inner commit lasts only if the outermost transaction commits too: without that, even
        // the values of the two committed inner ones are undone.
        EXPECT_EQ(SixValues::of(f.impl()), commit ? inner : before);
    }
    const auto& changes = f.model.getImpl()->lastCommittedChanges();
    // All the inner transactions touched one record, so they end up as one entry.
    ASSERT_EQ(changes.size(), 1u);
    // The old value is the one from before the outermost transaction, not "first" or the outer
    // dictionary, which were only passing states.
    EXPECT_EQ(changes[0]->getOldValue(pkg().prop_ZodovIroInfoRoot_dataDictionary, Tag::PUBLIC_ACCESS).getValue<std::u16string>(),
              before.dictionary);
    // Flags were first changed in an inner transaction, yet the old value is again the initial 0
    // and not the 4 that the second inner commit replaced.
    EXPECT_EQ(changes[0]->getOldValue(pkg().prop_ZodovIroInfoRoot_solverStatusFlags, Tag::PUBLIC_ACCESS).getValue<unsigned int>(),
              before.flags);
}

} // namespace
} // namespace root_test
