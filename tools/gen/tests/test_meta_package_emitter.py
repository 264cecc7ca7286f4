"""The meta package emitter: one member per element in creation order, and one
creation call per element with exactly the setters its row asks for."""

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


class MetaPackageEmitterTest(EmitterCase):
    emitter_module = meta_package

    def test_members_are_declared_in_creation_order(self):
        header = self.read(names.object_header(self.mm))
        declared = re.findall(r"^    qf::zero::meta::\w+ (\w+);$", header, re.M)
        expected = [names.member_name(member) for member in m.members(self.mm)]
        self.assertEqual(declared, expected)
        self.assertIn(f"MEMBER_COUNT = {len(expected)}", header)

    def calls_by_member(self):
        """The instantiation read back: per member, its creation and the setters called on it."""
        created, calls = {}, {}
        for line in self.read(names.INSTANTIATE).splitlines():
            if made := re.fullmatch(r" +(\w+) = (create\w+)\((.*)\);", line):
                self.assertNotIn(made[1], created, f"{made[1]} is created twice")
                created[made[1]] = (made[2], made[3])
            elif call := re.fullmatch(r" +(\w+)\.impl\(\)->(\w+)\((.*)\);", line):
                calls.setdefault(call[1], []).append((call[2], call[3]))
            elif index := re.fullmatch(r" +setPropertyIndex\((\w+), (\d+)\);", line):
                calls.setdefault(index[1], []).append(("setPropertyIndex", index[2]))
        return created, calls

    def test_every_property_is_created_once_with_the_setters_its_row_asks_for(self):
        created, calls = self.calls_by_member()
        for p in self.mm.all_properties():
            member = f"{'field' if p.is_field else 'prop'}_{p.owner}_{p.name}"
            with self.subTest(member):
                kind, args = created[member]
                self.assertEqual(kind, "createProperty")
                self.assertTrue(args.startswith(f'u"{p.name}", static_cast<qf::zero::ValueFlags>({p.flags}), '
                                                f'{"true" if p.comp else "false"}, '))
                want = []
                if p.derived:
                    want.append(("setIsDerived", "true"))
                if p.ordered:
                    want.append(("setIsOrdered", "true"))
                if p.unique:
                    want.append(("setIsUnique", "true"))
                if p.default is not None:
                    want.append(("setDefaultValue", "boost::none" if p.default.text is None
                                 else f'std::u16string(u"{p.default.text}")'))
                if p.index is not None:
                    want.append(("setPropertyIndex", str(p.index)))
                self.assertEqual(calls.get(member, []), want)

    def test_classes_enumerations_and_literals_are_created_with_their_rows(self):
        created, _ = self.calls_by_member()
        for c in self.mm.classes:
            kind, args = created[f"class_{c.name}"]
            self.assertEqual((kind, args.split(", ")[:3]),
                             ("createClass", [f'u"{c.name}"', f'"{c.host}"', "true" if c.abstract else "false"]))
        for e in self.mm.enums:
            self.assertEqual(created[f"enum_{e.name}"][0], "createEnum")
            for lit in e.literals:
                kind, args = created[f"literal_{e.name}_{lit.name}"]
                self.assertEqual((kind, args.split(", ")[:2]), ("createEnumLiteral", [f'u"{lit.name}"', str(lit.value)]))
        primitives = re.findall(r"(\w+) = registry->getPrimitiveType\(u\"(\w+)\"\);", self.read(names.INSTANTIATE))
        self.assertEqual(primitives, [(f"primitive_{n}", n) for n in self.mm.package.primitive_members])

    def test_each_type_is_created_in_a_function_of_its_own(self):
        body = self.read(names.INSTANTIATE)
        blocks = re.findall(r"^    // (\w+)\n    \[&\] \{\n(.*?)^    \}\(\);$", body, re.M | re.S)
        self.assertEqual([name for name, _ in blocks], [t.name for t in self.mm.types_in_order()])
        for name, rows in blocks:
            with self.subTest(name):
                self.assertRegex(rows, rf"^        \w+ = create(Class|DataType)\(u\"{name}\"")

    def test_release_runs_last_member_first(self):
        body = self.read(names.MEMBERS)
        released = re.findall(r"^    (\w+)\.reset\(\);$", body, re.M)
        expected = [names.member_name(member) for member in m.members(self.mm)]
        self.assertEqual(released, list(reversed(expected)))

    def weave_blocks(self):
        """The weaving read back: per type, the statements of its block in order."""
        blocks, current = {}, None
        for line in self.read(names.WEAVE).splitlines():
            if head := re.fullmatch(r"    // (\w+)", line):
                current = blocks.setdefault(head[1], [])
            elif current is not None and line.startswith("    ") and line.strip():
                current.append(line.strip())
        return blocks

    def test_weave_visits_each_type_once_in_creation_order_with_its_steps_in_order(self):
        blocks = self.weave_blocks()
        order = [t.name for t in self.mm.types_in_order()] + [e.name for e in self.mm.enums_in_order()]
        self.assertEqual(list(blocks), order)
        for t in self.mm.types_in_order():
            member = names.member_name(next(x for x in m.members(self.mm) if x.path == t.name))
            with self.subTest(t.name):
                steps = [re.match(r"(?:\w+\.impl\(\)->|\w+->)?(\w+)\(", s)[1] for s in blocks[t.name]]
                want = ["setOwningPackage"]
                if isinstance(t, m.ClassDef):
                    want.append("setSuperclass")
                want += ["wireProperty"] * len(t.properties)
                if isinstance(t, m.ClassDef):
                    for op in t.operations:
                        want += ["setOwningType", *["wireArgument"] * len(op.arguments), "wireResult"]
                want += ["registerType", "registerNames"]
                if not isinstance(t, m.ClassDef):
                    want.append("registerDatatypeSerializer")
                self.assertEqual(steps, want)
                self.assertTrue(blocks[t.name][0].startswith(f"{member}.impl()->setOwningPackage("))

    def test_weave_types_properties_by_the_four_rules_and_keys_keyed_containments(self):
        wired = {}
        for statements in self.weave_blocks().values():
            for s in statements:
                if call := re.fullmatch(r"wireProperty\((\w+), (\w+), (.+), (nullptr|&\w+), (true|false)\);", s):
                    wired[call[1]] = call.groups()[1:]
        self.assertEqual(wired["prop_Base_a"], ("class_Base", 'requiredType(*registry, u"Integer")', "nullptr", "true"))
        self.assertEqual(wired["prop_Holder_entries"], ("class_Holder", "class_Entry", "&prop_Entry_key", "true"))
        self.assertEqual(wired["prop_Holder_color"][1], "enum_Color")
        self.assertEqual(wired["prop_External_x"][1], "primitive_KyArray")
        self.assertEqual(wired["field_Pair_first"][0], "type_Pair")
        self.assertEqual(len(wired), len(list(self.mm.all_properties())))

    def test_weave_registers_factories_names_and_serializers(self):
        blocks = self.weave_blocks()
        self.assertIn('class_External.impl()->setSuperclass(requiredClass(*registry, u"ext.Base"));', blocks["External"])
        self.assertIn(f"registry->registerType(type_Pair, &{S}::createPrimitiveCollection<Tiny::Pair>, nullptr);",
                      blocks["Pair"])
        self.assertIn("serializers->registerDatatypeSerializer(type_Pair, std::make_unique<Tiny::PairDatatypeSerializer>());",
                      blocks["Pair"])
        self.assertEqual(blocks["Color"][-3:], [
            f"registry->registerType(enum_Color, &{S}::createPrimitiveCollection<Tiny::Color>, nullptr);",
            'registerNames(*registry, enum_Color, "Color");',
            "registerEnumerationSerializers<Tiny::Color>(*serializers, enum_Color);"])
        self.assertIn('wireArgument(arg_Holder_make_table, requiredType(*registry, u"ext.Table"), op_Holder_make, 1, 1);',
                      blocks["Holder"])

    def test_weave_registers_every_class_with_its_collection_factory_and_a_builder_when_concrete(self):
        blocks = self.weave_blocks()
        self.assertTrue(any(c.abstract for c in self.mm.classes) and any(not c.abstract for c in self.mm.classes))
        for c in self.mm.classes:
            builder = "nullptr" if c.abstract else f"&{S}::createBuilder<Tiny::{c.name}>"
            with self.subTest(c.name):
                self.assertIn(f"registry->registerType(class_{c.name}, &{S}::createElementCollection<Tiny::{c.name}>, "
                              f"{builder});", blocks[c.name])

    def instantiated(self, name):
        """The headers a type's factories source includes and the templates it instantiates on the type."""
        source = self.read(names.factories_path(name))
        included = re.findall(r'^#include "([^"]+)"$', source, re.M)
        made = re.findall(rf"^template .*? {S}::([\w:]+)<Tiny::(\w+)>\($", source, re.M)
        self.assertEqual({type_name for _, type_name in made}, {name})
        return included, [template for template, _ in made]

    def test_the_weave_sees_declarations_and_each_type_instantiates_what_it_registers_alone(self):
        weave = self.read(names.WEAVE)
        self.assertNotIn('#include "model/', weave)
        self.assertNotIn("_factory.hpp", weave)
        self.assertEqual(re.findall(r"^class (\w+);$", weave, re.M), [c.name for c in self.mm.classes])
        for c in self.mm.classes:
            with self.subTest(c.name):
                included, made = self.instantiated(c.name)
                self.assertEqual([h for h in included if h.startswith("model/")], [f"model/{Path(c.source).stem}/{c.name}.hpp"])
                self.assertEqual(made, ["createElementCollection"] + ([] if c.abstract else ["createBuilder"]))
        for vt in self.mm.value_types:
            with self.subTest(vt.name):
                self.assertEqual(self.instantiated(vt.name)[1], ["createPrimitiveCollection"])
        for e in self.mm.enums:
            with self.subTest(e.name):
                self.assertEqual(self.instantiated(e.name)[1],
                                 ["createPrimitiveCollection", "weaving::registerEnumerationSerializers"])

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
            weave = (out / names.WEAVE).read_text()
            self.assertIn("qf::zero::meta::PropertySerializerRegistry* )", weave)
            self.assertIn('#include "meta/meta_package_framework_fixtures.hpp"', weave)

if __name__ == "__main__":
    unittest.main()
