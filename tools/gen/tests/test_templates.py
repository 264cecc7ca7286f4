import tempfile
import unittest
from pathlib import Path
from unittest import mock

from metagen import templates


class TemplatesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        Path(self.dir.name, "t.hpp.tmpl").write_text("struct ${name} { int $field; }; // $$\n", encoding="utf-8")
        Path(self.dir.name, "bad.hpp.tmpl").write_text("int $ x;\n", encoding="utf-8")
        Path(self.dir.name, "t.hpp").write_text("struct ${name} { int $field; };\n", encoding="utf-8")
        patch = mock.patch.object(templates, "TEMPLATE_DIR", Path(self.dir.name))
        patch.start()
        self.addCleanup(patch.stop)
        self.addCleanup(self.dir.cleanup)
        templates._load.cache_clear()
        self.addCleanup(templates._load.cache_clear)

    def test_fills_every_placeholder(self):
        self.assertEqual(templates.render("t.hpp.tmpl", name="A", field="x"), "struct A { int x; }; // $\n")
        self.assertEqual(templates.render_each("t.hpp.tmpl", [{"name": "A", "field": "x"}, {"name": "B", "field": "y"}], "|"),
                         "struct A { int x; }; // $\n|struct B { int y; }; // $\n")

    def test_refuses_missing_unused_and_unknown(self):
        for call in (lambda: templates.render("t.hpp.tmpl", name="A"),
                     lambda: templates.render("t.hpp.tmpl", name="A", field="x", other=1),
                     lambda: templates.render("nothing.hpp.tmpl"),
                     lambda: templates.render("bad.hpp.tmpl"),
                     lambda: templates.render("t.hpp", name="A", field="x")):
            with self.assertRaises(templates.TemplateError):
                call()

    def test_every_template_of_the_generator_ends_in_the_suffix(self):
        shipped = [p.name for p in Path(templates.__file__).resolve().parent.joinpath("templates").iterdir()
                   if not p.name.startswith(".")]
        self.assertTrue(shipped)
        self.assertEqual([n for n in shipped if not n.endswith(templates.SUFFIX)], [])


if __name__ == "__main__":
    unittest.main()
