// The calls a setter, a single child's setter, a creation and createInto make on the
// framework, in order: the same whether the change is the first of its value or the open
// transaction already keeps the value it overwrites, and whether or not anything is open.
#include "port_fixture.hpp"

#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ports_test {
namespace {

using qf::zero::Transaction;
using qf::zero::observe::EventKind;

// What the framework saw of one change: the kind of each call and the object it named.
struct Call {
    EventKind kind;
    const void* subject;
    bool operator==(const Call&) const = default;
};

std::vector<Call> callsOf(const qf::zero::observe::Recorder& recorder)
{
    std::vector<Call> calls;
    for (const auto& e : recorder.events) {
        switch (e.kind) {
        case EventKind::TransactionBegun:
        case EventKind::TransactionCommitted:
            calls.push_back({e.kind, nullptr}); // the model's; the depth differs by design
            break;
        case EventKind::NotifyModifying:
        case EventKind::NotifyCreated:
        case EventKind::ContainerSet:
        case EventKind::ContainerCleared:
            calls.push_back({e.kind, e.subject});
            break;
        default:
            break;
        }
    }
    return calls;
}

struct Scene {
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    AUTOSARInportInfo child = AUTOSARInportInfo::create(model);
    AUTOSARInportInfo other = AUTOSARInportInfo::create(model);
};

// One kind of change, made twice with different values; `expected` is what the framework
// sees of the second, the same whatever the first left in the open transaction.
struct ChangeCase {
    std::string name;
    std::function<void(Scene&, int round)> change;
    std::function<std::vector<Call>(Scene&)> expected;
};

// `inner` inside a transaction of its own.
std::vector<Call> begunAndCommitted(const std::vector<Call>& inner)
{
    std::vector<Call> calls = {{EventKind::TransactionBegun, nullptr}};
    calls.insert(calls.end(), inner.begin(), inner.end());
    calls.push_back({EventKind::TransactionCommitted, nullptr});
    return calls;
}

std::vector<ChangeCase> changeCases()
{
    return {
        {"Text", [](Scene& s, int round) { s.child.impl()->setPortName(round ? u"second" : u"first"); },
         [](Scene& s) { return begunAndCommitted({{EventKind::NotifyModifying, s.child.getImpl()}}); }},
        {"Flag", [](Scene& s, int round) { s.child.impl()->setIsErrorStatus(round == 0); },
         [](Scene& s) { return begunAndCommitted({{EventKind::NotifyModifying, s.child.getImpl()}}); }},
        {"SingleChild", [](Scene& s, int round) { s.port.impl()->setAutosarInfo(round ? s.other : s.child); },
         [](Scene& s) {
             return begunAndCommitted({{EventKind::NotifyModifying, s.port.getImpl()},
                                       {EventKind::ContainerCleared, s.child.getImpl()},
                                       {EventKind::ContainerSet, s.other.getImpl()}});
         }},
    };
}

class ChangeProtocol : public ::testing::TestWithParam<std::tuple<ChangeCase, bool>> {};

TEST_P(ChangeProtocol, IsTheSameWhetherOrNotTheOpenTransactionKeepsTheValue)
{
    const auto& [c, inOpenTransaction] = GetParam();
    Scene s;
    Transaction open;
    if (inOpenTransaction) {
        open = s.model.getImpl()->beginTransaction(false);
    }
    c.change(s, 0);
    qf::zero::observe::ScopedRecorder recorder;
    c.change(s, 1);
    EXPECT_EQ(callsOf(*recorder), c.expected(s));
    EXPECT_EQ(s.model.getImpl()->transactionDepth(), inOpenTransaction ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChangeProtocol, ::testing::Combine(::testing::ValuesIn(changeCases()), ::testing::Bool()),
                         [](const auto& p) {
                             return std::get<0>(p.param).name + (std::get<1>(p.param) ? "InOpenTransaction" : "Alone");
                         });

// A creation opens its own transaction inside an open one too, and so does createInto around
// the child's creation and the setter that attaches it.
TEST(CreationProtocol, CreateAndCreateIntoOpenTheirOwnTransactionInsideAnOpenOne)
{
    for (const bool inOpenTransaction : {false, true}) {
        SCOPED_TRACE(inOpenTransaction);
        Scene s;
        Transaction open;
        if (inOpenTransaction) {
            open = s.model.getImpl()->beginTransaction(false);
        }
        qf::zero::observe::ScopedRecorder recorder;
        const AUTOSARInportInfo made = AUTOSARInportInfo::create(s.model);
        EXPECT_EQ(callsOf(*recorder), begunAndCommitted({{EventKind::NotifyCreated, made.getImpl()}}));

        recorder->clear();
        AUTOSARInportInfo::Builder builder;
        const AUTOSARInportInfo child = s.port.impl()->createIntoAutosarInfo(builder);
        const std::vector<Call> setter = begunAndCommitted(
            {{EventKind::NotifyModifying, s.port.getImpl()}, {EventKind::ContainerSet, child.getImpl()}});
        const std::vector<Call> creation = callsOf(*recorder);
        // The builder's own creation makes the child and announces it before the setter runs.
        ASSERT_GE(creation.size(), setter.size() + 2);
        EXPECT_EQ(creation.front(), (Call{EventKind::TransactionBegun, nullptr}));
        EXPECT_EQ(creation.back(), (Call{EventKind::TransactionCommitted, nullptr}));
        EXPECT_NE(std::find(creation.begin(), creation.end(), Call{EventKind::NotifyCreated, child.getImpl()}), creation.end());
        EXPECT_TRUE(std::search(creation.begin(), creation.end(), setter.begin(), setter.end()) != creation.end())
            << "the child is attached by the full setter inside createInto's transaction";
        EXPECT_EQ(s.model.getImpl()->transactionDepth(), inOpenTransaction ? 1 : 0);
    }
}

// A setter's commit that fails comes after its change, inside a transaction that already keeps
// the value too: the setter's own transaction puts back the value it overwrote, and the open
// one still restores what it started from.
TEST(ChangeProtocolFailure, ASetterWhoseCommitFailsPutsBackItsValueAndTheOpenTransactionStillRestores)
{
    Scene s;
    {
        Transaction open = s.model.getImpl()->beginTransaction(false);
        s.child.impl()->setPortName(u"first");
        s.child.impl()->setIsErrorStatus(true);
        {
            qf::zero::observe::ScopedFaultPlan faults;
            faults->arm("commit", 1);
            EXPECT_THROW(s.child.impl()->setPortName(u"second"), qf::zero::observe::InjectedFault);
            faults->arm("commit", 1);
            EXPECT_THROW(s.child.impl()->setIsErrorStatus(false), qf::zero::observe::InjectedFault);
        }
        EXPECT_EQ(s.child.impl()->getPortName(), u"first");
        EXPECT_TRUE(s.child.impl()->getIsErrorStatus());
        EXPECT_EQ(s.model.getImpl()->transactionDepth(), 1);
        s.child.impl()->setPortName(u"third");
        EXPECT_EQ(s.child.impl()->getPortName(), u"third");
    }
    EXPECT_EQ(s.child.impl()->getPortName(), u"");
    EXPECT_FALSE(s.child.impl()->getIsErrorStatus());
}

} // namespace
} // namespace ports_test
