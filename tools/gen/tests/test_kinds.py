"""Which kind class answers for each property, and that every kind of the description has
exactly one."""

import unittest

from metagen import kinds
from metagen import model as m
from tests.tiny import load_tiny

# Every kind model.property_kind gives a class property.
CLASS_PROPERTY_KINDS = ("attribute", "optional_attribute", "derived_attribute", "child", "child_sequence", "child_set",
                        "child_map", "child_multimap", "value_sequence", "value_set")


class KindsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mm = load_tiny()

    def test_each_kind_of_the_description_has_one_class(self):
        for name in CLASS_PROPERTY_KINDS:
            with self.subTest(name):
                self.assertEqual(sum(name in kind.names for kind in kinds.ALL), 1)
        self.assertEqual(len({kind.template for kind in kinds.ALL}), len(kinds.ALL))

    def test_the_tiny_properties_get_their_kinds(self):
        got = {(c.name, pv.p.name): type(pv.kind).__name__ for c in self.mm.classes for pv in kinds.own(self.mm, c)}
        self.assertEqual(got, {
            ("Base", "a"): "Attribute", ("Base", "b"): "OptionalAttribute", ("Derived", "c"): "Attribute",
            ("Derived", "d"): "DerivedAttribute", ("Derived", "e"): "ValueList", ("Entry", "key"): "Attribute",
            ("Entry", "many"): "ValueList", ("Holder", "entries"): "ChildList", ("Holder", "child"): "Child",
            ("Holder", "color"): "Attribute", ("Holder", "pair"): "Attribute", ("External", "x"): "HostArray",
        })

    def test_a_value_type_field_has_no_kind(self):
        field = self.mm.value_type_named("Pair").fields[0]
        with self.assertRaisesRegex(ValueError, "value type Pair, field first"):
            kinds.kind_of(self.mm, field)

    def test_collections_follow_the_value_flags(self):
        holder, derived, entry = (self.mm.class_named(n) for n in ("Holder", "Derived", "Entry"))
        self.assertEqual(kinds.own(self.mm, holder)[0].collection, "qf::zero::ElementMap<std::string, Tiny::Entry>")
        self.assertEqual(kinds.own(self.mm, derived)[2].collection, "qf::zero::PrimitiveSet<std::string>")
        self.assertEqual(kinds.own(self.mm, entry)[1].collection, "qf::zero::PrimitiveSequence<int>")
        self.assertIsNone(kinds.own(self.mm, holder)[1].collection)
        self.assertTrue(all(m.property_kind(p) != "invalid" for p in self.mm.all_properties()))


if __name__ == "__main__":
    unittest.main()
