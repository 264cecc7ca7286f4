"""Each element class gets its host class as a constant array of rows in the host's order:
the constructor unless abstract, single-valued properties (a host array through the
reflective property), many-valued ones, derived ones, then one createInto per containment.
The rows name properties by position and C++ types only where a child of another package
has no builder."""

import unittest

from metagen import names
from metagen.emitters import host_classes
from tests.tiny import EmitterCase


class HostClassesEmitterTest(EmitterCase):
    emitter_module = host_classes

    def members(self, name):
        return [(row["kind"], row["member"]) for row in host_classes.members(self.mm, self.mm.class_named(name))]

    def row(self, cls, member):
        return next(r for r in host_classes.members(self.mm, self.mm.class_named(cls)) if r["member"] == member)

    def test_members_come_in_the_hosts_order(self):
        self.assertEqual(self.members("Holder"), [
            ("Constructor", "Holder"),
            ("Value", "child"), ("Value", "color"), ("Value", "pair"),
            ("Collection", "entries"),
            ("CreateInto", "createIntoEntries"), ("CreateInto", "createIntoChild"),
        ])
        self.assertEqual(self.members("Derived"), [
            ("Constructor", "Derived"), ("Value", "c"), ("Collection", "e"), ("Value", "d"),
        ])
        self.assertEqual(self.row("Derived", "d")["flags"], ("eh::kDerived",))

    def test_a_row_names_its_property_by_its_position_among_the_classs_own(self):
        holder = self.mm.class_named("Holder")
        for row in host_classes.members(self.mm, holder):
            if row["kind"] in ("Value", "Collection"):
                self.assertEqual(holder.properties[row["position"]].name, row["member"])
            if row["kind"] == "CreateInto":
                self.assertEqual("createInto" + names.cap(holder.properties[row["position"]].name), row["member"])

    def test_the_key_a_map_files_its_entries_by_is_flagged(self):
        self.assertEqual(self.members("Entry"), [("Constructor", "Entry"), ("Value", "key"), ("Collection", "many")])
        self.assertEqual(self.row("Entry", "key")["flags"], ("eh::kMapKey",))

    def test_an_abstract_class_has_no_constructor(self):
        self.assertEqual(self.members("Base"), [("Value", "a"), ("Value", "b")])

    def test_a_host_array_is_read_and_written_through_the_reflective_property(self):
        self.assertEqual(self.members("External"), [("Constructor", "External"), ("HostArray", "x")])
        source = self.read(names.wrapper_source(self.mm.class_named("External")))
        self.assertIn('{"x", eh::HostKind::HostArray, 0, 0, nullptr},', source)
        self.assertIn('u"ext.Base", &metaClass, kRows', source)

    def test_a_host_source_includes_no_meta_package_and_no_element_class(self):
        for cls in self.mm.classes:
            source = self.read(names.wrapper_source(cls))
            self.assertNotIn("meta_package", source)
            self.assertNotIn('#include "model/', source)
            self.assertNotIn("MetaPackage", source)
            self.assertNotIn("meta_handles", source)

    def test_every_class_is_registered(self):
        table = self.read(names.HOST_REGISTRATIONS)
        for cls in self.mm.classes:
            self.assertIn(f'{{"{cls.name}", &ZodovIroInfoRepo::tvi::{cls.name}Wrapper::registerInPackage}}', table)


if __name__ == "__main__":
    unittest.main()
