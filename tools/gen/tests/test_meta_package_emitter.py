"""The meta package emitter: one member per element in creation order, and one table row
per element with exactly the fields its description asks for, naming its member by position."""

import re
import tempfile
import unittest
from pathlib import Path

from metagen import load_checked
from metagen import model as m
from metagen import names
from metagen.emitters import meta_package
from tests.tiny import EmitterCase


# The namespace meta/ declares the factories and weaving steps in, for every package.
S = names.SUPPORT_NAMESPACE


def fields(text: str) -> dict[str, str]:
    """The designated initializers `.a = x, .b = {...}` of one row, by field."""
    out, depth, start = {}, 0, 0
    parts = []
    for i, ch in enumerate(text):
        if ch in "{(":
            depth += 1
        elif ch in "})":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    for part in parts:
        name, value = part.strip().split(" = ", 1)
        out[name.removeprefix(".")] = value.strip()
    return out


def read_tables(source: str) -> dict[str, list[tuple[str, dict[str, str]]]]:
    """Every `constexpr XRow kName[] = {...};` of a tables source: its rows with the member each comment names."""
    tables = {}
    for name, body in re.findall(r"^constexpr \w+ (k\w+)\[\] = \{\n(.*?)^\};$", source, re.M | re.S):
        rows = []
        for line in body.splitlines():
            if row := re.fullmatch(r"    \{(.+)\}, // (\w+)", line):
                rows.append((row[2], fields(row[1])))
        tables[name] = rows
    return tables


class MetaPackageEmitterTest(EmitterCase):
    emitter_module = meta_package

    def test_members_are_declared_in_creation_order(self):
        header = self.read(names.object_header(self.mm))
        declared = re.findall(r"^    qf::zero::meta::\w+ (\w+);$", header, re.M)
        expected = [names.member_name(member) for member in m.members(self.mm)]
        self.assertEqual(declared, expected)
        self.assertIn(f"MEMBER_COUNT = {len(expected)}", header)

    def tables(self):
        """The tables read back: per table, its rows as field texts, each with the member its comment names."""
        return read_tables(self.read(names.TABLES))

    def member_positions(self):
        return {names.member_name(member): member.position for member in m.members(self.mm)}

    def test_every_row_names_the_member_its_comment_names_and_every_member_has_one_row(self):
        positions = self.member_positions()
        seen = []
        for table, rows in self.tables().items():
            for handle, row in rows:
                with self.subTest(handle):
                    self.assertEqual(int(row["member"]), positions[handle], f"{table} row of {handle}")
                    seen.append(handle)
        # Every member but the two packages (made by start-up and by the package row) stands in one row.
        expected = [names.member_name(member) for member in m.members(self.mm) if member.kind != "package"]
        self.assertEqual(sorted(seen), sorted(expected))
        self.assertEqual(len(seen), len(set(seen)), "a member stands in two rows")
        self.assertIn(f'u"{self.mm.package.name}", {positions["package_" + self.mm.package.name]}, "Tiny::", "tiny.host."',
                      self.read(names.TABLES))

    def test_every_property_is_created_once_with_the_setters_its_row_asks_for(self):
        rows = dict(self.tables()["kProperties"])
        for p in self.mm.all_properties():
            member = f"{'field' if p.is_field else 'prop'}_{p.owner}_{p.name}"
            with self.subTest(member):
                row = rows[member]
                self.assertEqual((row["name"], row["flags"], row["isComposite"]),
                                 (f'u"{p.name}"', str(p.flags), "true" if p.comp else "false"))
                self.assertEqual((row["isDerived"], row["isOrdered"], row["isUnique"]),
                                 tuple("true" if v else "false" for v in (p.derived, p.ordered, p.unique)))
                self.assertEqual(row["hasDefault"], "false" if p.default is None else "true")
                if p.default is not None:
                    self.assertEqual(row["defaultValue"], "nullptr" if p.default.text is None else f'u"{p.default.text}"')
                self.assertEqual(row["index"], str(p.index or 0))
                self.assertEqual(row["uuid"], f'"{m.element_uuid(self.mm, p.uuid_text, p.owner, p.name)}"')

    def test_classes_enumerations_and_literals_are_created_with_their_rows(self):
        tables = self.tables()
        types, enums, literals = dict(tables["kTypes"]), dict(tables["kEnums"]), dict(tables["kLiterals"])
        for c in self.mm.classes:
            row = types[f"class_{c.name}"]
            self.assertEqual((row["name"], row["host"], row["isClass"], row["isAbstract"]),
                             (f'u"{c.name}"', f'"{c.host}"', "true", "true" if c.abstract else "false"))
        for vt in self.mm.value_types:
            self.assertEqual(types[f"type_{vt.name}"]["isClass"], "false")
        for e in self.mm.enums:
            self.assertEqual(enums[f"enum_{e.name}"]["name"], f'u"{e.name}"')
            for lit in e.literals:
                row = literals[f"literal_{e.name}_{lit.name}"]
                self.assertEqual((row["name"], row["value"]), (f'u"{lit.name}"', str(lit.value)))
        primitives = [(handle, row["name"]) for handle, row in tables["kPrimitives"]]
        self.assertEqual(primitives, [(f"primitive_{n}", f'u"{n}"') for n in self.mm.package.primitive_members])

    def test_each_type_owns_the_consecutive_rows_of_its_properties_operations_and_arguments(self):
        tables = self.tables()
        properties = [handle for handle, _ in tables["kProperties"]]
        operations = tables["kOperations"]
        arguments = [handle for handle, _ in tables["kArguments"]]
        self.assertEqual([row["name"] for _, row in tables["kTypes"]], [f'u"{t.name}"' for t in self.mm.types_in_order()])
        for (handle, row), t in zip(tables["kTypes"], self.mm.types_in_order()):
            with self.subTest(t.name):
                first, count = int(row["firstProperty"]), int(row["propertyCount"])
                self.assertEqual([h.split("_", 2)[2] for h in properties[first:first + count]],
                                 [p.name for p in t.properties])
                first, count = int(row["firstOperation"]), int(row["operationCount"])
                ops = operations[first:first + count]
                self.assertEqual([h for h, _ in ops],
                                 [f"op_{t.name}_{op.name}" for op in getattr(t, "operations", [])])
                for (_, op_row), op in zip(ops, getattr(t, "operations", [])):
                    a, n = int(op_row["firstArgument"]), int(op_row["argumentCount"])
                    self.assertEqual(arguments[a:a + n], [f"arg_{t.name}_{op.name}_{arg.name}" for arg in op.arguments])
                    self.assertEqual([op_row[k] for k in ("isAbstract", "isStatic", "isPublic", "isEvent")],
                                     ["true" if v else "false" for v in (op.abstract, op.static, op.public, op.event)])
        self.assertEqual(len(properties), len(list(self.mm.all_properties())))

    def test_the_enumerations_own_the_consecutive_rows_of_their_literals(self):
        tables = self.tables()
        literals = [handle for handle, _ in tables["kLiterals"]]
        self.assertEqual([handle for handle, _ in tables["kEnums"]], [f"enum_{e.name}" for e in self.mm.enums_in_order()])
        for (_, row), e in zip(tables["kEnums"], self.mm.enums_in_order()):
            first, count = int(row["firstLiteral"]), int(row["literalCount"])
            self.assertEqual(literals[first:first + count], [f"literal_{e.name}_{lit.name}" for lit in e.literals])

    def test_release_runs_last_member_first(self):
        body = self.read(names.MEMBERS)
        listed = re.findall(r"^        &(\w+),?$", body, re.M)
        expected = [names.member_name(member) for member in m.members(self.mm)]
        self.assertEqual(listed, expected)
        self.assertIn("for (std::size_t position = MEMBER_COUNT; position-- > 0;) {\n        m_members[position]->reset();",
                      body)

    def type_ref(self, text):
        ref = fields(text.strip("{}"))
        positions = {v: k for k, v in self.member_positions().items()}
        source = ref["source"].removeprefix("TypeSource::")
        return (source, positions[int(ref["member"])]) if source == "Member" else (source, ref["name"])

    def test_weave_types_properties_by_the_four_rules_and_keys_keyed_containments(self):
        rows = dict(self.tables()["kProperties"])
        positions = {v: k for k, v in self.member_positions().items()}
        key = {h: (None if r["key"] == "kNone" else positions[int(r["key"])]) for h, r in rows.items()}
        self.assertEqual(self.type_ref(rows["prop_Base_a"]["type"]), ("Registry", 'u"Integer"'))
        self.assertEqual((key["prop_Base_a"], rows["prop_Base_a"]["isQualificationUnique"]), (None, "true"))
        self.assertEqual(self.type_ref(rows["prop_Holder_entries"]["type"]), ("Member", "class_Entry"))
        self.assertEqual(key["prop_Holder_entries"], "prop_Entry_key")
        self.assertEqual(self.type_ref(rows["prop_Holder_color"]["type"]), ("Member", "enum_Color"))
        self.assertEqual(self.type_ref(rows["prop_External_x"]["type"]), ("Member", "primitive_KyArray"))
        types = dict(self.tables()["kTypes"])
        pair = types["type_Pair"]
        self.assertEqual([h for h, _ in self.tables()["kProperties"]][int(pair["firstProperty"])], "field_Pair_first")
        self.assertEqual(len(rows), len(list(self.mm.all_properties())))

    def test_weave_registers_factories_names_and_serializers(self):
        tables = self.tables()
        types, enums = dict(tables["kTypes"]), dict(tables["kEnums"])
        self.assertEqual(self.type_ref(types["class_External"]["supertype"]), ("RegistryClass", 'u"ext.Base"'))
        self.assertEqual(self.type_ref(types["class_Base"]["supertype"]), ("ModelElement", "nullptr"))
        self.assertEqual(types["type_Pair"]["collectionFactory"], f"&{S}::createPrimitiveCollection<Tiny::Pair>")
        self.assertEqual(types["type_Pair"]["builderFactory"], "nullptr")
        self.assertEqual(types["type_Pair"]["datatypeSerializer"], f"&{S}::createDatatypeSerializer<Tiny::PairDatatypeSerializer>")
        self.assertEqual(types["type_Pair"]["nativeName"], '"Pair"')
        self.assertEqual((enums["enum_Color"]["collectionFactory"], enums["enum_Color"]["serializers"], enums["enum_Color"]["nativeName"]),
                         (f"&{S}::createPrimitiveCollection<Tiny::Color>",
                          f"&{S}::weaving::registerEnumerationSerializers<Tiny::Color>", '"Color"'))
        args = dict(tables["kArguments"])
        table = args["arg_Holder_make_table"]
        self.assertEqual((self.type_ref(table["type"]), table["lower"], table["upper"]), (("Registry", 'u"ext.Table"'), "1", "1"))

    def test_weave_registers_every_class_with_its_collection_factory_and_a_builder_when_concrete(self):
        types = dict(self.tables()["kTypes"])
        self.assertTrue(any(c.abstract for c in self.mm.classes) and any(not c.abstract for c in self.mm.classes))
        for c in self.mm.classes:
            builder = "nullptr" if c.abstract else f"&{S}::createBuilder<Tiny::{c.name}>"
            with self.subTest(c.name):
                row = types[f"class_{c.name}"]
                self.assertEqual((row["collectionFactory"], row["builderFactory"], row["datatypeSerializer"]),
                                 (f"&{S}::createElementCollection<Tiny::{c.name}>", builder, "nullptr"))

    def instantiated(self, name):
        """The headers a type's factories source includes and the templates it instantiates, with their types."""
        source = self.read(names.factories_path(name))
        included = re.findall(r'^#include "([^"]+)"$', source, re.M)
        made = re.findall(rf"^template .*? {S}::([\w:]+)<Tiny::(\w+)>\($", source, re.M)
        return included, made

    def test_the_tables_see_declarations_and_each_type_instantiates_what_it_points_at_alone(self):
        tables = self.read(names.TABLES)
        self.assertNotIn('#include "model/', tables)
        self.assertNotIn("_factory.hpp", tables)
        self.assertNotIn("_serializer.hpp", tables)
        self.assertEqual(re.findall(r"^class (\w+);$", tables, re.M),
                         [c.name for c in self.mm.classes]
                         + [n for vt in self.mm.value_types for n in (vt.name, f"{vt.name}DatatypeSerializer")])
        # An element class's factories end its own source (the element classes' emitter).
        outputs = set(meta_package._outputs(self.mm))
        for c in self.mm.classes:
            with self.subTest(c.name):
                self.assertNotIn(names.factories_path(c.name), outputs)
        for vt in self.mm.value_types:
            with self.subTest(vt.name):
                self.assertEqual(self.instantiated(vt.name)[1], [("createPrimitiveCollection", vt.name),
                                                                 ("createDatatypeSerializer", f"{vt.name}DatatypeSerializer")])
        for e in self.mm.enums:
            with self.subTest(e.name):
                self.assertEqual(self.instantiated(e.name)[1],
                                 [("createPrimitiveCollection", e.name), ("weaving::registerEnumerationSerializers", e.name)])

    def test_the_handles_header_names_no_member(self):
        header = self.read(names.META_HANDLES_HEADER)
        self.assertNotIn(names.object_header(self.mm), header)
        self.assertIn("namespace Tiny::meta_handles {", header)
        for accessor in ("classAt", "valueTypeAt", "propertyOf", "enumAt", "primitiveAt"):
            self.assertIn(f" {accessor}(std::uint32_t", header)
            self.assertIn(f" {accessor}(std::uint32_t", self.read(names.MEMBERS))

    def test_texts_are_escaped_for_cpp(self):
        self.assertEqual(names.u16('a"b\\c\u00e9'), 'u"a\\"b\\\\c\\u00e9"')



class PackageWithoutValuesTest(unittest.TestCase):
    """The framework tests' own package has neither value types nor enumerations."""

    def test_it_installs_no_value_type_handles_and_takes_no_serializers(self):
        with tempfile.TemporaryDirectory() as tmp:
            mm = load_checked(Path(__file__).resolve().parents[3] / "tests" / "framework" / "description")
            self.assertFalse(mm.value_types or mm.enums)
            out = Path(tmp)
            meta_package.emit(mm, out)
            handles = (out / names.VALUE_TYPE_HANDLES).read_text()
            self.assertIn("void installMetaPackageHandles() {}", handles)
            self.assertNotIn("Handles", handles.replace("installMetaPackageHandles", ""))
            tables = read_tables((out / names.TABLES).read_text())
            self.assertEqual((tables["kEnums"], tables["kLiterals"]), ([], []))
            self.assertFalse(any(row["datatypeSerializer"] != "nullptr" for _, row in tables["kTypes"]))
            self.assertIn('#include "meta/meta_package_framework_fixtures.hpp"', (out / names.MEMBERS).read_text())

if __name__ == "__main__":
    unittest.main()
