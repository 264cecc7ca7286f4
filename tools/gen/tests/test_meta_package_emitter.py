"""The meta package emitter: one member per element in creation order, and one
creation call per element with exactly the setters its row asks for."""

import re
import unittest

from metagen import model as m
from metagen.emitters import meta_package
from tests.tiny import EmitterCase


class MetaPackageEmitterTest(EmitterCase):
    emitter_module = meta_package

    def test_members_are_declared_in_creation_order(self):
        header = self.read(meta_package.HEADER)
        declared = re.findall(r"^    qf::zero::meta::\w+ (\w+);$", header, re.M)
        expected = [meta_package.member_name(member) for member in m.members(self.mm)]
        self.assertEqual(declared, expected)
        self.assertIn(f"MEMBER_COUNT = {len(expected)}", header)

    def test_every_element_is_created_once_with_its_setters(self):
        body = self.read(meta_package.INSTANTIATE)
        props = list(self.mm.all_properties())
        self.assertEqual(body.count("= createProperty("), len(props))
        self.assertEqual(body.count("setPropertyIndex("), sum(p.index is not None for p in props))
        self.assertEqual(body.count("->setIsOrdered(true)"), sum(bool(p.ordered) for p in props))
        self.assertEqual(body.count("->setDefaultValue("), sum(p.default is not None for p in props))
        self.assertEqual(body.count("= createClass("), len(self.mm.classes))
        self.assertEqual(body.count("= createEnumLiteral("), sum(len(e.literals) for e in self.mm.enums))
        self.assertEqual(body.count("reportException(qf0::messages::NoSuchType("), len(self.mm.package.primitive_members))

    def test_release_runs_last_member_first(self):
        body = self.read(meta_package.MEMBERS)
        released = re.findall(r"^    (\w+)\.reset\(\);$", body, re.M)
        expected = [meta_package.member_name(member) for member in m.members(self.mm)]
        self.assertEqual(released, list(reversed(expected)))

    def test_texts_are_escaped_for_cpp(self):
        self.assertEqual(meta_package.u16('a"b\\c\u00e9'), 'u"a\\"b\\\\c\\u00e9"')


if __name__ == "__main__":
    unittest.main()
