"""A tiny but complete description, and ways to break it in one place.

Every rule test starts from TINY, which the validator accepts, and changes
one line of it; the message must then name the element at fault.
"""

from __future__ import annotations

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from metagen import DescriptionError, load, load_checked, validate  # noqa: E402

TINY = {
    "package.toml": """
[package]
name = "Tiny"
meta_package = "MetaPackageTiny"
host_package = "tiny.host"
root_package_uuid = "9db3784a-21a8-3b40-8267-6ef2c21ac1d2"
schema_uri = "https://schemas.tiny.example/tiny/1"
uuid_namespace = "86f1a188-a35c-3845-94af-d50352a3de57"
primitive_members = ["KyArray"]

[[imported_package]]
meta_package = "ext::MetaPackageExt"
header = "ext/meta_package_ext.hpp"

[[imported_package]]
framework = true

[[primitive]]
name = "Boolean"
cpp = "bool"

[[primitive]]
name = "Integer"
cpp = "int"

[[primitive]]
name = "String"
cpp = "std::u16string"

[[primitive]]
name = "StdString"
cpp = "std::string"

[[primitive]]
name = "KyArray"
cpp = "kyArray_tag const*"
lookup = false

[[import]]
name = "ext.Base"
kind = "class"
cpp = "ext::Base"
header = "ext/base.hpp"
indexed_properties = 2
query_properties = []

[[import]]
name = "ext.Table"
kind = "native"
cpp = "ext::Table*"
header = "ext/table.hpp"

[expect]
classes = 5
properties = 14

[[expect.member]]
position = 17
member = "operation Holder.make"
""",
    "classes.toml": """
[[class]]
name = "Base"
position = 1
base = "qf::zero::ModelElement"
abstract = true
host = "tiny.host.Base"
uuid = "61af0a33-c9e1-3b4e-ac12-63f0859247e3"
properties = [
  { name = "a", flags = 1, comp = false, ord = true, uniq = true, default = '"-1"', index = 1, type = "Integer" },
  { name = "b", flags = 0, comp = false, ord = true, uniq = true, default = "none", index = 2, type = "String" },
]

[[class]]
name = "Derived"
position = 2
base = "Base"
abstract = false
host = "tiny.host.Derived"
uuid = "derived"
hand_written = ["Impl::getD"]
properties = [
  { name = "c", flags = 1, comp = false, ord = true, uniq = true, default = '"true"', index = 3, type = "Boolean" },
  { name = "d", flags = 1, comp = false, ord = true, uniq = true, derived = true, type = "Integer" },
  { name = "e", flags = 4, comp = false, uniq = true, index = 4, type = "StdString" },
]

[[class]]
name = "Entry"
position = 3
base = "qf::zero::ModelElement"
abstract = false
host = "tiny.host.Entry"
uuid = "derived"
properties = [
  { name = "key", flags = 1, comp = false, ord = true, uniq = true, default = "none", index = 1, type = "StdString" },
  { name = "many", flags = 2, comp = false, ord = true, index = 2, type = "Integer" },
]

[[class]]
name = "Holder"
position = 4
base = "qf::zero::ModelElement"
abstract = false
host = "tiny.host.Holder"
uuid = "derived"
properties = [
  { name = "entries", flags = 6, comp = true, index = 1, type = "Entry", key = "key", key_type = "StdString" },
  { name = "child", flags = 1, comp = true, ord = true, uniq = true, index = 2, type = "Entry" },
  { name = "color", flags = 1, comp = false, ord = true, uniq = true, default = '"Red"', index = 3, type = "Color" },
  { name = "pair", flags = 1, comp = false, ord = true, uniq = true, index = 4, type = "Pair" },
]

[[class.operation]]
name = "make"
uuid = "derived"
result = "Holder"
lower = 1
upper = 1
abstract = false
static = true
public = true
event = false
arguments = [
  { name = "table", type = "ext.Table", lower = 1, upper = 1, input = true },
]

[[class]]
name = "External"
position = 6
base = "ext.Base"
abstract = false
host = "tiny.host.External"
uuid = "derived"
properties = [
  { name = "x", flags = 1, comp = false, ord = true, uniq = true, default = "none", index = 3, type = "KyArray" },
]
""",
    "values.toml": """
[[value_type]]
name = "Pair"
position = 5
host = "tiny.host.Pair"
uuid = "derived"
fields = [
  { name = "first", flags = 1, comp = false, ord = true, uniq = true, default = '"0"', type = "Integer" },
  { name = "second", flags = 1, comp = false, ord = true, uniq = true, default = "none", type = "String" },
]

[[enum]]
name = "Color"
position = 1
host = "tiny.host.Color"
uuid = "derived"
literals = [
  { name = "Red", value = 0 },
  { name = "Green", value = 1 },
]
""",
}


def write(files: dict[str, str], folder: Path) -> Path:
    for name, text in files.items():
        (folder / name).write_text(text, encoding="utf-8")
    return folder


def edited(*edits: tuple[str, str, str]) -> dict[str, str]:
    """TINY with each (file, old, new) applied; old must occur exactly once."""
    files = dict(TINY)
    for file, old, new in edits:
        count = files[file].count(old)
        if count != 1:
            raise AssertionError(f"edit target {old!r} occurs {count} times in {file}")
        files[file] = files[file].replace(old, new)
    return files


def problems(files: dict[str, str]) -> list[str]:
    """Every message that loading and validating the description gives."""
    with tempfile.TemporaryDirectory() as tmp:
        try:
            mm = load(write(files, Path(tmp)))
        except DescriptionError as exc:
            return exc.messages
        return validate(mm)


def load_tiny(files: dict[str, str] | None = None):
    with tempfile.TemporaryDirectory() as tmp:
        return load(write(files or TINY, Path(tmp)))


class EmitterCase(unittest.TestCase):
    """Runs one emitter on TINY into a scratch folder; `read` gives a written file."""

    emitter_module = None  # set by the subclass: the emitter's module
    description = TINY  # a subclass may run the emitter on a variant

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        root = Path(tmp.name)
        (root / "metamodel").mkdir()
        write(self.description, root / "metamodel")
        self.mm = load_checked(root / "metamodel")
        self.out = root / "generated"
        self.emitter_module.emit(self.mm, self.out)

    def read(self, rel):
        return (self.out / rel).read_text()
