"""The shape of the description: keys, value types, default notation."""

import re
import unittest

from metagen import model as m
from tests.tiny import TINY, edited, load_tiny, problems

C = "classes.toml"
P = "package.toml"

CASES = [
    ("misspelt key", [(C, "ord = true, index = 2", "ord = true, uniqe = true, index = 2")],
     ["classes.toml: class Entry, property many (#2): unknown key 'uniqe'"]),
    ("missing key", [(C, '{ name = "many", flags = 2, comp = false', '{ name = "many", comp = false')],
     ["classes.toml: class Entry, property many (#2): missing key 'flags'"]),
    ("flag given as a number", [(C, 'name = "Entry"\nposition = 3\nbase = "qf::zero::ModelElement"\nabstract = false',
                                 'name = "Entry"\nposition = 3\nbase = "qf::zero::ModelElement"\nabstract = 0')],
     ["classes.toml: class Entry: 'abstract' must be true or false, not 0"]),
    ("index given as text", [(C, "index = 2, type = \"Integer\"", "index = \"2\", type = \"Integer\"")],
     ["classes.toml: class Entry, property many (#2): 'index' must be an integer"]),
    ("default text without quotes", [(C, "default = '\"true\"'", 'default = "true"')],
     ["classes.toml: class Derived, property c (#1): default 'true' is neither \"none\" nor a quoted text"]),
    ("unknown table", [(C, "[[class]]\nname = \"Base\"", "[[klass]]\nname = \"Base\"")],
     ["classes.toml: unknown table 'klass'"]),
    ("package table twice", [(C, "[[class]]\nname = \"Base\"",
                              "[package]\nname = \"X\"\nmeta_package = \"M\"\nhost_package = \"h\"\n"
                              "root_package_uuid = \"x\"\nuuid_namespace = \"x\"\nprimitive_members = []\n\n"
                              "[[class]]\nname = \"Base\"")],
     ["[package] must appear in exactly one file, found in 2: classes.toml, package.toml"]),
    ("invalid TOML", [(C, "[[class]]\nname = \"Base\"", "[[class]]\nname = Base")],
     ["classes.toml: not valid TOML"]),
    ("import of an unknown kind", [(P, 'kind = "native"', 'kind = "pointer"')],
     ["package.toml: import ext.Table: kind must be class, enum or native"]),
    ("query property without its handle",
     [(P, "query_properties = []", 'query_properties = [{ name = "peer", element = "ext::Peer" }]')],
     ["package.toml: import ext.Base, query property peer (#1): missing key 'handle'"]),
]


class LoaderTest(unittest.TestCase):
    def test_malformed_descriptions_are_refused_with_the_place(self):
        for case, edits, fragments in CASES:
            with self.subTest(case):
                messages = problems(edited(*edits))
                self.assertTrue(any(all(f in msg for f in fragments) for msg in messages),
                                f"no message holds {fragments}; got {messages}")

    def test_default_notation_distinguishes_absent_empty_optional_and_texts(self):
        mm = load_tiny()
        defaults = {p.name: p.default for p in mm.all_properties()}
        self.assertIsNone(defaults["e"])                      # setDefaultValue not called
        self.assertEqual(defaults["b"], m.DefaultValue(None))  # the empty optional
        self.assertEqual(defaults["a"], m.DefaultValue("-1"))
        self.assertEqual(defaults["color"], m.DefaultValue("Red"))

    def test_empty_text_is_a_default_of_its_own(self):
        mm = load_tiny(edited((C, "default = '\"-1\"'", "default = '\"\"'")))
        self.assertEqual(next(mm.all_properties()).default, m.DefaultValue(""))

    def test_absent_setters_are_not_called(self):
        entry = load_tiny().class_named("Entry")
        many = entry.properties[1]
        self.assertEqual((many.ordered, many.unique, many.default), (True, None, None))


    def test_keys_that_follow_from_others_may_be_left_out(self):
        # comp follows from the type, ord and uniq from the flags, the index from the
        # place in the table: a description without them reads as the one with them.
        stripped = {name: re.sub(r", (comp = (true|false)|ord = true|uniq = true|index = \d+)", "", text)
                    for name, text in TINY.items()}
        self.assertNotEqual(stripped, TINY)
        self.assertEqual(problems(stripped), [])
        rows = lambda mm: [(p.owner, p.name, p.comp, p.ordered, p.unique, p.index) for p in mm.all_properties()]
        self.assertEqual(rows(load_tiny(stripped)), rows(load_tiny()))

    def test_derived_index_continues_after_inherited_and_skips_derived_properties(self):
        mm = load_tiny({name: re.sub(r", index = \d+", "", text) for name, text in TINY.items()})
        indices = {(p.owner, p.name): p.index for p in mm.all_properties()}
        self.assertEqual(indices[("Derived", "c")], 3)
        self.assertIsNone(indices[("Derived", "d")])
        self.assertEqual(indices[("Derived", "e")], 4)
        self.assertEqual(indices[("External", "x")], 3)  # after the imported base's two


if __name__ == "__main__":
    unittest.main()
