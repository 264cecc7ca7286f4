// The generated query tables and static query accessors: their types, the order of their
// members, the references they hold on the property handles, and nothing left behind by a
// table whose construction fails part-way. Static constrainables live until the process
// ends, so each accessor whose counts a test reads is called by that test only.
#include "port_fixture.hpp"
#include "tests/framework/query/concurrent_first_calls.hpp"

#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "qf0/observe/fault.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

using namespace ports_test;
namespace query = qf::zero::query;
using qf::zero::observe::InjectedFault;
using qf::zero::observe::ScopedFaultPlan;
using query::MetaclassAttachment;
using query::SearchClassMatchMode;

// The constrainable types queries are written against: the value type, the attachment a
// static accessor brings and whether the value is optional are part of each one, so a
// change of any of them breaks the queries that use it.
static_assert(std::is_same_v<decltype(ZodovIroInfoRoot::isRefModelConstant()),
                             const query::ConstrainableWithAttachment<bool, MetaclassAttachment<ZodovIroInfoRoot>, true, void>&>);
// The true in third place marks an optional value; the accessors with false there are for values
// that are not optional.
static_assert(std::is_same_v<decltype(ZodovIroInfoRoot::numPortlessCorvelFunctionPortGroups()),
                             const query::ConstrainableWithAttachment<unsigned long, MetaclassAttachment<ZodovIroInfoRoot>, true, void>&>);
// The attachment names the class the accessor is called on, AUTOSARInportInfo, although the
// property itself belongs to AUTOSARPortInfo.
static_assert(std::is_same_v<decltype(AUTOSARInportInfo::portName()),
                             const query::ConstrainableWithAttachment<std::u16string, MetaclassAttachment<AUTOSARInportInfo>, false, void>&>);
// If the derived class merely inherited its base's static accessor, these two types would be
// equal. It therefore has to declare its own, bound to its own class.
static_assert(!std::is_same_v<decltype(AUTOSARInportInfo::portName()), decltype(AUTOSARPortInfo::portName())>);
static_assert(std::is_same_v<decltype(IRTSideIOPortGroup::eventType()),
                             const query::ConstrainableWithAttachment<ModelWideEventType, MetaclassAttachment<IRTSideIOPortGroup>, false, void>&>);
// Members of a table are plain objects with an InstanceAttachment, since they belong to one table.
// The static accessors return const references and carry a MetaclassAttachment instead.
static_assert(std::is_same_v<decltype(CvtpEventData::Constrainables::scope),
                             query::ConstrainableWithAttachment<cvtp::mm::core::EventScope, query::InstanceAttachment, false, void>>);
// A constrainable for an element relation names the target class in place of a value type and has
// no optional flag.
static_assert(std::is_same_v<decltype(ZodovIroInfoRoot::Constrainables::rootBlockDiagramInterface),
                             query::ConstrainableRelationWithAttachment<cv::ci::Model, query::InstanceAttachment>>);
// A map is queried as a relation to its entry class; the key type does not appear.
static_assert(std::is_same_v<decltype(NameToPortGroupIdxVectMap::entries()),
                             const query::ConstrainableRelationWithAttachment<NameIntVectAssociation, MetaclassAttachment<NameToPortGroupIdxVectMap>>&>);
// linkedSet is a property of the imported package, yet the accessor is attached to CvtpTaskData,
// the class it is called on.
static_assert(std::is_same_v<decltype(CvtpTaskData::linkedSet()),
                             const query::ConstrainableRelationWithAttachment<cvexec::mm::sto::ClientTaskHierarchyElementNamedDataSet,
                                                                              MetaclassAttachment<CvtpTaskData>>&>);

// Names lower the first letter only, also for properties that begin with capitals.
static_assert(std::is_same_v<decltype(ZodovIroInfoRoot::iRTSideIOPortGroups()),
                             const query::ConstrainableRelationWithAttachment<IRTSideIOPortGroup, MetaclassAttachment<ZodovIroInfoRoot>>&>);
// Only the first letter changes, so a name that starts with AMSI becomes aMSI and not amsi.
static_assert(std::is_same_v<decltype(ZodovIroInfoRoot::aMSITableSerialized()),
                             const query::ConstrainableWithAttachment<std::u16string, MetaclassAttachment<ZodovIroInfoRoot>, false, void>&>);
static_assert(std::is_same_v<decltype(ZodovIroInfoRoot::fMUBlockMap()),
                             const query::ConstrainableRelationWithAttachment<FMUBlockInfo, MetaclassAttachment<ZodovIroInfoRoot>>&>);

// Bases of the tables: the base class's table, the imported class's, or the framework's.
static_assert(std::is_base_of_v<DataPortGroup::Constrainables, FcnCallPortGroup::Constrainables>);
// Deriving one table from another is what lets a query on the subclass use inherited members such
// as originalPortNumber.
static_assert(std::is_base_of_v<RootIOPortInformation::Constrainables, OutportInformation::Constrainables>);
// CvtpClockData's table builds on one from the imported package, and CvtpEventData's builds on
// that in turn, so the chain of tables crosses the package border.
static_assert(std::is_base_of_v<cvexec::mm::sto::ClientClockNamedData::Constrainables, CvtpClockData::Constrainables>);
static_assert(std::is_base_of_v<CvtpClockData::Constrainables, CvtpEventData::Constrainables>);
static_assert(std::is_base_of_v<cvexec::mm::sto::ClientTaskHierarchyElementNamedData::Constrainables, CvtpTaskHierarchyElementData::Constrainables>);

// No constrainable for sequences of values, value types, host arrays or derived properties.
template <class C> concept HasIdxVect = requires { C::idxVect(); };
// The requires expression turns a missing accessor into false instead of a compile error, so its
// absence can be asserted.
template <class C> concept HasGrAndCompPorts = requires { C::grAndCompPorts(); };
template <class C> concept HasRateInfos = requires { C::rateInfos(); };
template <class C> concept HasRateInfo = requires { C::rateInfo(); };
template <class C> concept HasResolvedSignalObject = requires { C::resolvedSignalObject(); };
template <class C> concept HasDataInputPorts = requires { C::dataInputPorts(); };
template <class C> concept HasMuxedPortGroups = requires { C::muxedPortGroups(); };
static_assert(!HasIdxVect<NameIntVectAssociation> && !HasGrAndCompPorts<GrCompIOPortMaps>);
static_assert(!HasRateInfos<InportInformation> && !HasRateInfo<InportInformation> && !HasResolvedSignalObject<OutportInformation>);
// FcnCallPortGroup is checked as well as its base because it could declare the accessor itself
// even where DataPortGroup has none.
static_assert(!HasDataInputPorts<DataPortGroup> && !HasDataInputPorts<FcnCallPortGroup> && !HasMuxedPortGroups<FcnCallPortGroup>);

// An empty handle has no implementation object to ask, so it counts as 0 references.
std::int32_t refs(const meta::Property& property) { return property.getImpl() ? property.getImpl()->getRefCount() : 0; }

// The references held on the properties a table of `cls` can name: its own and its bases'.
std::int64_t chainRefs(const meta::Class& cls)
{
    std::int64_t total = 0;
    // The walk starts at cls itself and ends when a class has no superclass, which shows as an
    // empty handle. Each level gives only the properties it owns, so an inherited property is
    // counted once, at the level that declares it.
    for (meta::Class level = cls; level; level = level.impl()->getSuperclass()) {
        for (const ModelElement& owned : level.impl()->getOwnedProperties()) {
            total += refs(meta::Property(static_cast<const meta::Property::Impl*>(owned.getImpl())));
        }
    }
    // The sum includes references held elsewhere, for example by the package and by static
    // accessors, so it means something only as the difference between two readings.
    return total;
}

// A table of C while it lives adds one reference per member on its chain and none after.
template <class C>
std::int64_t membersCounted()
{
    query::AbstractQuery q;
    const std::int64_t before = chainRefs(C::metaClass());
    std::int64_t during = 0;
    {
        // The table has a block of its own so that it is destroyed before the next reading, which
        // must be back at the first value.
        const typename C::Constrainables table(q, C::metaClass(), SearchClassMatchMode::ExactClass);
        during = chainRefs(C::metaClass());
    }
    EXPECT_EQ(chainRefs(C::metaClass()), before);
    // For AUTOSAROutportInfo the two base members and the two of its own each hold one handle, so
    // the difference is 4.
    return during - before;
}

struct MemberCount {
    const char* cls;
    // A plain function pointer lets a row name an instantiation of membersCounted without running
    // it; the counting happens in the loop, where a failure is reported with the class name.
    std::int64_t (*count)();
    std::int64_t expected;
};

TEST(GeneratedQueryTable, HoldsOneReferencePerMemberWhileItLives)
{
    // Each expected number covers the whole chain of bases: InportInformation has the 22 members
    // of RootIOPortInformation and 7 of its own, which makes 29, and OutportInformation has 22 +
    // 34 = 56. Numbers can be lower than the property counts, because some kinds of property get
    // no constrainable: FcnCallPortGroup has 35 properties but 24 members. A new property that can
    // be queried must raise the number of its class and of each subclass listed.
    const MemberCount rows[] = {
        {"AUTOSARPortInfo", membersCounted<AUTOSARPortInfo>, 2},
        {"AUTOSARInportInfo", membersCounted<AUTOSARInportInfo>, 3},
        {"AUTOSAROutportInfo", membersCounted<AUTOSAROutportInfo>, 4},
        {"RootIOPortInformation", membersCounted<RootIOPortInformation>, 22},
        {"InportInformation", membersCounted<InportInformation>, 29},
        {"OutportInformation", membersCounted<OutportInformation>, 56},
        {"InputDataEventsInfo", membersCounted<InputDataEventsInfo>, 4},
        {"HierCondInfo", membersCounted<HierCondInfo>, 2},
        {"DataPortGroup", membersCounted<DataPortGroup>, 0},
        {"FcnCallPortGroup", membersCounted<FcnCallPortGroup>, 24},
        {"IRTSideIOPortGroup", membersCounted<IRTSideIOPortGroup>, 2},
        {"GrCompIOPortMaps", membersCounted<GrCompIOPortMaps>, 0},
        {"NameIntVectAssociation", membersCounted<NameIntVectAssociation>, 1},
        {"NameToPortGroupIdxVectMap", membersCounted<NameToPortGroupIdxVectMap>, 1},
        {"CvDimsRuleTerm", membersCounted<CvDimsRuleTerm>, 0},
        {"CvtpClockData", membersCounted<CvtpClockData>, 0},
        {"CvtpEventData", membersCounted<CvtpEventData>, 1},
        {"ZodovIroInfoRoot", membersCounted<ZodovIroInfoRoot>, 147},
        {"StateRecordInfo", membersCounted<StateRecordInfo>, 8},
        {"ZeroCrossingInfo", membersCounted<ZeroCrossingInfo>, 7},
        {"PeriodicStateInfo", membersCounted<PeriodicStateInfo>, 3},
        {"StateWriterInfo", membersCounted<StateWriterInfo>, 1},
    };
    for (const MemberCount& row : rows) {
        EXPECT_EQ(row.count(), row.expected) << row.cls;
    }
}

// Members, in table order, as their addresses and the handles they carry.
struct Member {
    // The members have different types, so their addresses are kept untyped; they are used only
    // for comparing positions.
    const void* address;
    // This points at the handle inside the member, so a Member must not be used after its table is
    // gone.
    const meta::Property* property;
};

template <class... M>
std::vector<Member> members(const M&... m)
{
    // The pack expands in argument order, so the vector lists the members as the caller wrote them
    // and not as the table stores them. That is why their addresses have to be compared
    // separately.
    return {Member{&m, &m.getProperty()}...};
}

void expectInOrder(const std::vector<Member>& got, const std::vector<const meta::Property*>& expected)
{
    // ASSERT_EQ leaves this function when the sizes differ, so the loop cannot read past the end
    // of the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The handles are compared by value, since each member holds a handle of its own for the
        // property and the pointers would differ.
        EXPECT_EQ(*got[i].property, *expected[i]) << "member " << i;
        if (i > 0) {
            // Comparing neighbours is enough to prove the whole order. Members are laid out as
            // they are declared, with the base part in front, so a swapped pair, or one member
            // listed twice, breaks the strict rise.
            EXPECT_LT(got[i - 1].address, got[i].address) << "member " << i;
        }
    }
}

class GeneratedQueryTableOrder : public ::testing::Test {
protected:
    // A table keeps hold of the query it was given, as the getQuery() check further down shows.
    // Tables here are locals of the test bodies, so a query in the fixture outlives them.
    query::AbstractQuery q;
    MetaPackageCv_zodoviro_info& p = pkg();
};

TEST_F(GeneratedQueryTableOrder, AutosarInportHoldsItsBaseLevelFirst)
{
    // The first two members come from AUTOSARPortInfo's table and the last from the derived one,
    // so the list crosses the border between the two levels.
    const AUTOSARInportInfo::Constrainables t(q, AUTOSARInportInfo::metaClass(), SearchClassMatchMode::ExactClass);
    expectInOrder(members(t.portName, t.elementName, t.isErrorStatus),
                  {&p.prop_AUTOSARPortInfo_PortName, &p.prop_AUTOSARPortInfo_ElementName, &p.prop_AUTOSARInportInfo_IsErrorStatus});
}

TEST_F(GeneratedQueryTableOrder, AttributesGoInPropertyOrder)
{
    const AUTOSAROutportInfo::Constrainables out(q, AUTOSAROutportInfo::metaClass(), SearchClassMatchMode::ExactClass);
    expectInOrder(members(out.portName, out.elementName, out.canBeInvalidated, out.invalidatedElementIndex),
                  {&p.prop_AUTOSARPortInfo_PortName, &p.prop_AUTOSARPortInfo_ElementName,
                   &p.prop_AUTOSAROutportInfo_CanBeInvalidated, &p.prop_AUTOSAROutportInfo_InvalidatedElementIndex});
    const InputDataEventsInfo::Constrainables events(q, InputDataEventsInfo::metaClass(), SearchClassMatchMode::ExactClass);
    expectInOrder(members(events.onAvailableEventName, events.onSampleLostEventName, events.onDeadlineMissedEventName,
                          events.deadlineTime),
                  {&p.prop_InputDataEventsInfo_OnAvailableEventName, &p.prop_InputDataEventsInfo_OnSampleLostEventName,
                   &p.prop_InputDataEventsInfo_OnDeadlineMissedEventName, &p.prop_InputDataEventsInfo_DeadlineTime});
    // These are all 8 members counted for StateRecordInfo above, so a member added to this class
    // has to be added in both places.
    const StateRecordInfo::Constrainables state(q, StateRecordInfo::metaClass(), SearchClassMatchMode::ExactClass);
    expectInOrder(members(state.blockName, state.label, state.name, state.width, state.dataType, state.complexity,
                          state.crossMdlRef, state.pathAlias),
                  {&p.prop_StateRecordInfo_blockName, &p.prop_StateRecordInfo_label, &p.prop_StateRecordInfo_name,
                   &p.prop_StateRecordInfo_width, &p.prop_StateRecordInfo_dataType, &p.prop_StateRecordInfo_complexity,
                   &p.prop_StateRecordInfo_crossMdlRef, &p.prop_StateRecordInfo_pathAlias});
    // The value types are pinned where another could be expected: label is a narrow string while
    // portName is a std::u16string, and complexity is a plain int.
    static_assert(std::is_same_v<decltype(state.label)::value_type, std::string>);
    static_assert(std::is_same_v<decltype(state.complexity)::value_type, int>);
    static_assert(std::is_same_v<decltype(state.crossMdlRef)::value_type, bool>);
}

TEST_F(GeneratedQueryTableOrder, ElementMembersFollowTheAttributesSingleBeforeMany)
{
    // Only the borders are sampled: one attribute, then the single child autosarInfo, then the
    // sequence cvDimsRules. The check covers their relative order and not that they are adjacent.
    const OutportInformation::Constrainables out(q, OutportInformation::metaClass(), SearchClassMatchMode::ExactClass);
    expectInOrder(members(out.wasParameterSampleTime, out.autosarInfo, out.cvDimsRules),
                  {&p.prop_OutportInformation_wasParameterSampleTime, &p.prop_OutportInformation_autosarInfo,
                   &p.prop_OutportInformation_cvDimsRules});
    const InportInformation::Constrainables in(q, InportInformation::metaClass(), SearchClassMatchMode::ExactClass);
    // The rule of attributes before elements holds within one level, not across the table. The set
    // hierCondInfos belongs to the base and so comes before isConnectedToCorvelFunction, an
    // attribute of the derived class.
    expectInOrder(members(in.originalPortNumber, in.hierCondInfos, in.isConnectedToCorvelFunction, in.dataEventsInfo, in.autosarInfo),
                  {&p.prop_RootIOPortInformation_originalPortNumber, &p.prop_RootIOPortInformation_hierCondInfos,
                   &p.prop_InportInformation_isConnectedToCorvelFunction, &p.prop_InportInformation_dataEventsInfo,
                   &p.prop_InportInformation_autosarInfo});
}

TEST_F(GeneratedQueryTableOrder, FunctionCallPortGroupHasItsTwentyFourMembers)
{
    // DataPortGroup contributes no members, so all 24 belong to FcnCallPortGroup itself and the
    // list must agree with the count of 24 above.
    const FcnCallPortGroup::Constrainables t(q, FcnCallPortGroup::metaClass(), SearchClassMatchMode::ExactClass);
    expectInOrder(members(t.fcnCallInputPort, t.compFcnCallInputPort, t.serviceInputPort, t.compServiceInputPort,
                          t.isCorvelFunction, t.isAsync, t.hasTaskPriority, t.taskPriority, t.tid, t.schedulingPriority,
                          t.isPeriodicFcnCall, t.needAbsoluteTime, t.hasEnableMethod, t.hasDisableMethod, t.hasStartMethod,
                          t.hasSetupRuntimeResourcesMethod, t.hasCleanupRuntimeResourcesMethod, t.hasTerminateMethod,
                          t.hasInitializeMethod, t.hasSystemInitializeMethod, t.hasSystemResetMethod, t.corvelFunctionName,
                          t.preCompRateSpec, t.callerNames),
                  {&p.prop_FcnCallPortGroup_fcnCallInputPort, &p.prop_FcnCallPortGroup_compFcnCallInputPort,
                   &p.prop_FcnCallPortGroup_serviceInputPort, &p.prop_FcnCallPortGroup_compServiceInputPort,
                   &p.prop_FcnCallPortGroup_isCorvelFunction, &p.prop_FcnCallPortGroup_isAsync,
                   &p.prop_FcnCallPortGroup_hasTaskPriority, &p.prop_FcnCallPortGroup_taskPriority,
                   &p.prop_FcnCallPortGroup_tid, &p.prop_FcnCallPortGroup_schedulingPriority,
                   &p.prop_FcnCallPortGroup_isPeriodicFcnCall, &p.prop_FcnCallPortGroup_needAbsoluteTime,
                   &p.prop_FcnCallPortGroup_hasEnableMethod, &p.prop_FcnCallPortGroup_hasDisableMethod,
                   &p.prop_FcnCallPortGroup_hasStartMethod, &p.prop_FcnCallPortGroup_hasSetupRuntimeResourcesMethod,
                   &p.prop_FcnCallPortGroup_hasCleanupRuntimeResourcesMethod, &p.prop_FcnCallPortGroup_hasTerminateMethod,
                   &p.prop_FcnCallPortGroup_hasInitializeMethod, &p.prop_FcnCallPortGroup_hasSystemInitializeMethod,
                   &p.prop_FcnCallPortGroup_hasSystemResetMethod, &p.prop_FcnCallPortGroup_corvelFunctionName,
                   &p.prop_FcnCallPortGroup_preCompRateSpec, &p.prop_FcnCallPortGroup_callerNames});
}

TEST_F(GeneratedQueryTableOrder, EveryLevelIsBoundToTheOneBasePart)
{
    const IRTSideIOPortGroup::Constrainables t(q, IRTSideIOPortGroup::metaClass(), SearchClassMatchMode::ExactClass);
    // The conversion gives the address of the table's base part, which the attachment of each
    // member has to hold, whatever level declares the member.
    const ModelElement::Constrainables* base = &t;
    EXPECT_EQ(t.identifier.getAttachment().getTable(), base);
    EXPECT_EQ(t.eventType.getAttachment().getTable(), base);
    const InportInformation::Constrainables in(q, InportInformation::metaClass(), SearchClassMatchMode::ExactClass);
    // originalPortNumber is declared by RootIOPortInformation's table and autosarInfo by
    // InportInformation's. Both must still lead to the same base part, or conditions on them would
    // belong to different tables.
    EXPECT_EQ(in.originalPortNumber.getAttachment().getTable(), static_cast<const ModelElement::Constrainables*>(&in));
    EXPECT_EQ(in.autosarInfo.getAttachment().getTable(), static_cast<const ModelElement::Constrainables*>(&in));
}

TEST_F(GeneratedQueryTableOrder, PairFormSearchesTheClassItself)
{
    for (SearchClassMatchMode mode : {SearchClassMatchMode::ExactClass, SearchClassMatchMode::ClassOrSubclasses}) {
        // The pair carries a query and a match mode but no class, so the table has to supply its
        // own class.
        const HierCondInfo::Constrainables t(query::QueryAndMatchMode(q, mode));
        EXPECT_EQ(t.getSearchedClass(), HierCondInfo::metaClass());
        EXPECT_EQ(t.getMatchMode(), mode);
        EXPECT_EQ(&t.getQuery(), &q);
        // CvtpEventData's table has bases for CvtpClockData and for an imported class. The class
        // searched must be that of the outermost table, not one that a base would supply for
        // itself.
        const CvtpEventData::Constrainables imported(query::QueryAndMatchMode(q, mode));
        EXPECT_EQ(imported.getSearchedClass(), CvtpEventData::metaClass());
        EXPECT_EQ(imported.getMatchMode(), mode);
    }
}

// A failure at each member's attachment in turn, across both levels of an InportInformation
// table: every handle is back at its count and no base part is left alive.
TEST(GeneratedQueryTable, FailurePartWayReleasesWhatWasBuilt)
{
    query::AbstractQuery q;
    const meta::Class& cls = InportInformation::metaClass();
    // There are 29 members, 22 of them in the base level. Failures 1 to 22 therefore stop inside
    // RootIOPortInformation's part, while 23 to 29 strike when that part is complete and has to be
    // undone too. The limit must follow the member count of InportInformation.
    for (int failing = 1; failing <= 29; ++failing) {
        const std::int64_t before = chainRefs(cls);
        const std::int64_t bases = ModelElement::Constrainables::liveCount();
        // A new plan in each round starts counting again from the first attachment, so the number
        // armed refers to this round's table alone.
        ScopedFaultPlan faults;
        faults->arm("makeInstanceAttachment", failing);
        EXPECT_THROW(InportInformation::Constrainables(q, cls, SearchClassMatchMode::ExactClass), InjectedFault) << failing;
        EXPECT_EQ(chainRefs(cls), before) << failing;
        EXPECT_EQ(ModelElement::Constrainables::liveCount(), bases) << failing;
    }
}

TEST(GeneratedQueryAccessor, InheritedPropertyGivesOneObjectPerClassWithTheSameHandle)
{
    const meta::Property& property = pkg().prop_RootIOPortInformation_originalPortNumber;
    // This has to be read before the first accessor call: the objects are static and keep their
    // references until the process ends, so a later reading would already include them.
    const std::int32_t before = refs(property);
    // Taking the addresses makes the first calls, and each call creates the object of its class.
    const std::vector<const void*> objects{&RootIOPortInformation::originalPortNumber(), &InportInformation::originalPortNumber(),
                                           &OutportInformation::originalPortNumber()};
    EXPECT_NE(objects[0], objects[1]);
    EXPECT_NE(objects[1], objects[2]);
    EXPECT_NE(objects[0], objects[2]);
    for (const meta::Property* held : {&RootIOPortInformation::originalPortNumber().getProperty(),
                                       &InportInformation::originalPortNumber().getProperty(),
                                       &OutportInformation::originalPortNumber().getProperty()}) {
        EXPECT_EQ(*held, property);
    }
    // A repeated call must return the object already made; it adds no reference, which is why the
    // total below stays at three.
    EXPECT_EQ(&InportInformation::originalPortNumber(), objects[1]);
    // One property is shared by three static objects, each with its own handle, so the count rises
    // by exactly 3.
    EXPECT_EQ(refs(property), before + 3);
}

TEST(GeneratedQueryAccessor, CarriesTheHandleOfItsProperty)
{
    EXPECT_EQ(FcnCallPortGroup::isCorvelFunction().getProperty(), pkg().prop_FcnCallPortGroup_isCorvelFunction);
    EXPECT_EQ(FcnCallPortGroup::corvelFunctionName().getProperty(), pkg().prop_FcnCallPortGroup_corvelFunctionName);
    // The accessor belongs to CvtpTaskData but its handle comes from the imported package, where
    // the property is declared.
    EXPECT_EQ(CvtpTaskData::linkedSet().getProperty(),
              cvexec::mm::MetaPackageCvexec_mm_sto::getInstance()->clientTaskHierarchyElementNamedData_linkedSet);
    // The two accessors have different types because their attachments name different classes, so
    // both addresses are turned into void pointers before they are compared.
    EXPECT_NE(static_cast<const void*>(&CvtpTaskData::linkedSet()), static_cast<const void*>(&CvtpTaskGroupData::linkedSet()));
}

TEST(GeneratedQueryAccessor, ConcurrentFirstCallsMakeOneObject)
{
    const meta::Property& property = pkg().prop_InputDataEventsInfo_DeadlineTime;
    // The reading has to precede the threads, and no other test may call deadlineTime(), or the
    // object would already exist and the difference would be 0.
    const std::int32_t before = refs(property);
    const std::vector<const void*> seen =
        query_fixture::concurrentFirstCalls(8, []() -> decltype(auto) { return InputDataEventsInfo::deadlineTime(); });
    for (const void* address : seen) {
        EXPECT_EQ(address, seen.front());
    }
    // Equal addresses alone would not show a second object that was built and then left behind;
    // its handle would push the count past before + 1.
    EXPECT_EQ(refs(property), before + 1);
}

} // namespace
