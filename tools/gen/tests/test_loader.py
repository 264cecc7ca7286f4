"""The shape of the description: keys, value types, default notation."""

import unittest

from metagen import model as m
from tests.tiny import edited, load_tiny, problems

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


if __name__ == "__main__":
    unittest.main()
