#include "fixture.hpp"

#include <gtest/gtest.h>

#include <boost/optional.hpp>

#include <new>
#include <string>

using namespace qf::zero;
using fixture::Counter;

TEST(ElementLifetime, HandlesCountReferencesAndTheModelOwnsItsElements)
{
    fixture::Meta::get();
    const auto before = ElementImpl::liveCount();
    {
        Model model = Model::create();
        Counter a = Counter::create(model);
        EXPECT_EQ(a.getImpl()->getRefCount(), 2); // the model and the handle
        {
            Counter b = a;
            EXPECT_EQ(a.getImpl()->getRefCount(), 3);
            EXPECT_TRUE(b == a);
        }
        EXPECT_EQ(a.getImpl()->getRefCount(), 2);
        EXPECT_EQ(model.getImpl()->findElement(a.getImpl()->getUuid()), a);
        EXPECT_FALSE(a.getImpl()->getUuid().is_nil()) << "a nil uuid draws a fresh one";
    }
    EXPECT_EQ(ElementImpl::liveCount(), before);
}

TEST(ElementLifetime, ElementsOutlivingTheirModelBecomeInvalid)
{
    Counter survivor;
    {
        Model model = Model::create();
        survivor = Counter::create(model);
        EXPECT_TRUE(survivor);
    }
    EXPECT_FALSE(survivor);
    EXPECT_EQ(survivor.getImpl()->getRefCount(), 1);
    EXPECT_FALSE(survivor.getImpl()->getModel());
}

TEST(ElementLifetime, EmptyHandleTestsFalseAndReleasesNothing)
{
    ModelElement empty;
    EXPECT_FALSE(empty);
    empty.addRef();
    empty.removeRef();
    EXPECT_EQ(empty.getImpl(), nullptr);
    EXPECT_TRUE(ModelElement::Uuid().is_nil());
}

TEST(ElementLifetime, DuplicateUuidIsRefusedWithoutRegisteringTheElement)
{
    Model model = Model::create();
    Counter a = Counter::create(model);
    const auto count = model.getImpl()->elementCount();
    EXPECT_THROW(Counter::create(model, a.getImpl()->getUuid()), std::exception);
    EXPECT_EQ(model.getImpl()->elementCount(), count);
}

TEST(ElementLifetime, DestroyInvalidatesAndRemovesFromTheModel)
{
    Model model = Model::create();
    Counter a = Counter::create(model);
    const auto uuid = a.getImpl()->getUuid();
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        model.getImpl()->destroy(a);
        t.commit();
    }
    EXPECT_FALSE(a);
    EXPECT_FALSE(model.getImpl()->findElement(uuid));
}

// ---------------------------------------------------------------- constructors that fail

namespace {

// An element class whose constructor fails once the runtime's part is built, as a generated
// constructor does when making one of its collections runs out of memory. It may announce
// changes of its own first, as a constructor that fills lists from a builder does.
class Unfinished : public ModelElement::Impl {
public:
    Unfinished(const Model& model, int announcedChanges) : ModelElement::Impl(model, boost::uuids::nil_uuid())
    {
        for (int i = 1; i <= announcedChanges; ++i) {
            notifyModifying(static_cast<std::uint64_t>(i));
        }
        throw std::bad_alloc();
    }
};

struct UnfinishedCase {
    const char* name;
    bool inTransaction;
    bool commit;
    int announcedChanges;
};

class UnfinishedElement : public ::testing::TestWithParam<UnfinishedCase> {};

} // namespace

TEST_P(UnfinishedElement, LeavesNothingInItsModel)
{
    const UnfinishedCase& c = GetParam();
    fixture::Meta::get();
    ModelElement::metaClass(); // the framework's classes live for the whole process
    const auto before = ElementImpl::liveCount();
    {
        Model model = Model::create();
        Counter kept = Counter::create(model);
        const auto count = model.getImpl()->elementCount();
        {
            boost::optional<Transaction> t;
            if (c.inTransaction) {
                t.emplace(model.getImpl()->beginTransaction(false));
                kept.impl()->setCount(1);
            }
            EXPECT_THROW(static_cast<void>(new Unfinished(model, c.announcedChanges)), std::bad_alloc);
            EXPECT_EQ(model.getImpl()->elementCount(), count) << "the failed element is not registered";
            if (c.commit) {
                t->commit();
            }
        }
        EXPECT_EQ(model.getImpl()->elementCount(), count);
        EXPECT_TRUE(kept);
        EXPECT_EQ(kept.impl()->count, c.commit ? 1 : 0) << "the rest of the transaction ends as it would have";
        EXPECT_FALSE(model.getImpl()->rollbackIncomplete());
    } // the model goes with everything it still lists
    EXPECT_EQ(ElementImpl::liveCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnfinishedElement,
                         ::testing::Values(UnfinishedCase{"WithoutTransaction", false, false, 0},
                                           UnfinishedCase{"InAbandonedTransaction", true, false, 0},
                                           UnfinishedCase{"InCommittedTransaction", true, true, 0},
                                           UnfinishedCase{"AfterAnnouncingChangesThenAbandoned", true, false, 2},
                                           UnfinishedCase{"AfterAnnouncingChangesThenCommitted", true, true, 2}),
                         [](const ::testing::TestParamInfo<UnfinishedCase>& p) { return std::string(p.param.name); });
