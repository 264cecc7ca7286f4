"""The package's own description: valid, complete and placed as registered.

The figures and positions are written out here rather than read from the
[expect] table, so that editing the description and its expectations
together cannot hide a lost class or property.
"""

import unittest
from pathlib import Path

from metagen import counts, load_checked
from metagen import model as m

METAMODEL = Path(__file__).resolve().parents[3] / "metamodel"


class PackageDescriptionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mm = load_checked(METAMODEL)
        cls.figures = counts.compute(cls.mm)
        cls.members = m.members(cls.mm)

    def prop(self, cls_name, prop_name):
        return next(p for p in self.mm.class_named(cls_name).properties if p.name == prop_name)

    def test_element_counts(self):
        f = self.figures
        self.assertEqual(
            (f["classes"], f["value_types"], f["properties"], f["enums"], f["literals"], f["operations"],
             f["arguments"], f["members"]),
            (103, 2, 641, 8, 32, 2, 6, 799))

    def test_creation_calls(self):
        want = {
            "createPackage": 1, "createClass": 103, "createDataType": 2, "createProperty": 641,
            "setIsDerived": 2, "setIsOrdered": 595, "setIsUnique": 523, "setDefaultValue": 457,
            "setPropertyIndex": 625, "createOperation": 2, "createArgument": 6, "getPrimitiveType": 3,
            "createEnum": 8, "createEnumLiteral": 32, "members_set": 798,
        }
        self.assertEqual({k: self.figures["calls"][k] for k in want}, want)
        self.assertEqual(self.figures["defaults"], {"none": 408, "text": 49})

    def test_properties_by_flags(self):
        self.assertEqual(dict(self.figures["flags"]), {
            "0.attribute": 17, "1.attribute": 429, "1.field": 14, "1.containment": 41,
            "2.attribute": 49, "2.containment": 45, "4.attribute": 18, "4.containment": 4,
            "5.containment": 1, "6.containment": 23,
        })
        self.assertEqual(self.figures["composite_properties"], 114)

    def test_supertypes(self):
        w = self.figures["weave"]
        self.assertEqual((w["superclass_package"], w["superclass_model_element"], w["superclass_by_name"]),
                         (18, 83, 2))
        self.assertEqual(w["property_type_lookups"], 512)

    def test_member_positions(self):
        cases = [
            (0, "package <root>"), (1, "package ZodovIroInfoRepo"),
            (2, "class AUTOSARInportInfo"), (3, "property AUTOSARInportInfo.IsErrorStatus"),
            (52, "class CompDataType"), (54, "property CompDataType.dataTypeName"),
            (55, "operation CompDataType.createCompDataTypeFromID"),
            (58, "argument CompDataType.createCompDataTypeFromID.dataTypeID"),
            (59, "operation CompDataType.registerDataTypeForBlock"),
            (62, "argument CompDataType.registerDataTypeForBlock.dataTypeTable"),
            (342, "class MethodExistenceInfo"), (355, "property MethodExistenceInfo.hasUpdateMethod"),
            (356, "class ZodovIroInfoRoot"), (528, "property ZodovIroInfoRoot.startupVariantBlockInfo"),
            (590, "value_type RateInfo"), (600, "field RateInfo.isEmpty"),
            (658, "value_type ServicePortKey"), (662, "field ServicePortKey.startElemIdx"),
            (747, "class ZeroCrossingInfo"), (755, "property ZeroCrossingInfo.needsSolverReset"),
            (756, "primitive KyArray"), (757, "primitive StdString"), (758, "primitive UInteger64"),
            (759, "enum DataClass"), (769, "literal DataClass.Image"),
            (796, "enum cvSolverType"), (798, "literal cvSolverType.SOLVER_TYPE_FIXEDSTEP"),
        ]
        for position, label in cases:
            with self.subTest(position):
                self.assertEqual(self.members[position].label, label)

    def test_creation_order_is_the_registered_one_not_the_sorted_one(self):
        positions = {t.name: t.position for t in self.mm.types_in_order()}
        self.assertEqual(
            [positions[n] for n in ("MethodExistenceInfo", "ZodovIroInfoRoot", "NameIntVectAssociation",
                                    "QualifiedFunctionName", "RateInfo", "RateSpec", "ScopedDataStoreMemoryInfo",
                                    "ServicePortKey", "SigNameEMVCEInfo", "CorvelFunctions", "StateWriterInfo",
                                    "FennicAutoEnumInfo", "ZeroCrossingInfo")],
            [60, 61, 62, 68, 69, 70, 76, 77, 79, 80, 91, 92, 105])
        self.assertEqual([e.name for e in self.mm.enums_in_order()][-2:], ["SolverMode", "cvSolverType"])

    def test_property_rows(self):
        p = self.prop("AUTOSARInportInfo", "IsErrorStatus")
        self.assertEqual((p.flags, p.comp, p.ordered, p.unique, p.default, p.index, p.type_name),
                         (1, False, True, True, m.DefaultValue("false"), 3, "Boolean"))
        p = self.prop("ArgumentValueMap", "entries")
        self.assertEqual((p.flags, p.comp, p.ordered, p.unique, p.default, p.index, p.key, p.key_type),
                         (6, True, None, None, None, 1, "name", "StdString"))
        p = self.prop("CompServicePort", "servicePortKey")
        self.assertEqual((p.ordered, p.unique, p.default, p.type_name), (True, True, None, "ServicePortKey"))
        p = self.prop("CvtpEventData", "scope")
        self.assertEqual((p.index, p.default, m.resolve_type(self.mm, p.type_name).kind),
                         (4, m.DefaultValue("Scoped"), "imported_enum"))

    def test_derived_properties_keep_their_place_without_index(self):
        rio = [p.name for p in self.mm.class_named("RootIOPortInformation").properties]
        self.assertEqual(rio[2], "rateInfo")
        self.assertTrue(self.prop("RootIOPortInformation", "rateInfo").derived)
        self.assertEqual(self.prop("RootIOPortInformation", "compiledSignalLabel").index, 3)
        root = self.mm.class_named("ZodovIroInfoRoot").properties
        self.assertEqual([p.name for p in root[31:34]],
                         ["solverStatusFlags", "autoSolverStatusFlags", "hasStatesModifiedInOutputUpdate"])
        self.assertEqual([p.index for p in root[31:34]], [32, None, 33])
        self.assertEqual(m.indexed_total(self.mm, self.mm.class_named("OutportInformation")), 58)

    def test_keyed_containments(self):
        keyed = [(p.owner, p.name) for p in self.mm.all_properties() if p.flags in m.KEYED_FLAGS]
        self.assertEqual(len(keyed), 24)
        shared = [(p.owner, p.name) for p in self.mm.all_properties() if not m.qualification_unique(p)]
        self.assertEqual(shared, [("ZodovIroInfoRoot", "unionTsContainedTs")])
        self.assertEqual(self.prop("ZodovIroInfoRoot", "unionTsContainedTs").key, "unionTs")

    def test_classes_without_own_properties(self):
        empty = sorted(c.name for c in self.mm.classes if not c.properties)
        self.assertEqual(empty, ["CompIOServicePort", "CompMsgService", "CvtpClockData", "CvtpTaskData",
                                 "CvtpTaskGroupData", "CvtpTaskHierarchyElementData"])

    def test_operations_belong_to_comp_data_type(self):
        ops = {c.name: [(op.name, [a.name for a in op.arguments]) for op in c.operations]
               for c in self.mm.classes if c.operations}
        self.assertEqual(ops, {"CompDataType": [
            ("createCompDataTypeFromID", ["qf0Model", "dataTypeTable", "dataTypeID"]),
            ("registerDataTypeForBlock", ["block", "dtm", "dataTypeTable"]),
        ]})
        self.assertEqual([c.name for c in self.mm.classes if c.abstract], ["InterfaceParameter"])

    def test_uuids_stay_the_same_from_build_to_build(self):
        # Saved models refer to elements by these identities.
        by_label = {x.label: x.uuid for x in self.members}
        self.assertEqual(by_label["package <root>"], "4fcf4c86-1114-31cf-b745-cc992fa3edae")
        self.assertEqual(by_label["class AUTOSARInportInfo"], "28f24b0f-59b7-352c-81a1-2f4cc5e8d278")
        self.assertEqual(by_label["property AUTOSARInportInfo.IsErrorStatus"], "2db9fd5c-6926-35d4-a58f-894dee017c1b")
        self.assertEqual(by_label["enum DataClass"], "5805ef92-f1d8-3ae5-a768-71e530f0522e")
        self.assertEqual(by_label["class AUTOSAROutportInfo"], "d9d0c3e7-b3fc-32b7-849c-0d317b343625")
        self.assertEqual(by_label["property ZodovIroInfoRoot.inports"], "3b0557d8-4276-3a10-9925-dccad681f734")
        self.assertEqual(by_label["argument CompDataType.registerDataTypeForBlock.dataTypeTable"],
                         "30738f1c-6173-36ee-b3f0-86da37325f99")
        self.assertEqual(by_label["literal cvSolverType.SOLVER_TYPE_FIXEDSTEP"],
                         "e1be681a-e60e-3847-9169-f86ff212f129")


if __name__ == "__main__":
    unittest.main()
