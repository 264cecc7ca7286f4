"""Query members and static query accessors of the element classes: which properties get
them, in which order and with which types, over the package's own description; and the C++
text for them, compiled against the real query templates."""

import re
import shutil
import subprocess
import tempfile
import unittest
from collections import Counter, defaultdict
from pathlib import Path

from metagen import load_checked, queries
from metagen import model as m
from metagen import names
from tests.tiny import edited, load_tiny

REPO = Path(__file__).resolve().parents[3]
METAMODEL = REPO / "metamodel"

# Per class with any accessor: distinct attribute and relation forms of its accessors.
METACLASS_INSTANCES = """
AUTOSARInportInfo 2/0, AUTOSAROutportInfo 3/0, AUTOSARPortInfo 1/0, ArgIndexMap 2/0, ArgNameMap 2/0,
ArgumentValue 1/0, ArgumentValueMap 0/1, ArgumentValueSource 2/0, ArgumentValueSourceMap 0/1,
AutosarPerInstanceParameterInfo 1/0, AutosarSubModelMapping 1/0, BuiltinParameter 5/0, CallerToStateAccessInfo 1/0,
ChildCaller 1/0, ChildZodovIroInfo 2/0, CodeGenInformation 1/0, CompDataType 2/0, CompFunction 2/7,
CompFunctionArgInfo 2/1, CompFunctionArgs 3/4, CompIOServicePort 1/1, CompMsgService 2/1, CompPortBlockService 2/2,
CompService 2/1, CompServicePort 1/1, CompStateService 2/1, CompiledVariantInfo 2/0, CompiledVariantInfoMap 0/1,
ConfigSettingsForConsistencyChecks 7/1, CorvelFunctions 0/3, CvtpClockData 0/1, CvtpEventData 1/1, CvtpTaskData 0/1,
CvtpTaskGroupData 0/1, CvtpTaskHierarchyElementData 0/1, EnumParameter 4/0, FMUBlockAssociation 1/0,
FMUBlockInfo 0/1, FcnCallPortGroup 2/2, FennicAutoEnumInfo 1/0, FixedAndFloatParameter 4/0, FixedPointParameter 6/0,
GlobalDSMRateSpecAssociation 1/1, GlobalDSMRateSpecInfo 2/1, GlobalDSMRateSpecMap 0/1, GlobalDataStoreMemoryInfo 1/0,
GroupedArgument 1/0, HardwareSettings 2/0, HierCondInfo 1/0, IRTBlockErrorReasonSet 2/0, IRTCallerType 2/0,
IRTSideIOPortGroup 2/0, InOutArg 1/0, InportInformation 6/4, InputDataEventsInfo 1/0, InputQueue 5/1,
InterfaceParameter 4/0, InterfaceParameterInfo 0/3, MessageCompPortInfo 2/0, MessageElementInfo 1/0,
MessageInformation 1/3, MessageListener 2/0, MessageModeMap 1/0, MessageRootPortInfo 0/2, MethodExistenceInfo 1/0,
ZodovIroInfoRoot 9/42, NameIntVectAssociation 1/0, NameToPortGroupIdxVectMap 0/1, OutportInformation 7/4,
PeriodicEventPortUnsupportedBlockInfo 1/0, PeriodicStateInfo 2/0, PortGroupsRequireSameRate 0/1,
QualifiedFunctionName 1/0, RateSpec 1/0, ResetEventInfo 2/2, RootIOPortInformation 6/2, SFcnInformation 2/1,
SampleTimeGraphEdge 1/0, ScopedDataStoreMemoryInfo 2/1, SigNameEMVCEAssociation 1/0, SigNameEMVCEInfo 0/1,
StandaloneEnumInfo 1/0, StateAccessInfo 1/0, StateAssociation 1/0, StateRecordInfo 4/0, StateWriterInfo 0/1,
StructTypeBusTypeElem 1/0, StructureParameter 4/0, UnionTsContainedTsElem 1/0, VCVAndBlkPath 3/0,
ValueInterfaceInfo 2/0, ValueInterfaceInfoMap 0/1, VarTsUIDEntry 2/0, VarTsUIDMap 0/1, VariantBlockInfo 2/0,
VariantCallerNetEMVCE 1/1, VariantControlVarInformation 2/0, VariantFunctionNetEMVCE 1/0, ZeroCrossingInfo 4/0
"""

# Attribute forms (value type, optional): classes with such accessors, and those accessors.
ATTRIBUTE_FORMS = {
    ("bool", False): (37, 263),
    ("std::u16string", False): (51, 138),
    ("int", False): (27, 90),
    ("std::string", False): (24, 38),
    ("double", False): (12, 22),
    ("unsigned int", False): (10, 11),
    ("unsigned long", False): (4, 6),
    ("bool", True): (1, 11),
    ("int", True): (1, 5),
    ("unsigned long", True): (1, 1),
    ("ZodovIroInfoRepo::DataClass", False): (1, 1),
    ("ZodovIroInfoRepo::DenormalBehavior", False): (1, 1),
    ("ZodovIroInfoRepo::SolverMode", False): (1, 1),
    ("ZodovIroInfoRepo::cvSolverType", False): (1, 1),
    ("ZodovIroInfoRepo::ModelWideEventType", False): (1, 1),
    ("ZodovIroInfoRepo::QueuePriorityOrder", False): (1, 1),
    ("ZodovIroInfoRepo::QueueType", False): (1, 1),
    ("ZodovIroInfoRepo::MessagePortType", False): (1, 1),
    ("cvtp::mm::core::EventScope", False): (1, 1),
}

A, R = queries.ATTRIBUTE, queries.RELATION
PKG = "ZodovIroInfoRepo::"

# Own members in table order: (name, kind, value type or element class, property index).
TABLES = {
    "AUTOSARPortInfo": [("portName", A, "std::u16string", 1), ("elementName", A, "std::u16string", 2)],
    "AUTOSARInportInfo": [("isErrorStatus", A, "bool", 3)],
    "AUTOSAROutportInfo": [("canBeInvalidated", A, "bool", 3), ("invalidatedElementIndex", A, "int", 4)],
    "RootIOPortInformation": [
        ("originalPortNumber", A, "unsigned int", 1), ("compiledSignalLabel", A, "std::u16string", 3),
        ("rawBrexStorageClass", A, "std::u16string", 4), ("coderDictionaryStorageClassName", A, "std::u16string", 5),
        ("customStorageClassName", A, "std::u16string", 6), ("brexStorageTypeQualifier", A, "std::u16string", 7),
        ("brexSignalIdentifier", A, "std::u16string", 8), ("brexTestpoint", A, "bool", 9),
        ("resolvedSignalObjectType", A, "int", 10), ("resolvedSignalObjectSource", A, "std::u16string", 12),
        ("hasVariantBus", A, "bool", 13), ("trueHiers", A, "std::string", 16), ("designMin", A, "double", 17),
        ("designMax", A, "double", 18), ("frameData", A, "int", 19), ("indexType", A, "int", 20),
        ("discreteValuedOutput", A, "bool", 21), ("isMessage", A, "bool", 22), ("modelWideEventType", A, "int", 23),
        ("modelWideEventId", A, "std::u16string", 24), ("sigNameToEMVCEMap", R, PKG + "SigNameEMVCEInfo", 14),
        ("hierCondInfos", R, PKG + "HierCondInfo", 15)],
    "InportInformation": [
        ("isNotDerivPort", A, "bool", 25), ("isUsedForContZcSignal", A, "bool", 26),
        ("isFunctionCallInitiator", A, "bool", 27), ("hasSystemInitMethod", A, "bool", 28),
        ("isConnectedToCorvelFunction", A, "bool", 30), ("dataEventsInfo", R, PKG + "InputDataEventsInfo", 29),
        ("autosarInfo", R, PKG + "AUTOSARInportInfo", 31)],
    "OutportInformation": [
        *[(name, A, "bool", index) for name, index in [
            ("drivenByNonCondExecFennic", 25), ("drivenByResetITVS", 26), ("drivenBySignalObjectWithIC", 27),
            ("blkIOUpdatedInAnotherExecContext", 28), ("drivenByInitEventActSrc", 29), ("drivenByResetEventActSrc", 30),
            ("drivenByTermEventActSrc", 31), ("drivenByInitEventWalkThruMergeBlock", 32),
            ("drivenByResetEventWalkThruMergeBlock", 33), ("drivenByTermEventWalkThruMergeBlock", 34),
            ("drivenByInitEventStateWriter", 35), ("drivenByResetEventStateWriter", 36),
            ("drivenByTermEventStateWriter", 37), ("drivenByBlockOutputPotentiallyNotUpdateAtRunTime", 38),
            ("isVirtualRootOutport", 39), ("isInitializedWithIC", 40), ("isState", 41)]],
        ("constantOutputValue", A, "std::string", 42),
        *[(name, A, "bool", index) for name, index in [
            ("computeICInStart", 43), ("computeICInFirstInitialize", 44), ("computeICInDisable", 45),
            ("resetOutputWhenDisabled", 46), ("connectedToICForOutportBlk", 47), ("nonContinuous", 48),
            ("fedByBlockWithModesNoZCs", 49)]],
        ("okToMerge", A, "int", 50), ("hasSystemInitMethod", A, "bool", 51),
        ("drivenByOutputPortWithCGInit", A, "bool", 52), ("nonContSigSizeInBytes", A, "std::string", 53),
        ("numNonContSigs", A, "unsigned long", 54), ("isUnusedMessageBuffer", A, "bool", 57),
        ("wasParameterSampleTime", A, "bool", 58), ("autosarInfo", R, PKG + "AUTOSAROutportInfo", 56),
        ("cvDimsRules", R, PKG + "CvDimsRuleTerm", 55)],
    "InputDataEventsInfo": [(name, A, "std::u16string", i + 1) for i, name in enumerate(
        ["onAvailableEventName", "onSampleLostEventName", "onDeadlineMissedEventName", "deadlineTime"])],
    "HierCondInfo": [("hierIdx", A, "unsigned long", 1), ("condIdx", A, "unsigned long", 2)],
    "DataPortGroup": [],
    "FcnCallPortGroup": [
        ("fcnCallInputPort", A, "int", 6), ("compFcnCallInputPort", A, "int", 7), ("serviceInputPort", A, "int", 8),
        ("compServiceInputPort", A, "int", 9), ("isCorvelFunction", A, "bool", 10), ("isAsync", A, "bool", 17),
        ("hasTaskPriority", A, "bool", 18), ("taskPriority", A, "int", 19), ("tid", A, "int", 22),
        ("schedulingPriority", A, "int", 23), ("isPeriodicFcnCall", A, "bool", 25),
        *[(name, A, "bool", index) for name, index in [
            ("needAbsoluteTime", 26), ("hasEnableMethod", 27), ("hasDisableMethod", 28), ("hasStartMethod", 29),
            ("hasSetupRuntimeResourcesMethod", 30), ("hasCleanupRuntimeResourcesMethod", 31),
            ("hasTerminateMethod", 32), ("hasInitializeMethod", 33), ("hasSystemInitializeMethod", 34),
            ("hasSystemResetMethod", 35)]],
        ("corvelFunctionName", R, PKG + "QualifiedFunctionName", 11), ("preCompRateSpec", R, PKG + "RateSpec", 24),
        ("callerNames", R, PKG + "QualifiedFunctionName", 12)],
    "IRTSideIOPortGroup": [("identifier", A, "std::u16string", 6), ("eventType", A, PKG + "ModelWideEventType", 7)],
    "GrCompIOPortMaps": [],
    "NameIntVectAssociation": [("name", A, "std::u16string", 1)],
    "NameToPortGroupIdxVectMap": [("entries", R, PKG + "NameIntVectAssociation", 1)],
}

# Orders of other classes' tables, by property index.
INDEX_ORDERS = {
    "MessageInformation": [5, 3, 4, 1, 2],
    "ConfigSettingsForConsistencyChecks": [*range(1, 19), 20, 19],
    "CompFunction": [*range(1, 16), 19, 20, 21, 22, 30, 31, 35, 34, 16, 17, 23, 24, 28, 33],
    "InterfaceParameterInfo": [1, 2, 3, 4, 6],
    "CompFunctionArgs": [3, 4, 8, 9, 10, 1, 2, 5, 6, 7],
    "CompPortBlockService": [8, 7],
    "ResetEventInfo": [1, 2, 3, 6, 4, 5],
    "CvtpClockData": [],
    "CvtpTaskHierarchyElementData": [],
    "SFcnParameter": [],
    "CvDimsRuleTerm": [],
}

ACCESSOR_COUNTS = {
    "AUTOSARPortInfo": 2, "AUTOSARInportInfo": 3, "AUTOSAROutportInfo": 4, "InportInformation": 29,
    "OutportInformation": 56, "InputDataEventsInfo": 4, "HierCondInfo": 2, "FcnCallPortGroup": 24,
    "IRTSideIOPortGroup": 2, "NameIntVectAssociation": 1, "NameToPortGroupIdxVectMap": 1, "DataPortGroup": 0,
    "GrCompIOPortMaps": 0, "ZodovIroInfoRoot": 147, "CompFunction": 29, "CompFunctionArgs": 10,
    "CompFunctionArgInfo": 5, "InterfaceParameter": 19, "BuiltinParameter": 20, "EnumParameter": 20,
    "FixedPointParameter": 25, "StructureParameter": 20, "CompPortBlockService": 8, "CompStateService": 8,
    "CompMsgService": 6, "MethodExistenceInfo": 13, "SFcnParameter": 0, "CvDimsRuleTerm": 0, "CvtpClockData": 1,
    "CvtpEventData": 2, "CvtpTaskData": 1, "CvtpTaskGroupData": 1, "CvtpTaskHierarchyElementData": 1,
}


class PackageQueryTablesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mm = load_checked(METAMODEL)
        cls.tables = {t.name: t for t in queries.tables(cls.mm)}

    def accessors(self):
        return [(t, e) for t in self.tables.values() for e in t.accessors]

    def test_package_wide_figures(self):
        kinds = Counter(e.kind for _, e in self.accessors())
        self.assertEqual((kinds[A], kinds[R]), (594, 128))
        with_any = [t.name for t in self.tables.values() if t.accessors or t.members]
        self.assertEqual(len(with_any), 99)
        self.assertEqual(len(self.tables), len(self.mm.classes))
        without = sorted(set(self.tables) - set(with_any))
        self.assertEqual(without, ["CvDimsRuleTerm", "DataPortGroup", "GrCompIOPortMaps", "SFcnParameter"])

    def test_instance_attachment_forms(self):
        members = [e for t in self.tables.values() for e in t.members]
        self.assertEqual(len({(e.value_type, e.optional) for e in members if e.kind == A}), 19)
        self.assertEqual(len({e.value_type for e in members if e.kind == R}), 88)
        elements = {e.value_type for _, e in self.accessors() if e.kind == R}
        self.assertEqual(len(elements), 90)
        self.assertLessEqual({"cv::ci::Model", "cvexec::mm::sto::ClientDataRegistry",
                              "cvexec::mm::sto::ClientClockNamedDataSet",
                              "cvexec::mm::sto::ClientTaskHierarchyElementNamedDataSet"}, elements)

    def test_metaclass_attachment_forms_per_class(self):
        expected = {}
        for item in re.finditer(r"(\w+) (\d+)/(\d+)", METACLASS_INSTANCES):
            expected[item.group(1)] = (int(item.group(2)), int(item.group(3)))
        forms = defaultdict(lambda: (set(), set()))
        for t, e in self.accessors():
            forms[t.name][0 if e.kind == A else 1].add((e.value_type, e.optional))
        got = {name: (len(a), len(r)) for name, (a, r) in forms.items()}
        self.assertEqual(got, expected)
        self.assertEqual(sum(a for a, _ in got.values()), 177)
        self.assertEqual(sum(r for _, r in got.values()), 109)
        self.assertEqual((sum(1 for a, _ in got.values() if a), sum(1 for _, r in got.values() if r)), (81, 42))

    def test_attribute_forms_over_the_package(self):
        classes = defaultdict(set)
        uses = Counter()
        for t, e in self.accessors():
            if e.kind == A:
                classes[(e.value_type, e.optional)].add(t.name)
                uses[(e.value_type, e.optional)] += 1
        self.assertEqual({form: (len(classes[form]), uses[form]) for form in classes}, ATTRIBUTE_FORMS)
        optional_owners = {name for (_, optional), names in classes.items() if optional for name in names}
        self.assertEqual(optional_owners, {"ZodovIroInfoRoot"})

    def test_member_tables_of_the_port_records(self):
        for name, rows in TABLES.items():
            with self.subTest(name):
                got = [(e.name, e.kind, e.value_type, e.index) for e in self.tables[name].members]
                self.assertEqual(got, rows)
                self.assertFalse(any(e.optional for e in self.tables[name].members))

    def test_member_orders_of_other_classes(self):
        for name, order in INDEX_ORDERS.items():
            with self.subTest(name):
                self.assertEqual([e.index for e in self.tables[name].members], order)

    def test_root_groups_its_members(self):
        members = self.tables["ZodovIroInfoRoot"].members
        attrs = [e for e in members if e.kind == A]
        self.assertEqual([e.kind for e in members], [A] * 95 + [R] * 52)
        single = [e.index for e in members[95:118]]
        many = [e.index for e in members[118:]]
        for group in (attrs, single, many):
            indices = [e.index for e in group] if group is attrs else group
            self.assertEqual(indices, sorted(indices))
        self.assertEqual((attrs[0].name, attrs[-1].name), ("dataDictionary", "numSigs"))
        self.assertEqual((single[0], single[-1], many[0], many[-1]), (3, 145, 1, 171))
        names = {e.name: e for e in members}
        self.assertTrue(names["isRefModelConstant"].optional)
        self.assertFalse(names["hasSignalLogging"].optional)
        self.assertEqual(names["structTypeBusTypeMap"].value_type, PKG + "StructTypeBusTypeElem")
        self.assertEqual(names["startupVCVAndBlkPath"].value_type, PKG + "VCVAndBlkPath")
        self.assertEqual(names["rootBlockDiagramInterface"].value_type, "cv::ci::Model")
        for absent in ("dataTransferInfos", "autoSolverStatusFlags", "varCond"):
            self.assertNotIn(absent, names)

    def test_accessors_cover_the_whole_table_bound_to_the_class(self):
        for name, count in ACCESSOR_COUNTS.items():
            with self.subTest(name):
                self.assertEqual(len(self.tables[name].accessors), count)
        inport = self.tables["InportInformation"]
        expected = [*self.tables["RootIOPortInformation"].members, *inport.members]
        self.assertEqual(inport.accessors, tuple(expected))
        for name in ("InportInformation", "OutportInformation", "RootIOPortInformation"):
            names = [e.name for e in self.tables[name].accessors]
            self.assertNotIn("rateInfos", names)
            self.assertNotIn("rateInfo", names)
            self.assertNotIn("resolvedSignalObject", names)

    def test_bases_of_the_tables(self):
        cases = {
            "AUTOSARPortInfo": queries.FRAMEWORK_TABLE,
            "AUTOSARInportInfo": PKG + "AUTOSARPortInfo::Constrainables",
            "FcnCallPortGroup": PKG + "DataPortGroup::Constrainables",
            "CvtpClockData": "cvexec::mm::sto::ClientClockNamedData::Constrainables",
            "CvtpTaskHierarchyElementData": "cvexec::mm::sto::ClientTaskHierarchyElementNamedData::Constrainables",
            "CvtpTaskData": PKG + "CvtpTaskHierarchyElementData::Constrainables",
        }
        for name, base in cases.items():
            with self.subTest(name):
                self.assertEqual(self.tables[name].base, base)

    def test_imported_bases_bring_their_linked_set(self):
        sets = {"CvtpClockData": "ClientClockNamedDataSet", "CvtpEventData": "ClientClockNamedDataSet",
                "CvtpTaskHierarchyElementData": "ClientTaskHierarchyElementNamedDataSet",
                "CvtpTaskData": "ClientTaskHierarchyElementNamedDataSet",
                "CvtpTaskGroupData": "ClientTaskHierarchyElementNamedDataSet"}
        for name, element in sets.items():
            with self.subTest(name):
                first = self.tables[name].accessors[0]
                self.assertEqual((first.name, first.kind, first.value_type), ("linkedSet", R, "cvexec::mm::sto::" + element))
                self.assertIn("MetaPackageCvexec_mm_sto::getInstance()", first.handle)
                self.assertIn("packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp",
                              queries.source_includes(self.mm, self.mm.class_named(name)))

    def test_names_lower_the_first_letter_only(self):
        accessors = {(t.name, e.registered): e.name for t, e in self.accessors()}
        cases = [("CompFunction", "CGFunctionName", "cGFunctionName"), ("CompFunction", "CGIsCalled", "cGIsCalled"),
                 ("ConfigSettingsForConsistencyChecks", "LUTObjectStructOrderExplicitValues",
                  "lUTObjectStructOrderExplicitValues"),
                 ("ZodovIroInfoRoot", "FMUBlockMap", "fMUBlockMap"), ("AUTOSARInportInfo", "PortName", "portName"),
                 ("OutportInformation", "BrexTestpoint", "brexTestpoint")]
        for cls, registered, name in cases:
            with self.subTest(registered):
                self.assertEqual(accessors[(cls, registered)], name)

    def test_handles_are_the_meta_package_members_of_the_declaring_level(self):
        outport = self.tables["OutportInformation"]
        first = outport.accessors[0]
        self.assertEqual(first.level, "RootIOPortInformation")
        types = self.mm.types_in_order()

        def property_at(handle: str) -> str:
            t, p = re.fullmatch(r"::ZodovIroInfoRepo::meta_handles::propertyOf\((\d+), (\d+)\)", handle).groups()
            return f"{types[int(t)].name}.{types[int(t)].properties[int(p)].name}"

        self.assertEqual(property_at(first.handle), "RootIOPortInformation.originalPortNumber")
        for _, e in self.accessors():
            if e.header is None:
                self.assertEqual(property_at(e.handle), f"{e.level}.{e.registered}")


class QueryRulesTest(unittest.TestCase):
    """The rule on the tiny description, whose classes hold every kind of property."""

    @classmethod
    def setUpClass(cls):
        cls.mm = load_tiny()

    def test_which_properties_are_queryable(self):
        got = {name: [(e.name, e.kind, e.optional) for e in queries.table(self.mm, self.mm.class_named(name)).accessors]
               for name in ("Base", "Derived", "Entry", "Holder")}
        self.assertEqual(got, {
            "Base": [("a", A, False), ("b", A, True)],
            "Derived": [("a", A, False), ("b", A, True), ("c", A, False)],  # d derived, e a set of values
            "Entry": [("key", A, False)],  # many: a sequence of values
            "Holder": [("color", A, False), ("child", R, False), ("entries", R, False)],  # pair: a value type
        })

    def test_an_imported_base_without_query_level_is_refused(self):
        mm = load_tiny(edited(("package.toml", "query_properties = []\n", "")))
        with self.assertRaisesRegex(ValueError, r"class External.*ext\.Base"):
            queries.table(mm, mm.class_named("External"))

    def test_an_imported_base_brings_the_query_properties_its_import_lists(self):
        mm = load_tiny(edited(("package.toml", "query_properties = []\n",
                               'meta_package = "ext::MetaPackageExt"\n'
                               'query_properties = [{ name = "Peer", element = "ext::Peer", handle = "base_peer" }]\n')))
        first = queries.table(mm, mm.class_named("External")).accessors[0]
        self.assertEqual((first.name, first.kind, first.value_type, first.level, first.index),
                         ("peer", R, "ext::Peer", "ext.Base", None))
        self.assertEqual((first.handle, first.header), ("::ext::MetaPackageExt::getInstance()->base_peer",
                                                        "ext/meta_package_ext.hpp"))


def syntax_check(source: str) -> subprocess.CompletedProcess:
    """g++ on the source with the project's warnings as errors, against the real headers."""
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "queries.cpp"
        path.write_text(source, encoding="utf-8")
        return subprocess.run(
            ["g++", "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Wshadow", "-Werror",
             f"-I{REPO}", f"-I{REPO / 'platform'}", str(path)],
            capture_output=True, text=True, timeout=300)


STUB = """#include "framework/query/constrainable_kinds.hpp"
#include <string>
#include <type_traits>

namespace Tiny {
enum class Color : int { Red, Green };
class Entry;
class Base : public qf::zero::ModelElement {
public:
    static const qf::zero::meta::Class& metaClass();
@Base@};
class Derived : public Base {
public:
    static const qf::zero::meta::Class& metaClass();
@Derived@};
class Entry : public qf::zero::ModelElement {
public:
    static const qf::zero::meta::Class& metaClass();
@Entry@};
class Holder : public qf::zero::ModelElement {
public:
    static const qf::zero::meta::Class& metaClass();
@Holder@};
} // namespace Tiny

namespace Tiny::meta_handles {
const qf::zero::meta::Property& propertyOf(std::uint32_t type, std::uint32_t property);
} // namespace Tiny::meta_handles

namespace qq = qf::zero::query;
static_assert(std::is_same_v<decltype(Tiny::Derived::b()),
                             const qq::ConstrainableWithAttachment<std::u16string, qq::MetaclassAttachment<Tiny::Derived>, true, void>&>);
static_assert(!std::is_same_v<decltype(Tiny::Derived::a()), decltype(Tiny::Base::a())>);
static_assert(std::is_same_v<decltype(Tiny::Holder::Constrainables::entries),
                             qq::ConstrainableRelationWithAttachment<Tiny::Entry, qq::InstanceAttachment>>);
static_assert(std::is_same_v<decltype(Tiny::Holder::color()),
                             const qq::ConstrainableWithAttachment<Tiny::Color, qq::MetaclassAttachment<Tiny::Holder>, false, void>&>);
static_assert(std::is_base_of_v<Tiny::Base::Constrainables, Tiny::Derived::Constrainables>);
static_assert(std::is_base_of_v<qf::zero::ModelElement::Constrainables, Tiny::Base::Constrainables>);
template <class T> concept HasE = requires { T::e(); };
template <class T> concept HasPair = requires { T::pair(); };
static_assert(!HasE<Tiny::Derived> && !HasPair<Tiny::Holder>);

@open@
@definitions@
@close@
"""


@unittest.skipUnless(shutil.which("g++"), "needs g++")
class QueryTextCompilesTest(unittest.TestCase):
    """The rendered text against the real query templates, at both places it may stand."""

    CLASSES = ("Base", "Derived", "Entry", "Holder")

    @classmethod
    def setUpClass(cls):
        cls.mm = load_tiny()

    def source(self, inside_namespace: bool) -> str:
        mm = self.mm
        text = STUB
        for name in self.CLASSES:
            text = text.replace(f"@{name}@", queries.declarations(mm, mm.class_named(name)))
        definitions = "\n".join(queries.definitions(mm, mm.class_named(name)) for name in self.CLASSES)
        return (text.replace("@definitions@", definitions)
                .replace("@open@", "namespace Tiny {" if inside_namespace else "")
                .replace("@close@", "} // namespace Tiny" if inside_namespace else ""))

    def compile(self, source: str) -> subprocess.CompletedProcess:
        return syntax_check(source)

    def test_compiles_at_global_scope_and_in_the_package_namespace(self):
        for inside in (False, True):
            with self.subTest(inside_namespace=inside):
                result = self.compile(self.source(inside))
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_wrong_type_is_caught(self):
        # The check above has teeth: an accessor of another form breaks a type assertion.
        broken = self.source(False).replace("AttributeAccessor<Tiny::Derived, std::u16string, true>",
                                            "AttributeAccessor<Tiny::Derived, std::u16string>")
        self.assertNotEqual(broken, self.source(False))
        self.assertNotEqual(self.compile(broken).returncode, 0)


PACKAGE_STUB = """#include "framework/query/constrainable_kinds.hpp"
#include "packages/ci/model.hpp"
#include "packages/cvexec_mm_sto/client_data_registry.hpp"
#include "packages/cvexec_mm_sto/client_named_data.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/event_scope.hpp"
#include <string>


namespace ZodovIroInfoRepo {
@enums@
@forward@
@classes@
} // namespace ZodovIroInfoRepo

namespace ZodovIroInfoRepo::meta_handles {
const qf::zero::meta::Property& propertyOf(std::uint32_t type, std::uint32_t property);
} // namespace ZodovIroInfoRepo::meta_handles

@definitions@
"""


@unittest.skipUnless(shutil.which("g++"), "needs g++")
class PackageQueryTextCompilesTest(unittest.TestCase):
    """Every class's text, with the package's real names, types and meta package members."""

    def test_every_class_compiles(self):
        mm = load_checked(METAMODEL)
        ordered = sorted(mm.classes, key=lambda c: len(m.base_chain(mm, c)))
        classes = []
        for c in ordered:
            base = mm.imports[c.base].cpp if c.base in mm.imports else c.base
            classes.append(f"class {c.name} : public {base} {{\npublic:\n"
                           f"    static const qf::zero::meta::Class& metaClass();\n"
                           f"{queries.declarations(mm, c)}}};\n")
        source = (PACKAGE_STUB
                  .replace("@enums@", "\n".join(f"enum class {e.name} : int {{}};" for e in mm.enums))
                  .replace("@forward@", "\n".join(f"class {c.name};" for c in mm.classes))
                  .replace("@classes@", "\n".join(classes))
                  .replace("@definitions@", "\n".join(queries.definitions(mm, c) for c in mm.classes)))
        result = syntax_check(source)
        self.assertEqual(result.returncode, 0, result.stderr[:4000])


if __name__ == "__main__":
    unittest.main()
