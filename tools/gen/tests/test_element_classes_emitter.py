"""Each element class gets its header and source, with one row per own
property and the sizes, orders and key setters the description implies."""

import re
import unittest
from collections import Counter
from unittest import mock

from metagen import model as m
from metagen import names, queries
from metagen.emitters import element_classes
from tests.tiny import TINY, EmitterCase, load_tiny

# One row of a class table: its index (none for a derived attribute), handle position (type,
# own) and, after it, the property named.
ROW = re.compile(r"\{\.ops = &[^\n]*?, \.propertyOf = &::\w+::meta_handles::propertyOf, (?:\.index = (\d+), )?"
                 r"\.type = (\d+), \.position = (\d+)[^\n]*\}, // (\w+)")

# Holder's static operation `make`, left to a hand-written definition.
HAND_WRITTEN_MAKE = dict(TINY, **{"classes.toml": TINY["classes.toml"].replace(
    'host = "tiny.host.Holder"\nuuid = "derived"\n',
    'host = "tiny.host.Holder"\nuuid = "derived"\nhand_written = ["make"]\n')})


class ElementClassesEmitterTest(EmitterCase):
    emitter_module = element_classes
    description = HAND_WRITTEN_MAKE

    def source(self, name):
        return self.read(names.source_path(self.mm.class_named(name)))

    def header(self, name):
        return self.read(names.header_path(self.mm.class_named(name)))

    def test_every_class_has_a_header_and_a_source_in_its_domain(self):
        outputs = element_classes._outputs(self.mm)
        for cls in self.mm.classes:
            domain = names.domain(cls)
            self.assertIn(f"model/{domain}/{cls.name}.hpp", outputs)
            self.assertIn(f"model/{domain}/{cls.name}.cpp", outputs)
            self.assertTrue((self.out / f"model/{domain}/{cls.name}.cpp").is_file())

    def test_the_classes_live_in_the_package_of_their_description(self):
        # Another package generated into the same build names its own namespace and meta
        # package, never the metamodel's.
        for cls in self.mm.classes:
            with self.subTest(cls.name):
                header, source = self.header(cls.name), self.source(cls.name)
                self.assertIn("namespace Tiny {", header)
                self.assertIn('#include "meta/meta_handles.hpp"', source)
                position = [t.name for t in self.mm.types_in_order()].index(cls.name)
                self.assertIn(f"::metaClass() {{ return ::Tiny::meta_handles::classAt({position}); }}", source)
                # The factories it instantiates are meta/'s, declared in one namespace for every
                # package; nothing else may name that namespace.
                own = re.sub(r"ZodovIroInfoRepo::(createElementCollection|createBuilder)<Tiny::", "", source)
                self.assertNotIn("ZodovIroInfoRepo", header + own)

    def test_a_class_source_reaches_its_handles_by_position_without_the_package_object(self):
        types = self.mm.types_in_order()
        for cls in self.mm.classes:
            with self.subTest(cls.name):
                source = self.source(cls.name)
                self.assertNotIn("meta/meta_package_tiny.hpp", source)
                self.assertNotIn("MetaPackageTiny", source)
                for t, p in re.findall(r"::Tiny::meta_handles::propertyOf\((\d+), (\d+)\)", source):
                    owner = types[int(t)]
                    self.assertIsInstance(owner, m.ClassDef)
                    self.assertLess(int(p), len(owner.properties))
                # Each own property's row holds the handle at the class's position and the property's own.
                rows = {name: f"{t}, {p}" for _, t, p, name in ROW.findall(source)}
                position = types.index(cls)
                self.assertEqual(rows, {p.name: f"{position}, {i}" for i, p in enumerate(cls.properties)})

    def test_one_row_per_own_property_with_its_index_and_derived_ones_unnumbered(self):
        for cls in self.mm.classes:
            rows = {name: index or "0" for index, _, _, name in ROW.findall(self.source(cls.name))}
            expected = {p.name: str(p.index or 0) for p in cls.properties}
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
        self.assertIn("cv::element::setKey<std::string, T_Entry::O_Holder_entries>(T_Entry::P_Key, *this, value)", text)

    def test_initial_values_come_from_the_description(self):
        self.assertIn("return static_cast<int>(-1);", self.source("Base"))
        self.assertIn("return true;", self.source("Derived"))

    def test_each_walk_picks_the_rows_whose_record_has_its_operation_in_its_order(self):
        # By position in the rows. Holder: entries (a map of children), child, color, pair; its
        # field order is color, pair, child, entries, three runs up by index. Entry: key and a
        # list of values, in index order. External: a host array alone.
        walks = ("initialising", "filling", "cascading", "destroying", "disassociating", "invalidating")
        cases = {
            "Holder": ([2, 1, 0, 0], 3, {"initialising": [2, 3], "cascading": [1, 0], "destroying": [0, 1],
                                         "disassociating": [1, 0], "invalidating": [0]}),
            "Entry": (None, 1, {"initialising": [0], "filling": [1], "invalidating": [1]}),
            "External": (None, 1, {"initialising": [0]}),
            "Derived": (None, 1, {"initialising": [0], "filling": [1], "invalidating": [1]}),
        }
        for name, (field_run, runs, picked) in cases.items():
            with self.subTest(name):
                source = self.source(name)
                arrays = {a: [int(v) for v in values.split(", ")]
                          for a, values in re.findall(r"static constexpr std::uint8_t (\w+)\[\] = \{([^}]*)\};", source)}
                level = re.search(r"LevelRows level\{\.rows = rows, \.first = \d+, \.count = \d+, \.fieldRun = (\w+), "
                                  r"\.fieldRuns = (\d+), \.derived = derived, \.derivedCount = \d+, \.known = \w+(.*)\};", source)
                self.assertIsNotNone(level)
                self.assertEqual(arrays.get(level[1]), field_run)
                self.assertEqual(int(level[2]), runs)
                got = {}
                for walk, pick, count in re.findall(r", \.(\w+) = \{(\w+), (\d+)\}", level[3]):
                    self.assertIn(walk, walks)
                    self.assertEqual(len(arrays[pick]), int(count))
                    got[walk] = arrays[pick]
                self.assertEqual(got, picked)

    def test_the_storage_holds_an_old_value_of_each_field_of_impl_in_its_order_and_the_rows_locate_it(self):
        impl_fields = re.compile(r"class (\w+)::Impl : [^\n]*\{.*?\nprotected:\n(.*?)\n\};", re.S)
        storage_fields = re.compile(r"class (\w+)::Impl::Storage : [^\n]*\{.*?override;\n(?:\n    // [^\n]*\n(.*?)\n)?\};", re.S)
        for cls in self.mm.classes:
            with self.subTest(cls.name):
                header, source = self.header(cls.name), self.source(cls.name)
                impl = impl_fields.search(header)[2].split("\n")
                storage = storage_fields.search(header)[2] or ""
                # A containment's old value is kept with the mark of its save: a child's beside
                # the handle, a collection's beside the pointer to its saved copy.
                old = [re.sub(r"cv::element::SavedChildren<(.*)> ", r"std::unique_ptr<\1> ", f)
                       for f in storage.split("\n") if f]
                current = [f for f in impl if f.strip()]
                self.assertEqual(len(old), len(current))
                for o, c in zip(old, current):
                    if o.startswith("    cv::element::SavedChild "):
                        self.assertEqual(o.split()[-1], c.split()[-1])
                    else:
                        self.assertEqual(o, c)
                for name in re.findall(r"\bm_\w+(?=\{\};)", storage):
                    self.assertIn(f".field = offsetof(Impl, {name}), .old = offsetof(Storage, {name}), "
                                  f".built = offsetof(BuilderImpl, {name})", source)
        self.assertTrue(storage_fields.search(self.header("Holder"))[2], "a class with fields has old values")

    def test_the_rows_table_stays_out_of_the_dynamic_symbols(self):
        for cls in self.mm.classes:
            self.assertIn('struct __attribute__((visibility("hidden"))) Table;', self.header(cls.name), cls.name)

    def test_the_lists_of_picked_rows_are_named_by_the_rows_they_hold(self):
        # Holder's children in field order (child, entries) differ from their index order.
        arrays = re.findall(r"static constexpr std::uint8_t (\w+)\[\] = ", self.source("Holder"))
        self.assertEqual(arrays, ["fieldRun", "singleValueRows", "childRows", "childRowsByIndex", "collectionRows"])
        self.assertIn(".disassociating = {childRows, 2}", self.source("Holder"))
        # A level whose only collection is a value list invalidates its value lists.
        self.assertIn(".filling = {valueListRows, 1}, .invalidating = {valueListRows, 1}", self.source("Entry"))

    def test_described_defaults_are_set_by_the_constructors_without_a_builder_not_in_the_header(self):
        # So that changing a default rebuilds the class's own source, not every source that
        # includes its header.
        for cls, field in (("Base", "m_a"), ("Derived", "m_c")):
            header, source = self.header(cls), self.source(cls)
            self.assertRegex(header, rf"\b{field}\{{\}};")
            self.assertNotRegex(header, rf"\b{field}\{{[^}}]", "no field of the header holds a default")
            statement = f"{field} = T_{cls}::initial_{field[2:].capitalize()}();"
            self.assertEqual(source.count(statement), 2, f"{cls}: the plain and the proxy constructor")
        self.assertNotIn("m_b = ", self.source("Base"), "a property without a default is value-initialised")

    def test_every_handle_holds_its_query_table_and_accessors(self):
        for cls in self.mm.classes:
            text = self.header(cls.name)
            self.assertIn(queries.declarations(self.mm, cls), text, cls.name)
            self.assertIn(queries.definitions(self.mm, cls), self.source(cls.name), cls.name)
            for include in queries.header_includes(self.mm, cls):
                self.assertIn(f'#include "{include}"', text, cls.name)

    def test_an_imported_base_brings_its_header_for_its_query_table(self):
        self.assertIn('#include "ext/base.hpp"', self.header("External"))
        self.assertIn("class Constrainables : public ext::Base::Constrainables", self.header("External"))

    def test_an_imported_base_is_the_level_below_in_every_part(self):
        text = self.header("External")
        for part in ("class CV_API External : public ext::Base {", "class External::Impl : public ext::Base::Impl {",
                     "class External::Impl::Storage : public ext::Base::Impl::Storage {",
                     "using Anchor = ext::Base::Impl::BuilderImpl;",
                     "class External::Impl::BuilderBase : public ext::Base::Impl::BuilderBase<B>, protected External::Impl::BuilderImpl {"):
            self.assertIn(part, text)
        self.assertIn("ext::Base::Impl::cascadeCreation(builder.anchor());", self.source("External"))

    def test_a_hand_written_static_operation_is_declared_with_mapped_types(self):
        text = self.header("Holder")
        self.assertIn("    static Tiny::Holder make(ext::Table* table);", text)
        self.assertIn('#include "ext/table.hpp"', text)
        self.assertNotIn("make(", self.source("Holder"))

    def test_a_collection_of_children_is_instantiated_once_in_its_item_class_source(self):
        instance = "template class qf::zero::ElementMap<std::string, Tiny::Entry>;"
        self.assertIn("extern " + instance, self.header("Entry"))
        self.assertIn("\n" + instance, self.source("Entry"))
        for cls in self.mm.classes:
            if cls.name != "Entry":
                self.assertNotIn(instance, self.source(cls.name), cls.name)
        self.assertNotIn("template class", self.header("Base"))

    def test_each_class_source_instantiates_its_own_factories_and_the_header_none(self):
        collection = ("template qf::zero::AbstractOwnedCollection* ZodovIroInfoRepo::createElementCollection<Tiny::{}>(\n"
                      "    const qf::zero::ModelElement&, const qf::zero::meta::Property&);")
        builder = ("template std::unique_ptr<qf::zero::ModelElement::Builder> ZodovIroInfoRepo::createBuilder<Tiny::{}>(\n"
                   "    const qf::zero::Model&);")
        self.assertTrue(any(c.abstract for c in self.mm.classes))
        for cls in self.mm.classes:
            with self.subTest(cls.name):
                source, header = self.source(cls.name), self.header(cls.name)
                self.assertIn(collection.format(cls.name), source)
                self.assertIn('#include "meta/element_collection_factory.hpp"', source)
                self.assertEqual(builder.format(cls.name) in source, not cls.abstract)
                self.assertEqual('#include "meta/builder_factory.hpp"' in source, not cls.abstract)
                for other in self.mm.classes:
                    if other is not cls:
                        self.assertNotIn(f"createElementCollection<Tiny::{other.name}>", source)
                self.assertNotIn("createElementCollection", header)
                self.assertNotIn("createBuilder", header)

    def test_every_level_has_a_proxy_constructor_handing_the_identity_down(self):
        decl = "Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid, const qf::zero::ProxyId& id);"
        for cls in self.mm.classes:
            self.assertIn(decl, self.header(cls.name), cls.name)
        self.assertIn(": Base::Impl(model, uuid, id)", self.source("Derived"))
        self.assertIn(": qf::zero::ModelElement::Impl(model, uuid, id)", self.source("Base"))

    def test_a_static_operation_not_named_hand_written_is_not_declared(self):
        mm = load_tiny()
        self.assertEqual(element_classes.hand_written_statics(mm.class_named("Holder")), [])


def _code_lines(text):
    """The lines that do something, whichever source holds them: no includes, comments,
    namespace brackets or explicit instantiations, which a split class adds for its rows."""
    return Counter(line for line in text.splitlines()
                   if line.strip() and not line.startswith(("#", "//", "namespace ", "} // namespace"))
                   and not re.match(r"(extern )?template [^<]*[^;]*;$", line))


# The size rule made small enough that Holder (a map of children, a child and two attributes)
# and Derived (an attribute, a derived one and a set of values) split.
SMALL_RULE = {"SPLIT_WEIGHT": 2, "PART_WEIGHT": 2, "LIFETIME_COLLECTIONS": 0, "QUERY_MEMBERS": 0}


class SplitSourcesTest(EmitterCase):
    emitter_module = element_classes
    description = HAND_WRITTEN_MAKE

    def setUp(self):
        whole = load_tiny(HAND_WRITTEN_MAKE)
        self.whole = {c.name: element_classes.class_files(whole, c) for c in whole.classes}
        self.rule = {name: getattr(element_classes, name) for name in SMALL_RULE}
        rule = mock.patch.multiple(element_classes, **SMALL_RULE)
        rule.start()
        self.addCleanup(rule.stop)
        super().setUp()
        self.split = {c.name for c in self.mm.classes if element_classes.split_plan(self.mm, c) is not None}

    def sources(self, cls):
        return {rel: self.read(rel) for rel in element_classes.class_files(self.mm, cls) if rel != names.header_path(cls)}

    def test_only_a_class_over_the_rule_is_split_and_its_parts_are_listed(self):
        self.assertEqual(self.split, {"Holder", "Derived"})
        outputs = element_classes._outputs(self.mm)
        for cls in self.mm.classes:
            with self.subTest(cls.name):
                extra = [rel for rel in outputs if rel.startswith(f"model/{names.domain(cls)}/{cls.name}_")]
                if cls.name in self.split:
                    plan = element_classes.split_plan(self.mm, cls)
                    self.assertEqual(sorted(extra), sorted([names.table_header_path(cls), *(p.path for p in plan.parts)]))
                    for rel in extra:
                        self.assertTrue((self.out / rel).is_file(), rel)
                else:
                    self.assertEqual(extra, [])
        with mock.patch.multiple(element_classes, **self.rule):
            self.assertFalse([rel for rel in element_classes._outputs(self.mm) if "_part" in rel or "_table" in rel])

    def test_splitting_moves_every_line_of_the_source_once_and_leaves_the_header_alone(self):
        for cls in self.mm.classes:
            with self.subTest(cls.name):
                whole = self.whole[cls.name]
                split = self.sources(cls)
                self.assertEqual(self.read(names.header_path(cls)), whole[names.header_path(cls)])
                self.assertEqual(sum((_code_lines(t) for t in split.values()), Counter()),
                                 _code_lines(whole[names.source_path(cls)]))

    def test_what_the_rows_of_a_split_class_name_is_instantiated_once_and_extern_where_they_are_read(self):
        every_source = "".join(self.read(rel) for rel in element_classes._outputs(self.mm) if rel.endswith(".cpp"))
        for name in sorted(self.split):
            cls = self.mm.class_named(name)
            table = self.read(names.table_header_path(cls))
            records = {pv.kind.instantiated_ops(pv) for pv in element_classes.kinds.own(self.mm, cls)} - {None}
            for record in records:
                with self.subTest(name, record=record):
                    self.assertIn(f"&{record}", table)
                    self.assertIn(f"extern template const cv::element::PropertyOps {record};", table)
                    self.assertEqual(every_source.count(f"\ntemplate const cv::element::PropertyOps {record};"), 1)
            instances = {i for pv in element_classes.kinds.own(self.mm, cls) for i in pv.kind.row_instances(pv)}
            for instance in instances:
                with self.subTest(name, instance=instance):
                    self.assertIn(f"extern template {instance};", table)
                    self.assertEqual(every_source.count(f"\ntemplate {instance};"), 1)
        self.assertTrue(any("ChildListOps<qf::zero::ElementMap<std::string, Tiny::Entry>>" in r for r in [
            pv.kind.instantiated_ops(pv) or "" for pv in element_classes.kinds.own(self.mm, self.mm.class_named("Holder"))]))

    def test_a_part_includes_the_rows_only_when_it_reads_them(self):
        for name in sorted(self.split):
            cls = self.mm.class_named(name)
            for part in element_classes.split_plan(self.mm, cls).parts:
                with self.subTest(part.path):
                    text = self.read(part.path)
                    self.assertIn(f'#include "{names.header_path(cls)}"', text)
                    self.assertEqual(f'#include "{names.table_header_path(cls)}"' in text, not part.queries)
                    self.assertEqual(f"T_{name}::" in text, not part.queries)


if __name__ == "__main__":
    unittest.main()
