"""A sample of what the generator writes for one small class of the package, kept in
tests/golden/ so that a reader sees the generated C++ without building, and compared
with what the generator writes now.

CompFunctionArgInfo holds properties of three kinds: a sequence of values (dims),
attributes (symbDimsStr, argumentType, ...) and a single child (dataType). Its sample is
its element class (model/functions/) and its host class (bindings/functions/).

When a change of the generator or of the description is meant to change the sample,
refresh it and commit the new files with the change:

    python3 -B tools/gen/tests/test_golden.py --refresh
"""

from __future__ import annotations

import difflib
import sys
import unittest
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from metagen import load_checked  # noqa: E402
from metagen.emitters import element_classes, host_classes  # noqa: E402

GOLDEN = Path(__file__).resolve().parent / "golden"
METAMODEL = Path(__file__).resolve().parents[3] / "metamodel"
SAMPLE_CLASS = "CompFunctionArgInfo"
REFRESH = "python3 -B tools/gen/tests/test_golden.py --refresh"


def generated() -> dict[str, str]:
    """The sample's files as the generator writes them now, by path below the output folder."""
    mm = load_checked(METAMODEL)
    cls = mm.class_named(SAMPLE_CLASS)
    return {**element_classes.class_files(mm, cls), **host_classes.class_files(mm, cls)}


class GoldenSampleTest(unittest.TestCase):
    def test_the_generator_still_writes_the_sample(self):
        files = generated()
        kept = sorted(p.relative_to(GOLDEN).as_posix() for p in GOLDEN.rglob("*") if p.is_file() and p.name != "README.md")
        self.assertEqual(kept, sorted(files), f"tests/golden/ holds other files than the sample's; refresh it: {REFRESH}")
        for rel, text in files.items():
            with self.subTest(rel):
                kept_text = (GOLDEN / rel).read_text(encoding="utf-8")
                if kept_text != text:
                    diff = difflib.unified_diff(kept_text.splitlines(True), text.splitlines(True),
                                                f"golden/{rel}", f"generated {rel}")
                    self.fail(f"the generator's {rel} differs from the sample in tools/gen/tests/golden/. If the "
                              f"change is meant, refresh the sample ({REFRESH}) and commit it with the change.\n"
                              + "".join(list(diff)[:80]))


def refresh() -> None:
    for old in GOLDEN.rglob("*"):
        if old.is_file() and old.name != "README.md":
            old.unlink()
    for rel, text in generated().items():
        path = GOLDEN / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        print(f"wrote {path}")


if __name__ == "__main__":
    if sys.argv[1:] == ["--refresh"]:
        refresh()
    else:
        unittest.main()
