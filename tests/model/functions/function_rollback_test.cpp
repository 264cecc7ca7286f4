// An abandoned edit of a function record brings back every attribute, text list, map,
// sequence and child, with its keys, order, containment links and reference counts.
#include "function_fixture.hpp"
#include "../rollback/record_walk.hpp"

#include <gtest/gtest.h>

namespace functions_test {
namespace {

struct FunctionRollback : ::testing::Test {
    // Declared before the function, which is created in it.
    Model model = Model::create();
    CompFunction function = CompFunction::create(model);

    IRTCallerType caller(double handle) { return fileCaller(function, handle); }
    IRTBlockErrorReasonSet reason(double handle) { return fileReason(function, handle); }
    // Files an entry under its signal name in the function's own map; a group has a separate map
    // of the same kind.
    VariantFunctionNetEMVCE net(const std::u16string& signal)
    {
        VariantFunctionNetEMVCE::Builder b;
        give(b, pkg().prop_VariantFunctionNetEMVCE_signalName, signal);
        return function.impl()->createIntoVariantFunctionNetEMVCE(b);
    }
    VariantCallerNetEMVCE group(const std::u16string& path)
    {
        VariantCallerNetEMVCE::Builder b;
        give(b, pkg().prop_VariantCallerNetEMVCE_refBlockPath, path);
        return function.impl()->createIntoVariantCallerNetEMVCEMap(b);
    }
    // Static because the name map belongs to the arguments record, not to the function of the
    // fixture.
    static ArgNameMap named(const CompFunctionArgs& args, const std::u16string& name)
    {
        ArgNameMap::Builder b;
        give(b, pkg().prop_ArgNameMap_name, name);
        return args.impl()->createIntoArgNameMap(b);
    }

    // A record holding something under every kind of property.
    void fill()
    {
        function.impl()->setFunctionName(u"f");
        function.impl()->setIsDefined(true);
        function.impl()->getStateOwnersMutable().push_back(u"owner");
        // Added as 3 and then 1, so a rollback that brought the values back in sorted order would
        // be noticed.
        function.impl()->getCompTIDsMutable().push_back(3);
        function.impl()->getCompTIDsMutable().push_back(1);
        caller(1.0);
        caller(2.0);
        reason(1.0);
        net(u"s");
        VariantCallerNetEMVCE g = group(u"g");
        VariantFunctionNetEMVCE::Builder inGroup;
        // Uses the key "s" again, which is allowed because the group's map and the function's are
        // separate. The string is spelled out as std::u16string because give takes the value type
        // from its argument, and a bare literal would give an array type.
        give(inGroup, pkg().prop_VariantFunctionNetEMVCE_signalName, std::u16string(u"s"));
        g.impl()->createIntoVariantFunctionNetEMVCE(inGroup);
        ChildCaller::Builder child;
        function.impl()->createIntoChildCallers(child);
        RateSpec::Builder rate;
        function.impl()->createIntoCompDiscreteRates(rate);
        CompFunctionArgs::Builder argsBuilder;
        CompFunctionArgs args = function.impl()->createIntoFcnArgs(argsBuilder);
        named(args, u"x");
        CompFunctionArgInfo::Builder in;
        args.impl()->createIntoInArgs(in);
    }
};

TEST_F(FunctionRollback, AnAbandonedEditOfEveryKindOfPropertyLeavesTheRecordAsItWas)
{
    fill();
    // Kept from before the edit, both to change the old arguments and to check afterwards that
    // this very element is back.
    const CompFunctionArgs args = function.impl()->getFcnArgs();
    const std::string before = rollback_test::describe(function, true);
    {
        // Never committed, so the end of the block abandons everything done in it.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        function.impl()->setFunctionName(u"g");
        function.impl()->setIsVariantFunctionActive(false);
        function.impl()->getStateOwnersMutable().clear();
        function.impl()->getRefBlockPathsMutable().push_back(u"p");
        function.impl()->getCompTIDsMutable().push_back(9);
        caller(3.0);
        // Changes a key: the entry moves from 1.0 to 5.0, and the rollback has to file it under
        // 1.0 again. The next line changes an attribute that is no key, so that entry stays under
        // 2.0.
        function.impl()->getIrtCallerType()[1.0].impl()->setBlockHandle(5.0);
        function.impl()->getIrtCallerType()[2.0].impl()->setIRTFunctionType(u"t");
        function.impl()->getIrtBlockErrorReasonSet()[1.0].impl()->setBlockHandle(2.0);
        function.impl()->getVariantFunctionNetEMVCE()[u"s"].impl()->setSignalName(u"r");
        net(u"new");
        // Fetched while the group is still filed under "g"; the edit then changes a key inside the
        // group first and the group's own key after it.
        VariantCallerNetEMVCE g = function.impl()->getVariantCallerNetEMVCEMap()[u"g"];
        g.impl()->getVariantFunctionNetEMVCE()[u"s"].impl()->setSignalName(u"z");
        g.impl()->setRefBlockPath(u"h");
        ChildCaller::Builder child;
        function.impl()->createIntoChildCallers(child);
        auto& rates = function.impl()->getCompDiscreteRatesMutable();
        rates.eraseRange(rates.begin(), rates.end());
        named(args, u"y");
        args.impl()->getArgNameMap()[u"x"].impl()->setName(u"w");
        auto& in = args.impl()->getInArgsMutable();
        in.eraseRange(in.begin(), in.end());
        CompFunctionArgs::Builder other;
        // Replaces the arguments record whose name map and inputs were just edited, so the
        // rollback must bring back the old record and also undo the edits within it.
        function.impl()->createIntoFcnArgs(other);
    }
    EXPECT_EQ(rollback_test::describe(function, true), before);
    // Every entry is found under its old key again, and under no key of the abandoned edit.
    EXPECT_TRUE(function.impl()->getIrtCallerType()[1.0]);
    // The description compares contents; these look-ups check the key index of each map, which
    // could still hold a key from the edit.
    EXPECT_FALSE(function.impl()->getIrtCallerType()[5.0]);
    EXPECT_FALSE(function.impl()->getIrtCallerType()[3.0]);
    EXPECT_TRUE(function.impl()->getIrtBlockErrorReasonSet()[1.0]);
    EXPECT_TRUE(function.impl()->getVariantFunctionNetEMVCE()[u"s"]);
    EXPECT_FALSE(function.impl()->getVariantFunctionNetEMVCE()[u"r"]);
    const VariantCallerNetEMVCE g = function.impl()->getVariantCallerNetEMVCEMap()[u"g"];
    ASSERT_TRUE(g);
    EXPECT_FALSE(function.impl()->getVariantCallerNetEMVCEMap()[u"h"]);
    EXPECT_TRUE(g.impl()->getVariantFunctionNetEMVCE()[u"s"]);
    // Compares the handles, so an equal copy of the arguments would not do.
    EXPECT_EQ(function.impl()->getFcnArgs(), args);
    EXPECT_TRUE(args.impl()->getArgNameMap()[u"x"]);
    EXPECT_FALSE(args.impl()->getArgNameMap()[u"w"]);
    EXPECT_FALSE(args.impl()->getArgNameMap()[u"y"]);
}

TEST_F(FunctionRollback, AFailureInsideAnEditUndoesWhatTheEditHadDone)
{
    fill();
    IRTCallerType second = function.impl()->getIrtCallerType()[2.0];
    const std::string before = rollback_test::describe(function, true);
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        function.impl()->setEventName(u"e");
        function.impl()->getCompTIDsMutable().clear();
        // Key 1.0 is taken by the other caller, so the change from 2.0 is refused. The exception
        // is caught inside the block, which leaves the transaction open with the two edits above
        // still in place.
        EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { second.impl()->setBlockHandle(1.0); }));
        // Refused only because the entry is still filed under 2.0; had the failed change removed
        // it from there, the key would be free and this call would succeed.
        EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { caller(2.0); }));
    }
    EXPECT_EQ(rollback_test::describe(function, true), before);
}

} // namespace
} // namespace functions_test
