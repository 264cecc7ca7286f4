// Writes to a destroyed clock or task-hierarchy record, which has left its model: each is
// refused with the message for an element without a model, typed or reflective, whatever
// property it writes, and the record keeps what it held.
#include "packages/cvexec_mm_sto/client_named_data.hpp"
#include "packages/cvexec_mm_sto/held_values.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"

#include "../../support/message_id.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qf::zero::Model;
using qf::zero::ModelElement;
using Tag = ModelElement::Impl::ReflectionPrivateTag;
namespace sto = cvexec::mm::sto;

using test_support::messageOf;

template <class F>
void expectWritesRefused(const typename F::Id& newId)
{
    using Record = sto::NamedRecord<F>;
    const Model model = Model::create();
    const Record record = Record::create(model);
    record.impl()->setName(u"kept");
    const typename F::LinkedSet set = F::LinkedSet::create(model);
    record.getImpl()->destroy();
    ASSERT_FALSE(record);

    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"setName", [&] { record.impl()->setName(u"other"); }},
        {"setId", [&] { record.impl()->setId(newId); }},
        {"setLinkedSet", [&] { record.impl()->setLinkedSet(set); }},
        {"name", [&] { record.getImpl()->setPropertyValue(F::name(), sto::held::text(F::name(), u"other"), Tag::PUBLIC_ACCESS); }},
        {"id", [&] { record.getImpl()->setPropertyValue(F::id(), sto::held::text(F::id(), u"other"), Tag::IN_MEMORY_ONLY); }},
        {"linkedSet", [&] { record.getImpl()->setPropertyValue(F::linkedSet(), sto::held::element(F::linkedSet(), set), Tag::PUBLIC_ACCESS); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        EXPECT_EQ(messageOf(write), "CannotCreateWithoutModel");
        EXPECT_FALSE(model.getImpl()->inTransaction());
    }
    EXPECT_EQ(record.impl()->getName(), u"kept");
    EXPECT_EQ(record.impl()->getId(), u"");
    EXPECT_FALSE(record.impl()->getLinkedSet());
    // A write of what the record holds changes nothing and is let through, as the library's
    // own setters let it through.
    EXPECT_EQ(messageOf([&] { record.impl()->setName(u"kept"); }), "");
    EXPECT_EQ(messageOf([&] { record.impl()->setLinkedSet(typename F::LinkedSet()); }), "");
}

TEST(DestroyedRecord, EveryWriteOfAClockOrTaskRecordIsRefusedAndTheRecordKeepsItsValues)
{
    cvexec::mm::MetaPackageCvexec_mm_sto::getInstance();
    {
        SCOPED_TRACE("clock");
        expectWritesRefused<sto::ClockRecords>(u"other");
    }
    {
        SCOPED_TRACE("task hierarchy element");
        expectWritesRefused<sto::TaskHierarchyRecords>(sto::TaskHierarchyElementId{u"other"});
    }
}

} // namespace
