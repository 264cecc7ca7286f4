"""What the model derives from a description: indices, kinds, members, uuids."""

import unittest
import uuid

from metagen import model as m
from tests.tiny import load_tiny


class ModelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mm = load_tiny()

    def test_index_counts_follow_the_base_chain(self):
        mm = self.mm
        cases = [("Base", 0, 2), ("Derived", 2, 4), ("Entry", 0, 2), ("External", 2, 3)]
        for name, inherited, total in cases:
            with self.subTest(name):
                c = mm.class_named(name)
                self.assertEqual(m.inherited_index_count(mm, c), inherited)
                self.assertEqual(m.indexed_total(mm, c), total)

    def test_flat_properties_put_the_base_first(self):
        derived = self.mm.class_named("Derived")
        self.assertEqual([p.name for p in m.flat_properties(self.mm, derived)], ["a", "b", "c", "d", "e"])

    def test_kinds(self):
        kinds = {p.name: m.property_kind(p) for p in self.mm.all_properties()}
        self.assertEqual(kinds["a"], "attribute")
        self.assertEqual(kinds["b"], "optional_attribute")
        self.assertEqual(kinds["d"], "derived_attribute")
        self.assertEqual(kinds["e"], "value_set")
        self.assertEqual(kinds["many"], "value_sequence")
        self.assertEqual(kinds["entries"], "child_map")
        self.assertEqual(kinds["child"], "child")
        self.assertEqual(kinds["first"], "field")

    def test_types_resolve_by_kind(self):
        mm = self.mm
        self.assertEqual(m.resolve_type(mm, "Integer").kind, "primitive")
        self.assertEqual(m.resolve_type(mm, "Entry").kind, "class")
        self.assertEqual(m.resolve_type(mm, "Pair").kind, "value_type")
        self.assertEqual(m.resolve_type(mm, "Color").kind, "enum")
        self.assertEqual(m.resolve_type(mm, "ext.Base"), m.TypeRef("imported_class", "ext.Base", "ext::Base"))
        self.assertEqual(m.resolve_type(mm, "ext.Table").kind, "native")
        self.assertIsNone(m.resolve_type(mm, "Nothing"))

    def test_members_follow_creation_order(self):
        labels = [x.label for x in m.members(self.mm)]
        self.assertEqual(labels[:3], ["package <root>", "package Tiny", "class Base"])
        # operations and their arguments follow the class's properties
        at = labels.index("class Holder")
        self.assertEqual(labels[at + 1:at + 8],
                         ["property Holder.entries", "property Holder.child", "property Holder.color",
                          "property Holder.pair", "operation Holder.make", "argument Holder.make.table",
                          "value_type Pair"])
        self.assertEqual(labels[-4:], ["primitive KyArray", "enum Color", "literal Color.Red", "literal Color.Green"])

    def test_uuids_are_given_or_derived_from_the_qualified_name(self):
        by_label = {x.label: x.uuid for x in m.members(self.mm)}
        self.assertEqual(by_label["class Base"], "61af0a33-c9e1-3b4e-ac12-63f0859247e3")
        namespace = uuid.UUID(self.mm.package.uuid_namespace)
        self.assertEqual(by_label["property Derived.c"], str(uuid.uuid3(namespace, "Tiny.Derived.c")))
        self.assertEqual(by_label["argument Holder.make.table"], str(uuid.uuid3(namespace, "Tiny.Holder.make.table")))
        self.assertEqual(uuid.UUID(by_label["literal Color.Red"]).version, 3)


if __name__ == "__main__":
    unittest.main()
