#include "fixture.hpp"

#include <gtest/gtest.h>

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
