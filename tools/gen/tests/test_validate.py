"""Each validation rule, shown by a tiny description broken in one place."""

import unittest

from tests.tiny import TINY, edited, problems

C = "classes.toml"
P = "package.toml"
V = "values.toml"

# (case, edits, fragments that one message must hold)
CASES = [
    # figures
    ("count differs", [(P, "classes = 5", "classes = 6")],
     ["expect.classes: the description gives 5, expected 6"]),
    ("unknown figure", [(P, "classes = 5", "classes = 5\nclases = 5")],
     ["expect.clases: no such figure"]),
    ("figure in an open group", [(P, "properties = 14", "properties = 14\n[expect.flags]\n\"2.attribute\" = 2")],
     ['expect.flags."2.attribute": the description gives 1, expected 2']),
    ("member at a position", [(P, 'member = "operation Holder.make"', 'member = "operation Holder.build"')],
     ["expect.member 17: the description gives 'operation Holder.make', expected 'operation Holder.build'"]),
    # indices
    ("index gap", [(C, "index = 4, type = \"StdString\"", "index = 5, type = \"StdString\"")],
     ["class Derived, property e: index 5, expected 4", "inherited from Base"]),
    ("index restarts instead of continuing the base", [(C, "index = 3, type = \"Boolean\"", "index = 1, type = \"Boolean\"")],
     ["class Derived, property c: index 1, expected 3", "after the 2 indexed properties inherited from Base"]),
    ("index ignores the imported base", [(C, "index = 3, type = \"KyArray\"", "index = 1, type = \"KyArray\"")],
     ["class External, property x: index 1, expected 3", "inherited from ext.Base"]),
    ("index of a class without base", [(C, "index = 2, type = \"Integer\"", "index = 3, type = \"Integer\"")],
     ["class Entry, property many: index 3, expected 2", "indices start at 1"]),
    ("derived property with an index",
     [(C, "derived = true, type = \"Integer\"", "derived = true, index = 4, type = \"Integer\""),
      (C, "index = 4, type = \"StdString\"", "index = 5, type = \"StdString\"")],
     ["class Derived, property d: a derived property has no index"]),
    ("stated index after a left-out one", [(C, "index = 3, type = \"Boolean\"", "type = \"Boolean\""),
                                           (C, "index = 4, type = \"StdString\"", "index = 3, type = \"StdString\"")],
     ["class Derived, property e: index 3, expected 4"]),
    ("stated comp against the type", [(V, "comp = false, ord = true, uniq = true, default = '\"0\"'", "comp = true, ord = true, uniq = true, default = '\"0\"'")],
     ["value type Pair, field first: a value-type field is a single value"]),
    # keys
    ("key names no property of the child", [(C, 'key = "key"', 'key = "nokey"')],
     ["class Holder, property entries: key 'nokey' is no property of Entry"]),
    ("key names a many-valued property", [(C, 'key = "key", key_type = "StdString"', 'key = "many", key_type = "Integer"')],
     ["class Holder, property entries: key Entry.many must be a stored single-valued attribute"]),
    ("key of another type", [(C, 'key_type = "StdString"', 'key_type = "String"')],
     ["class Holder, property entries: key_type String, but key Entry.key is of type StdString"]),
    ("keyed containment without key", [(C, ', key = "key", key_type = "StdString"', "")],
     ["class Holder, property entries: a keyed containment names its key and key_type"]),
    ("key on a property that is not keyed",
     [(C, 'index = 2, type = "Entry" }', 'index = 2, type = "Entry", key = "key", key_type = "StdString" }')],
     ["class Holder, property child: key and key_type belong only to keyed containments"]),
    # names
    ("names of one class differing by case", [(C, '{ name = "b", flags = 0', '{ name = "A", flags = 0')],
     ["class Base: property a and property A differ only by case"]),
    ("name repeating an inherited one", [(C, '{ name = "c", flags = 1', '{ name = "B", flags = 1')],
     ["class Derived, property B: clashes with property b inherited from Base"]),
    ("type names differing by case", [(V, 'name = "Color"', 'name = "entry"'),
                                      (V, 'host = "tiny.host.Color"', 'host = "tiny.host.entry"'),
                                      (C, 'type = "Color"', 'type = "entry"')],
     ["values.toml: enum entry: the name differs only by case from that of classes.toml: class Entry"]),
    ("property given twice", [(C, '{ name = "many", flags = 2', '{ name = "key", flags = 2')],
     ["class Entry: property key is given twice"]),
    # bases
    ("base that does not exist", [(C, 'base = "Base"', 'base = "Nope"')],
     ["class Derived: base 'Nope' is neither a class of the package"]),
    ("base that is a value type", [(C, 'base = "Base"', 'base = "Pair"')],
     ["class Derived: base 'Pair' is no class"]),
    ("inheritance cycle", [(C, 'name = "Base"\nposition = 1\nbase = "qf::zero::ModelElement"',
                            'name = "Base"\nposition = 1\nbase = "Derived"')],
     ["class Base: inheritance cycle Base -> Derived -> Base"]),
    ("imported base without its property count", [(P, "indexed_properties = 2\n", "")],
     ["class External: imported base 'ext.Base' states no indexed_properties"]),
    ("imported base without its query properties", [(P, "query_properties = []\n", "")],
     ["class External: imported base 'ext.Base' states no query_properties"]),
    ("import of a meta package the package does not import",
     [(P, "query_properties = []\n", 'meta_package = "ext::MetaPackageOther"\nquery_properties = []\n')],
     ["package.toml: import ext.Base: meta_package 'ext::MetaPackageOther' is no [[imported_package]]"]),
    ("query properties without their meta package",
     [(P, "query_properties = []\n", 'query_properties = [{ name = "p", element = "ext::P", handle = "base_p" }]\n')],
     ["package.toml: import ext.Base: query_properties need the meta_package that holds their handles"]),
    # positions
    ("two types at one position", [(C, "position = 2", "position = 1")],
     ["classes and value types: position 1 is held by classes.toml: class Base and classes.toml: class Derived"]),
    # order, uniqueness, defaults
    ("sequence marked unique", [(C, "ord = true, index = 2", "ord = true, uniq = true, index = 2")],
     ["class Entry, property many: flags 2 take ord = true, the description has ord = true and uniq = true"]),
    ("setter called with false", [(C, "flags = 4, comp = false, uniq = true", "flags = 4, comp = false, ord = false, uniq = true")],
     ["class Derived, property e: setIsOrdered is never called with false"]),
    ("single attribute without default", [(C, 'default = "none", index = 1, type = "StdString"', 'index = 1, type = "StdString"')],
     ["class Entry, property key: a single-valued attribute takes a default"]),
    ("default on a sequence", [(C, "ord = true, index = 2", 'ord = true, default = "none", index = 2')],
     ["class Entry, property many: takes no default"]),
    ("default on an attribute of a value type", [(C, 'uniq = true, index = 4, type = "Pair"', 'uniq = true, default = "none", index = 4, type = "Pair"')],
     ["class Holder, property pair: takes no default"]),
    ("enumeration default that is no literal", [(C, "'\"Red\"'", "'\"Blue\"'")],
     ["class Holder, property color: default text 'Blue'", "literals (Color)"]),
    ("Boolean default that is no Boolean", [(C, "'\"true\"'", "'\"yes\"'")],
     ["class Derived, property c: default text 'yes'"]),
    ("Integer default out of range", [(C, "'\"-1\"'", "'\"2147483648\"'")],
     ["class Base, property a: default text '2147483648'"]),
    # types and containment
    ("element class held without containment", [(C, 'flags = 1, comp = true, ord = true, uniq = true, index = 2',
                                                 'flags = 1, comp = false, ord = true, uniq = true, index = 2')],
     ["class Holder, property child: type Entry is an element class, so comp must be true"]),
    ("containment of a primitive", [(C, '{ name = "many", flags = 2, comp = false', '{ name = "many", flags = 2, comp = true')],
     ["class Entry, property many: comp = true, but type Integer holds no elements"]),
    ("type that does not exist", [(C, 'type = "Boolean"', 'type = "Bool"')],
     ["class Derived, property c: type 'Bool' is no primitive, package type or import"]),
    ("property of a native type", [(C, 'type = "Boolean"', 'type = "ext.Table"')],
     ["class Derived, property c: type 'ext.Table' is a native type"]),
    ("value flag that does not exist", [(C, "flags = 4", "flags = 3")],
     ["class Derived, property e: flags 3 is no value flag"]),
    # value types
    ("field with an index", [(V, "default = '\"0\"', type", "default = '\"0\"', index = 1, type")],
     ["value type Pair, field first: a value-type field has neither index nor derived mark"]),
    ("field without default", [(V, 'default = "none", type = "String"', 'type = "String"')],
     ["value type Pair, field second: a value-type field takes a default"]),
    # identities and host names
    ("uuid that is no version-3 uuid", [(C, "61af0a33-c9e1-3b4e", "61af0a33-c9e1-4b4e")],
     ["class Base: uuid '61af0a33-c9e1-4b4e-ac12-63f0859247e3' is neither \"derived\""]),
    ("uuid given twice", [(C, 'name = "Entry"\nposition = 3\nbase = "qf::zero::ModelElement"\nabstract = false\n'
                              'host = "tiny.host.Entry"\nuuid = "derived"',
                           'name = "Entry"\nposition = 3\nbase = "qf::zero::ModelElement"\nabstract = false\n'
                           'host = "tiny.host.Entry"\nuuid = "61af0a33-c9e1-3b4e-ac12-63f0859247e3"')],
     ["classes.toml: class Entry: uuid 61af0a33-c9e1-3b4e-ac12-63f0859247e3 is also that of classes.toml: class Base"]),
    ("host name off the rule", [(C, 'host = "tiny.host.Entry"', 'host = "tiny.host.Entries"')],
     ["class Entry: host 'tiny.host.Entries', expected 'tiny.host.Entry'"]),
    # enumerations and operations
    ("literal values with a gap", [(V, '{ name = "Green", value = 1 }', '{ name = "Green", value = 2 }')],
     ["enum Color, literal Green: value 2, expected 1"]),
    ("operation argument of unknown type", [(C, 'type = "ext.Table"', 'type = "ext.Tab"')],
     ["class Holder, operation make: argument table type 'ext.Tab' is no primitive, package type or import"]),
    ("primitive member that is no primitive", [(P, 'primitive_members = ["KyArray"]', 'primitive_members = ["KyArr"]')],
     ["[package]: primitive member 'KyArr' is no [[primitive]]"]),
]


class ValidationRuleTest(unittest.TestCase):
    def test_tiny_description_is_valid(self):
        self.assertEqual(problems(TINY), [])

    def test_each_rule_names_the_element_at_fault(self):
        for case, edits, fragments in CASES:
            with self.subTest(case):
                messages = problems(edited(*edits))
                hits = [msg for msg in messages if all(f in msg for f in fragments)]
                self.assertTrue(hits, f"no message holds {fragments}; got {messages}")

    def test_one_mistake_gives_one_message(self):
        # A wrong index, base or key must not bury the real message under follow-ups.
        for case in ("index gap", "index restarts instead of continuing the base",
                     "key names no property of the child", "inheritance cycle",
                     "names of one class differing by case", "literal values with a gap"):
            edits = next(e for name, e, _ in CASES if name == case)
            with self.subTest(case):
                self.assertEqual(len(problems(edited(*edits))), 1, problems(edited(*edits)))

    def test_all_mistakes_are_reported_together(self):
        messages = problems(edited((C, 'key = "key"', 'key = "nokey"'),
                                   (V, '{ name = "Green", value = 1 }', '{ name = "Green", value = 2 }')))
        self.assertEqual(len(messages), 2, messages)


if __name__ == "__main__":
    unittest.main()
