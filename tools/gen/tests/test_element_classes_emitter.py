"""Each element class gets its header and source, with one descriptor row per own
property and the sizes, orders and key setters the description implies."""

import re
import unittest

from metagen import model as m
from metagen.emitters import element_classes
from tests.tiny import EmitterCase


class ElementClassesEmitterTest(EmitterCase):
    emitter_module = element_classes

    def source(self, name):
        return self.read(element_classes.source_path(self.mm.class_named(name)))

    def header(self, name):
        return self.read(element_classes.header_path(self.mm.class_named(name)))

    def test_every_class_has_a_header_and_a_source_in_its_domain(self):
        outputs = element_classes._outputs(self.mm)
        for cls in self.mm.classes:
            domain = element_classes.domain(cls)
            self.assertIn(f"model/{domain}/{cls.name}.hpp", outputs)
            self.assertIn(f"model/{domain}/{cls.name}.cpp", outputs)
            self.assertTrue((self.out / f"model/{domain}/{cls.name}.cpp").is_file())

    def test_one_row_per_own_property_with_its_index_and_derived_ones_unnumbered(self):
        for cls in self.mm.classes:
            rows = dict(re.findall(r"struct P_(\w+) \{.*?index = (\d+);", self.source(cls.name), re.S))
            expected = {p.name[0].upper() + p.name[1:]: str(p.index or 0) for p in cls.properties}
            self.assertEqual(rows, expected, cls.name)

    def test_sizes_are_the_flat_property_count_and_one_more(self):
        for cls in self.mm.classes:
            n = m.indexed_total(self.mm, cls)
            text = self.source(cls.name)
            self.assertIn(f"getMetaClass(), {n});", text)
            self.assertIn(f"getMetaClass(), {n + 1});", text)
            if not cls.abstract:
                self.assertIn(f"BITS = {n + 1};", self.header(cls.name))

    def test_a_derived_attribute_has_no_field_storage_or_builder_entry(self):
        text = self.header("Derived")
        self.assertIn("int getD() const;", text)
        self.assertNotIn("m_d{", text)

    def test_the_key_of_a_keyed_map_gets_a_key_setter_naming_its_owner(self):
        text = self.source("Entry")
        self.assertIn("struct O_Holder_entries", text)
        self.assertIn("cv::element::setKey<T_Entry::P_Key, T_Entry::O_Holder_entries>", text)

    def test_initial_values_come_from_the_description(self):
        self.assertIn("return static_cast<int>(-1);", self.source("Base"))
        self.assertIn("return true;", self.source("Derived"))


if __name__ == "__main__":
    unittest.main()
