"""Each element class gets its host class, listing its members in the host's order: the
constructor unless abstract, single-valued properties (a host array through the reflective
property), many-valued ones, derived ones, then one createInto per containment."""

import unittest

from metagen import names
from metagen.emitters import host_classes
from tests.tiny import EmitterCase


class HostClassesEmitterTest(EmitterCase):
    emitter_module = host_classes

    def members(self, name):
        return [(row["call"].split("<")[0], row["member"]) for row in host_classes.members(self.mm, self.mm.class_named(name))]

    def test_members_come_in_the_hosts_order(self):
        self.assertEqual(self.members("Holder"), [
            ("addConstructor", ""),
            ("addProperty", "child"), ("addProperty", "color"), ("addProperty", "pair"),
            ("addCollectionProperty", "entries"),
            ("addCreateInto", "createIntoEntries"), ("addCreateInto", "createIntoChild"),
        ])
        self.assertEqual(self.members("Derived"), [
            ("addConstructor", ""), ("addProperty", "c"), ("addCollectionProperty", "e"), ("addDerivedProperty", "d"),
        ])

    def test_the_key_a_map_files_its_entries_by_is_a_key_property(self):
        self.assertEqual(self.members("Entry"), [
            ("addConstructor", ""), ("addKeyProperty", "key"), ("addCollectionProperty", "many"),
        ])

    def test_an_abstract_class_has_no_constructor(self):
        self.assertEqual(self.members("Base"), [("addProperty", "a"), ("addProperty", "b")])

    def test_a_host_array_is_read_and_written_through_the_reflective_property(self):
        self.assertEqual(self.members("External"), [("addConstructor", ""), ("addPrimitiveProperty", "")])
        source = self.read(names.wrapper_source(self.mm.class_named("External")))
        self.assertIn("eh::addPrimitiveProperty(definer, MetaPackageTiny::getInstance()->prop_External_x);", source)
        self.assertIn('eh::setImportedSuperclass(definer, u"ext.Base");', source)

    def test_every_class_is_registered(self):
        table = self.read(names.HOST_REGISTRATIONS)
        for cls in self.mm.classes:
            self.assertIn(f'{{"{cls.name}", &ZodovIroInfoRepo::tvi::{cls.name}Wrapper::registerInPackage}}', table)


if __name__ == "__main__":
    unittest.main()
