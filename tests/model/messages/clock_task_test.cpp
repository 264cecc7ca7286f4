// The clock, event and task records on the imported execution-scheduling client data: the
// five builder levels of an event record, a build that reaches every level, the imported
// levels' own change storage, setId, the event scope and its default text, and the inherited
// linkedSet's accessors.
#include "message_fixture.hpp"

#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/event_scope.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <type_traits>

namespace messages_test {
namespace {

namespace sto = cvexec::mm::sto;
using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;

cvexec::mm::MetaPackageCvexec_mm_sto& stoPkg() { return *cvexec::mm::MetaPackageCvexec_mm_sto::getInstance(); }

// The levels of an event record's builder, from the framework's builder up.
using EventBuilder = CvtpEventData::Builder;
// BuilderBase is a template over the final builder, so the levels link up only when each one names
// the same parameter. A level made for EventBuilder is unrelated to the same level made for
// TaskBuilder, which is why the chain is checked again for tasks.
static_assert(std::is_base_of_v<ModelElement::Builder, sto::ClientClockData::Impl::BuilderBase<EventBuilder>>);
static_assert(std::is_base_of_v<sto::ClientClockData::Impl::BuilderBase<EventBuilder>, sto::ClientClockNamedData::Impl::BuilderBase<EventBuilder>>);
static_assert(std::is_base_of_v<sto::ClientClockNamedData::Impl::BuilderBase<EventBuilder>, CvtpClockData::Impl::BuilderBase<EventBuilder>>);
static_assert(std::is_base_of_v<CvtpClockData::Impl::BuilderBase<EventBuilder>, CvtpEventData::Impl::BuilderBase<EventBuilder>>);
static_assert(std::is_base_of_v<CvtpEventData::Impl::BuilderBase<EventBuilder>, EventBuilder>);
using TaskBuilder = CvtpTaskData::Builder;
// The task chain has the same shape: two imported levels first, then the common hierarchy element
// level, then the level of the task itself.
static_assert(std::is_base_of_v<sto::ClientTaskHierarchyElementData::Impl::BuilderBase<TaskBuilder>,
                                sto::ClientTaskHierarchyElementNamedData::Impl::BuilderBase<TaskBuilder>>);
static_assert(std::is_base_of_v<sto::ClientTaskHierarchyElementNamedData::Impl::BuilderBase<TaskBuilder>,
                                CvtpTaskHierarchyElementData::Impl::BuilderBase<TaskBuilder>>);
static_assert(std::is_base_of_v<CvtpTaskHierarchyElementData::Impl::BuilderBase<TaskBuilder>, CvtpTaskData::Impl::BuilderBase<TaskBuilder>>);
// The implementation objects and storages sit on the imported ones.
static_assert(std::is_base_of_v<sto::ClientClockNamedData::Impl, CvtpClockData::Impl>);
// The event storage must contain the imported storage, since the imported levels save and restore
// their three properties there.
static_assert(std::is_base_of_v<sto::ClientClockNamedData::Impl::Storage, CvtpEventData::Impl::Storage>);
static_assert(std::is_base_of_v<sto::ClientTaskHierarchyElementNamedData::Impl, CvtpTaskGroupData::Impl>);
static_assert(std::is_base_of_v<sto::ClientTaskHierarchyElementNamedData, CvtpTaskData>);

// The facts of one family of records: its three imported properties and its set class.
struct Family {
    // The two families differ only in these values, so one set of parameterised tests can serve
    // both.
    std::string name;
    meta::Property id, named, linkedSet;
    // The set classes of the families are unrelated types, so the function returns the common
    // ModelElement to give both the same signature.
    std::function<ModelElement(const Model&)> makeSet;
};

struct RecordRow {
    ClassRow cls;
    Family family;
};

std::vector<RecordRow> records()
{
    // The handles are taken from the imported package, not from the package of the records,
    // because the levels that answer for these properties compare against their own registrations.
    const Family clock{"clock", stoPkg().clientClockData_id, stoPkg().clientClockNamedData_name, stoPkg().clientClockNamedData_linkedSet,
                       [](const Model& m) { return ModelElement(sto::ClientClockNamedDataSet::create(m)); }};
    const Family task{"task", stoPkg().clientTaskHierarchyElementData_id, stoPkg().clientTaskHierarchyElementNamedData_name,
                      stoPkg().clientTaskHierarchyElementNamedData_linkedSet,
                      [](const Model& m) { return ModelElement(sto::ClientTaskHierarchyElementNamedDataSet::create(m)); }};
    return {{row<CvtpClockData>("CvtpClockData", 3), clock},
            {row<CvtpEventData>("CvtpEventData", 5), clock},
            {row<CvtpTaskHierarchyElementData>("CvtpTaskHierarchyElementData", 3), task},
            {row<CvtpTaskData>("CvtpTaskData", 3), task},
            {row<CvtpTaskGroupData>("CvtpTaskGroupData", 3), task}};
}

class EveryRecord : public ::testing::TestWithParam<RecordRow> {
protected:
    Model model = Model::create();
    // The reference points at the parameter that the test framework keeps for the running test, so
    // nothing is copied.
    const RecordRow& r = GetParam();

    Value text(const std::u16string& s) const { return valueOf<std::u16string>(s); }
    Value element(const meta::Property& p, const ModelElement& e) const { return Value::createElementValue<ModelElement>(p, e); }
};

TEST_P(EveryRecord, TheImportedLevelsAnswerIndicesOneToThree)
{
    // The numbering starts at the most basic level: id is 1, the name is 2 and linkedSet is 3.
    // Properties that a record adds itself can only follow, as the event's scope and sender names
    // do at 4 and 5.
    ModelElement e = r.cls.create(model);
    EXPECT_EQ(e.getImpl()->getPropertyByIndex(1), r.family.id);
    EXPECT_EQ(e.getImpl()->getPropertyByIndex(2), r.family.named);
    EXPECT_EQ(e.getImpl()->getPropertyByIndex(3), r.family.linkedSet);
}

TEST_P(EveryRecord, ABuilderTakesTheImportedPropertiesAtTheirLevelsAndHandsTheRestToTheFramework)
{
    // The set is made in the same model as the record that will refer to it.
    const ModelElement set = r.family.makeSet(model);
    std::unique_ptr<ModelElement::Builder> b = r.cls.builder();
    b->setModel(model);
    b->setOrAdd(r.family.id, text(u"id-7"));
    b->setOrAdd(r.family.named, text(u"fast"));
    b->setOrAdd(r.family.linkedSet, element(r.family.linkedSet, set));
    EXPECT_TRUE(b->bits().test(1) && b->bits().test(2) && b->bits().test(3));
    // inputPortIdx belongs to a message listener, so no level of these builders knows it. The
    // request climbs to the framework's builder, which raises the error, and the count of three
    // below shows that no bit was set on the way.
    EXPECT_EQ(frameworkErrorOf([&] { b->setOrAdd(pkg().prop_MessageListener_inputPortIdx, valueOf<int>(1)); }), "NoSuchProperty");
    EXPECT_EQ(b->bits().count(), 3u);

    const ModelElement made = b->create(boost::uuids::nil_uuid());
    EXPECT_EQ(made.getImpl()->getMetaClass(), b->getMetaClass());
    // The reference stays usable because made holds the element until the end of the test.
    ModelElement::Impl& impl = *made.getImpl();
    EXPECT_EQ(impl.getPropertyValue(r.family.id, Tag::PUBLIC_ACCESS).getValue<std::u16string>(), u"id-7");
    EXPECT_EQ(impl.getPropertyValue(r.family.named, Tag::PUBLIC_ACCESS).getValue<std::u16string>(), u"fast");
    EXPECT_EQ(impl.getPropertyValue(r.family.linkedSet, Tag::PUBLIC_ACCESS).getValue<ModelElement>(), set);
    EXPECT_TRUE(impl.hasPropertyValue(r.family.linkedSet, Tag::PUBLIC_ACCESS));
}

TEST_P(EveryRecord, TheImportedPropertiesAreRecordedAndRolledBackByTheirOwnLevels)
{
    ModelElement e = r.cls.create(model);
    ModelElement::Impl& impl = *e.getImpl();
    const ModelElement set = r.family.makeSet(model);
    // This write happens before the abandoned transaction, so it is settled and is the value the
    // rollback must return to.
    impl.setPropertyValue(r.family.named, text(u"before"), Tag::PUBLIC_ACCESS);
    {
        // The transaction ends with its block and without a commit. Inside it reads already give
        // the new values, which the check on after confirms.
        qf::zero::Transaction abandoned = model.getImpl()->beginTransaction(false);
        impl.setPropertyValue(r.family.id, text(u"x"), Tag::PUBLIC_ACCESS);
        impl.setPropertyValue(r.family.named, text(u"after"), Tag::PUBLIC_ACCESS);
        impl.setPropertyValue(r.family.linkedSet, element(r.family.linkedSet, set), Tag::PUBLIC_ACCESS);
        EXPECT_EQ(impl.getPropertyValue(r.family.named, Tag::PUBLIC_ACCESS).getValue<std::u16string>(), u"after");
    }
    // Each level restores its own property: id returns to empty, the name to before, and linkedSet
    // to holding nothing.
    EXPECT_EQ(impl.getPropertyValue(r.family.id, Tag::PUBLIC_ACCESS).getValue<std::u16string>(), u"");
    EXPECT_EQ(impl.getPropertyValue(r.family.named, Tag::PUBLIC_ACCESS).getValue<std::u16string>(), u"before");
    EXPECT_FALSE(impl.hasPropertyValue(r.family.linkedSet, Tag::PUBLIC_ACCESS));

    // Changed and changed back within one transaction: nothing to report.
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    // The name goes from before to other and back, and linkedSet from nothing to the set and back.
    // Compared with what was saved first, neither differs, so the commit has no changes to
    // publish.
    impl.setPropertyValue(r.family.named, text(u"other"), Tag::PUBLIC_ACCESS);
    impl.setPropertyValue(r.family.named, text(u"before"), Tag::PUBLIC_ACCESS);
    impl.setPropertyValue(r.family.linkedSet, element(r.family.linkedSet, set), Tag::PUBLIC_ACCESS);
    // An element value that wraps an empty ModelElement is how a reference is cleared through the
    // reflective interface.
    impl.setPropertyValue(r.family.linkedSet, element(r.family.linkedSet, ModelElement()), Tag::PUBLIC_ACCESS);
    t.commit();
    EXPECT_TRUE(model.getImpl()->lastCommittedChanges().empty());
}

TEST_P(EveryRecord, AValueOfAnotherTypeIsRefusedByTheImportedLevels)
{
    ModelElement e = r.cls.create(model);
    EXPECT_EQ(frameworkErrorOf([&] { e.getImpl()->setPropertyValue(r.family.named, valueOf<int>(3), Tag::PUBLIC_ACCESS); }),
              "CannotCastIncompatibleTypes");
    // The value has the right form, an element value for linkedSet, but it holds the record
    // itself, which is not of the set class. The class of the element is what gets refused.
    EXPECT_EQ(frameworkErrorOf([&] { e.getImpl()->setPropertyValue(r.family.linkedSet, element(r.family.linkedSet, e), Tag::PUBLIC_ACCESS); }),
              "CannotCastIncompatibleTypes");
    std::unique_ptr<ModelElement::Builder> b = r.cls.builder();
    EXPECT_EQ(frameworkErrorOf([&] { b->setOrAdd(r.family.id, valueOf<bool>(true)); }), "CannotCastIncompatibleTypes");
    // The failed call must not mark the property as given, or the builder would later claim an id
    // it never received.
    EXPECT_TRUE(b->bits().none());
}

// The class name becomes part of each test's name, so it has to be unique among the rows and made
// only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ClockAndTask, EveryRecord, ::testing::ValuesIn(records()),
                         [](const ::testing::TestParamInfo<RecordRow>& row) { return row.param.cls.name; });

TEST(ImportedBases, SetIdIsTheIdentifierSetterOfEachFamily)
{
    Model model = Model::create();
    CvtpTaskData task = CvtpTaskData::create(model);
    CvtpEventData event = CvtpEventData::create(model);
    // The recorder is created after both records, so the events it sees come from the three calls
    // to setId.
    ScopedRecorder rec;
    // The task family's setter takes its identifier type, while the clock family's is given plain
    // text; both read back as text.
    task.impl()->setId(sto::TaskHierarchyElementId{u"task-1"});
    event.impl()->setId(u"clock-1");
    // Setting an equal identifier again must be silent, which is why the event counts one
    // modification and not two.
    event.impl()->setId(u"clock-1");
    EXPECT_EQ(task.impl()->getId(), u"task-1");
    EXPECT_EQ(event.impl()->getId(), u"clock-1");
    EXPECT_EQ(rec->count(EventKind::NotifyModifying, event.getImpl()), 1u);
    // The first recorded modification belongs to the task, whose identifier was set first. Its
    // index 1 is that of the imported id property.
    EXPECT_EQ(rec->of(EventKind::NotifyModifying).front().index, 1u);
}

TEST(ImportedBases, TheClientRecordsThemselvesAreConcreteAndBuiltAtTheirOwnLevel)
{
    Model model = Model::create();
    // This builder belongs to the imported class itself, so the build must work without any of the
    // levels that the clock records add on top.
    sto::ClientClockNamedData::Builder builder(model);
    builder.setOrAdd(stoPkg().clientClockNamedData_name, valueOf<std::u16string>(u"base"));
    const ModelElement made = builder.create(boost::uuids::nil_uuid());
    EXPECT_EQ(made.getImpl()->getMetaClass(), stoPkg().clientClockNamedData);
    // The downcast is unchecked and relies on the object being of exactly this class, which the
    // expectation before it tests.
    EXPECT_EQ(static_cast<sto::ClientClockNamedData::Impl*>(made.getImpl())->getName(), u"base");
    EXPECT_TRUE(stoPkg().clientClockData.impl()->isAbstract());
}

TEST(EventScope, ANewRecordHoldsZeroWhileTheRegisteredDefaultTextIsScoped)
{
    // In the stand-in enumeration "Scoped" is the number 0, so the two agree there.
    static_assert(cvtp::mm::core::Scoped == 0);
    Model model = Model::create();
    EXPECT_EQ(static_cast<int>(CvtpEventData::create(model).impl()->getScope()), 0);
    // A builder that was given no scope also starts at 0, so building without one gives the same
    // result as creating the record directly.
    EXPECT_EQ(static_cast<int>(CvtpEventData::Builder().getScope()), 0);
    EXPECT_TRUE(pkg().prop_CvtpEventData_scope.impl()->getDefaultValue() == boost::optional<std::u16string>(u"Scoped"));
    // The registered literal must carry the same number as the enumerator, since the text default
    // and the stored number agree only through it.
    EXPECT_EQ(MetaPackageCvtp_mm::getInstance()->eventScopeScoped.impl()->getValue(), 0);
}

TEST(EventScope, AnyNumberTravelsAsItsSignExtendedCell)
{
    Model model = Model::create();
    CvtpEventData event = CvtpEventData::create(model);
    const meta::Property& scope = pkg().prop_CvtpEventData_scope;
    // The number -1 shows that the setter takes a value without matching it against the
    // enumeration's names.
    event.impl()->setScope(static_cast<cvtp::mm::core::EventScope>(-1));
    const Value v = event.impl()->getPropertyValue(scope, Tag::PUBLIC_ACCESS);
    // The cell is 64 bits wide. With the sign extended it reads -1; a 32-bit -1 widened without
    // its sign would read 4294967295.
    EXPECT_EQ(*static_cast<const std::int64_t*>(v.getCell()), -1);
    // The scope is moved away first, so that the write of v visibly brings -1 back instead of
    // finding it still there.
    event.impl()->setScope(cvtp::mm::core::Global);
    event.impl()->setPropertyValue(scope, v, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(static_cast<int>(event.impl()->getScope()), -1);
    // A plain int is refused even though the scope is stored as a number, because the type of the
    // value is checked and not just its content.
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
        [&] { event.impl()->setPropertyValue(scope, valueOf<int>(1), Tag::PUBLIC_ACCESS); }));
}

TEST(EventScope, TheBuilderTakesScopeAndNamesAtTheEventLevel)
{
    Model model = Model::create();
    CvtpEventData::Builder b(model);
    // Since a plain int would be refused, a correctly typed scope value is read from a newly
    // created record and handed to the builder.
    const Value scope = CvtpEventData::create(model).impl()->getPropertyValue(pkg().prop_CvtpEventData_scope, Tag::PUBLIC_ACCESS);
    b.setOrAdd(pkg().prop_CvtpEventData_scope, scope);
    // Each call appends one name. The repeated a shows that the list keeps both duplicates and
    // order, so three calls yield a, b, a.
    for (const char16_t* name : {u"a", u"b", u"a"}) {
        b.setOrAdd(pkg().prop_CvtpEventData_senderTaskNames, valueOf<std::u16string>(name));
    }
    EXPECT_TRUE(b.bits().test(4) && b.bits().test(5));
    // create returns a temporary handle. The typed handle is made from its implementation pointer
    // within the same full expression, while the temporary still keeps the element alive.
    const CvtpEventData made(static_cast<const CvtpEventData::Impl*>(b.create(boost::uuids::nil_uuid()).getImpl()));
    const std::vector<std::u16string> names(made.impl()->getSenderTaskNames().begin(), made.impl()->getSenderTaskNames().end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"a"}));
}

TEST(LinkedSet, EachClassHasItsOwnAccessorOverTheOneImportedHandle)
{
    // Addresses are compared because the accessors refer to the same property, so their contents
    // would not tell them apart.
    const void* clock = &CvtpClockData::linkedSet();
    const void* event = &CvtpEventData::linkedSet();
    EXPECT_NE(clock, event);
    // A second call must return the same object: the accessor is kept for the class and not made
    // anew for each call.
    EXPECT_EQ(&CvtpClockData::linkedSet(), clock);
    EXPECT_EQ(CvtpClockData::linkedSet().getProperty(), stoPkg().clientClockNamedData_linkedSet);
    EXPECT_EQ(CvtpEventData::linkedSet().getProperty(), stoPkg().clientClockNamedData_linkedSet);
    // The accessors of two classes may have different types, so both addresses are cast to void
    // pointers before they are compared.
    EXPECT_NE(static_cast<const void*>(&CvtpTaskData::linkedSet()), static_cast<const void*>(&CvtpTaskGroupData::linkedSet()));
    EXPECT_EQ(CvtpTaskGroupData::linkedSet().getProperty(), stoPkg().clientTaskHierarchyElementNamedData_linkedSet);
}

} // namespace
} // namespace messages_test
