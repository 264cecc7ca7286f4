"""The emitters' output for the tiny description is well-formed C++ against the
project's headers (the output for the package's own description is compiled by the build)."""

import tempfile
import unittest
from pathlib import Path

from metagen import load_checked
from metagen.emitters import registered
from tests.compiler import needs_compiler, syntax_errors
from tests.tiny import TINY, write

# The tiny description imports a package of its own; the platform does not have it.
STUB = """#pragma once
#include <string>
namespace ext {
struct MetaPackageExt {
    static MetaPackageExt* getInstance();
    static const std::u16string& schemaUri();
};
} // namespace ext
"""

# The emitters whose output this test knows how to compile on its own.
EMITTERS = ("meta_package", "package_types", "value_types", "package_figures")

# Sources that include the value layer's datum kinds, which name the package's own
# records and so compile only for the package's description.
PACKAGE_ONLY = {"framework/values/enum_property_serializers.cpp", "framework/values/pair_datatype_serializer.cpp"}

# The types' factories include the element classes, which this test does not emit, and the
# value layer's datum kinds.
NEEDS_ELEMENTS = "meta/factories/"


@needs_compiler
class EmittedCodeCompilesTest(unittest.TestCase):
    def test_every_emitted_source_is_well_formed(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "metamodel").mkdir()
            mm = load_checked(write(TINY, root / "metamodel"))
            out = root / "generated"
            sources = []
            for e in (registered()[name] for name in EMITTERS):
                e.emit(mm, out)
                sources += [rel for rel in e.outputs(mm)
                            if rel.endswith(".cpp") and rel not in PACKAGE_ONLY and not rel.startswith(NEEDS_ELEMENTS)]
            (out / "ext").mkdir()
            (out / "ext" / "meta_package_ext.hpp").write_text(STUB)
            self.assertTrue(sources)
            for rel in sources:
                with self.subTest(rel):
                    self.assertEqual(syntax_errors(out / rel, [out]), "")


if __name__ == "__main__":
    unittest.main()
