// Old values of the collections of these records: a property saved before a change keeps
// its changed bit after revertUnchanged unless it really is as it was, and restoring from
// the storage brings the saved contents back.
#include "function_fixture.hpp"

#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

using Storage = ModelElement::Impl::Storage;

// Takes a snapshot of property i: the bit is set first, then the element's contents at that moment
// are copied in, so this has to run before the change a test wants to see undone or compared. The
// raw storage goes into a unique_ptr at once, so it is freed if a later step throws.
std::unique_ptr<Storage> saved(const ModelElement& e, unsigned long i)
{
    std::unique_ptr<Storage> s(e.getImpl()->createStorage());
    s->setChanged(i);
    e.getImpl()->copyValue(s.get(), i);
    return s;
}

// One collection property: how the element is made and filled first, what the change does,
// and whether the bit stays.
struct Revert {
    std::string what;
    // Returns the base handle so that rows about different classes fit in one table.
    std::function<ModelElement(const Model&)> make;
    // Place of the collection among the properties of the class, such as 1 for the inputs of
    // CompFunctionArgs or 16 for a function's caller map.
    unsigned long index;
    // Runs before the snapshot, so whatever it adds is part of the saved contents; the change
    // below runs after it.
    std::function<void(const ModelElement&)> before;
    std::function<void(const ModelElement&)> change;
    // True when the bit must still be set after revertUnchanged.
    bool stays;
};

// Fits a callback for one class to the common signature of the table. The cast in as is unchecked,
// so a row may use on with class C only if its make creates a C.
template <class C>
std::function<void(const ModelElement&)> on(std::function<void(const C&)> f)
{
    // Captures f by value because the returned function outlives this call.
    return [f](const ModelElement& e) { f(as<C>(e)); };
}

void nothing(const ModelElement&) {}

template <class Seq>
void clearAll(Seq& s)
{
    s.eraseRange(s.begin(), s.end());
}

// The rows cover the rule from both sides. Empty before and after clears the bit, and so does one
// and the same member; two or more entries keep it even when nothing touched them. Plain values
// get no such comparison: dimensions holding 2, cleared and given 2 again, stay changed.
std::vector<Revert> reverts()
{
    auto args = [](const Model& m) { return ModelElement(CompFunctionArgs::create(m)); };
    auto info = [](const Model& m) { return ModelElement(CompFunctionArgInfo::create(m)); };
    auto access = [](const Model& m) { return ModelElement(CallerToStateAccessInfo::create(m)); };
    auto function = [](const Model& m) { return ModelElement(CompFunction::create(m)); };
    auto port = [](const Model& m) { return ModelElement(CompServicePort::create(m)); };
    auto group = [](const Model& m) { return ModelElement(VariantCallerNetEMVCE::create(m)); };
    // Creates a new argument record on every call, so popIn followed by pushIn leaves one input
    // again, but a different element. That is why the replaced input counts as changed.
    auto pushIn = on<CompFunctionArgs>([](const CompFunctionArgs& a) { a.impl()->getInArgsMutable().push_back(CompFunctionArgInfo::create(a.getImpl()->getModel())); });
    auto popIn = on<CompFunctionArgs>([](const CompFunctionArgs& a) {
        auto& in = a.impl()->getInArgsMutable();
        // Needs at least one input, so every row that pops has pushed before.
        in.erase(in.end() - 1);
    });
    // The two handles must differ, since they are the keys of the map and a second entry under the
    // same key is refused.
    auto twoCallers = on<CompFunction>([](const CompFunction& f) {
        fileCaller(f, 1.0);
        fileCaller(f, 2.0);
    });
    // The signal name is the key inside the group, hence "s" and "t" where a row wants two
    // entries.
    auto groupEntry = [](const VariantCallerNetEMVCE& g, const char16_t* name) {
        VariantFunctionNetEMVCE::Builder b;
        give(b, pkg().prop_VariantFunctionNetEMVCE_signalName, std::u16string(name));
        g.impl()->createIntoVariantFunctionNetEMVCE(b);
    };
    return {
        {"an input added to no inputs and taken out again", args, 1, nothing,
         [=](const ModelElement& e) { pushIn(e); popIn(e); }, false},
        {"the only input replaced by another", args, 1, pushIn,
         [=](const ModelElement& e) { popIn(e); pushIn(e); }, true},
        {"an input appended to two and taken out again", args, 1, [=](const ModelElement& e) { pushIn(e); pushIn(e); },
         [=](const ModelElement& e) { pushIn(e); popIn(e); }, true},
        {"the only input left as it was", args, 1, pushIn, nothing, false},
        {"dimensions from none to some and back", info, 1, nothing,
         on<CompFunctionArgInfo>([](const CompFunctionArgInfo& a) { a.impl()->getDimsMutable().push_back(2); a.impl()->getDimsMutable().clear(); }), false},
        {"dimensions that were there, put back as they were", info, 1,
         on<CompFunctionArgInfo>([](const CompFunctionArgInfo& a) { a.impl()->getDimsMutable().push_back(2); }),
         on<CompFunctionArgInfo>([](const CompFunctionArgInfo& a) { a.impl()->getDimsMutable().clear(); a.impl()->getDimsMutable().push_back(2); }), true},
        {"a state owner added and removed", access, 2, nothing,
         on<CallerToStateAccessInfo>([](const CallerToStateAccessInfo& a) { a.impl()->getStateOwnersMutable().push_back(u"o"); a.impl()->getStateOwnersMutable().clear(); }), false},
        {"a function's map that was empty and is empty", function, 16, nothing, nothing, false},
        {"a function's map of two entries left alone", function, 16, twoCallers, nothing, true},
        {"a function's map of one entry left alone", function, 17,
         on<CompFunction>([](const CompFunction& f) { fileReason(f, 3.0); }), nothing, false},
        {"a port's requested service replaced", port, 4,
         on<CompServicePort>([](const CompServicePort& p) { p.impl()->getRequestingServicesMutable().push_back(CompService::create(p.getImpl()->getModel())); }),
         on<CompServicePort>([](const CompServicePort& p) {
             // One service before and one after, but not the same one, so the count alone would
             // not reveal the change.
             clearAll(p.impl()->getRequestingServicesMutable());
             p.impl()->getRequestingServicesMutable().push_back(CompService::create(p.getImpl()->getModel()));
         }), true},
        {"a port's two provided services left alone", port, 5,
         on<CompServicePort>([](const CompServicePort& p) {
             for (int i = 0; i < 2; ++i) {
                 p.impl()->getProvidingServicesMutable().push_back(CompService::create(p.getImpl()->getModel()));
             }
         }), nothing, true},
        {"a group's single entry left alone", group, 2, on<VariantCallerNetEMVCE>([=](const VariantCallerNetEMVCE& g) { groupEntry(g, u"s"); }), nothing, false},
        {"a group's two entries left alone", group, 2,
         on<VariantCallerNetEMVCE>([=](const VariantCallerNetEMVCE& g) { groupEntry(g, u"s"); groupEntry(g, u"t"); }), nothing, true},
    };
}

TEST(FunctionChangeStorage, ACollectionIsUnchangedOnlyWhenEmptyThroughoutOrHoldingTheSameSingleMember)
{
    for (const Revert& r : reverts()) {
        // A new model for each row keeps the elements of one row out of the next.
        Model model = Model::create();
        ModelElement e = r.make(model);
        r.before(e);
        auto s = saved(e, r.index);
        r.change(e);
        // Compares the saved contents with the live ones. For the first row 0 inputs were saved,
        // the change goes from 0 to 1 and back to 0, and empty against empty drops the bit.
        s->revertUnchanged(e.getImpl());
        EXPECT_EQ(s->isChanged(r.index), r.stays) << r.what;
    }
}

TEST(FunctionChangeStorage, RestoringAFunctionsMapGivesItsOldEntriesBackUnderTheirKeys)
{
    Model model = Model::create();
    CompFunction function = CompFunction::create(model);
    IRTCallerType one = fileCaller(function, 1.0);
    IRTCallerType two = fileCaller(function, 2.0);
    auto s = saved(function, 16);
    // Filed after the snapshot, so the restore has to remove it.
    fileCaller(function, 3.0);
    function.getImpl()->copyStateFromStorage(s.get());
    EXPECT_EQ(function.impl()->getIrtCallerType()[1.0], one);
    EXPECT_EQ(function.impl()->getIrtCallerType()[2.0], two);
    // An unknown key answers with an empty handle; the count of 2 below also shows that asking for
    // 3.0 added no entry.
    EXPECT_FALSE(function.impl()->getIrtCallerType()[3.0]);
    EXPECT_EQ(function.impl()->getIrtCallerType().getAllValues().size(), 2u);
    // An empty map saves nothing; its old value is then an empty map made on request.
    auto empty = saved(CompFunction::create(model), 23);
    const Value old = empty->getOldValue(pkg().prop_CompFunction_variantFunctionNetEMVCE, Tag::PUBLIC_ACCESS);
    ASSERT_NE(old.getCell(), nullptr);
}

TEST(FunctionChangeStorage, RestoringAGroupWhoseMapWasEmptyLeavesItEmpty)
{
    Model model = Model::create();
    VariantCallerNetEMVCE group = VariantCallerNetEMVCE::create(model);
    auto s = saved(group, 2);
    VariantFunctionNetEMVCE::Builder b;
    group.impl()->createIntoVariantFunctionNetEMVCE(b);
    // Makes sure there is something to undo; an entry made from an empty builder counts as a value
    // too.
    EXPECT_TRUE(group.getImpl()->hasPropertyValue(pkg().prop_VariantCallerNetEMVCE_variantFunctionNetEMVCE, Tag::PUBLIC_ACCESS));
    group.getImpl()->copyStateFromStorage(s.get());
    EXPECT_FALSE(group.impl()->hasVariantFunctionNetEMVCE());
}

TEST(FunctionChangeStorage, UndoingAStateOwnerAddedToAnEmptyListLeavesItEmpty)
{
    Model model = Model::create();
    CallerToStateAccessInfo info = CallerToStateAccessInfo::create(model);
    {
        // Nothing commits this transaction, so leaving the block undoes the added owner. The check
        // has to stand after the block.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        info.impl()->getStateOwnersMutable().push_back(u"o");
    }
    EXPECT_FALSE(info.impl()->hasStateOwners());
}

TEST(FunctionChangeStorage, ANegativeInputIndexIsFiledBeforeEveryLargerOne)
{
    Model model = Model::create();
    CompFunctionArgs args = CompFunctionArgs::create(model);
    // Filed as 4 and then 0, so insertion order and key order differ from the start.
    for (int index : {4, 0}) {
        InOutArg::Builder b;
        give(b, pkg().prop_InOutArg_inputArgIndex, index);
        args.impl()->createIntoInOutArgs(b);
    }
    InOutArg moved = args.impl()->getInOutArgs()[4];
    // Changing the index moves the entry from key 4 to key -3. Compared as signed numbers it comes
    // before 0; compared as unsigned ones it would come last.
    moved.impl()->setInputArgIndex(-3);
    const std::vector<ModelElement> inOrder = args.impl()->getInOutArgs().getAllValues();
    ASSERT_EQ(inOrder.size(), 2u);
    EXPECT_EQ(inOrder.front(), moved);
    moved.impl()->setOutputArgIndex(0); // the second value never touches the map
    EXPECT_EQ(args.impl()->getInOutArgs()[-3], moved);
}

} // namespace
} // namespace functions_test
