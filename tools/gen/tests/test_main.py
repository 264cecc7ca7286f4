"""The command line as the build runs it."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from metagen.emitters import registered
from tests.tiny import TINY, edited, write

MAIN = Path(__file__).resolve().parents[1] / "main.py"

TINY_EMITTERS = [arg for name in sorted(registered()) for arg in ("--emit", name)]


def run(*args):
    return subprocess.run([sys.executable, "-B", str(MAIN), *map(str, args)], capture_output=True, text=True)


def run_all(*args):
    return run(*args, *TINY_EMITTERS)


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.root = Path(self.tmp.name)
        self.desc = self.root / "metamodel"
        self.desc.mkdir()
        self.out = self.root / "generated"

    def test_writes_the_summary_and_the_stamp(self):
        write(TINY, self.desc)
        stamp = self.root / "stamp"
        result = run_all("--metamodel", self.desc, "--out", self.out, "--stamp", stamp)
        self.assertEqual(result.returncode, 0, result.stderr)
        summary = json.loads((self.out / "metamodel_summary.json").read_text())
        self.assertEqual(summary["package"], "Tiny")
        self.assertEqual(summary["figures"]["classes"], 5)
        self.assertEqual(summary["members"][17], "operation Holder.make")
        self.assertTrue(stamp.exists())

    def test_an_unchanged_output_keeps_its_time_stamp(self):
        write(TINY, self.desc)
        run_all("--metamodel", self.desc, "--out", self.out)
        summary = self.out / "metamodel_summary.json"
        before = summary.stat().st_mtime_ns
        run_all("--metamodel", self.desc, "--out", self.out)
        self.assertEqual(summary.stat().st_mtime_ns, before)

    def test_each_description_names_the_header_of_its_own_meta_package(self):
        write(TINY, self.desc)
        package = Path(__file__).resolve().parents[3] / "metamodel"
        headers = {}
        for desc in (self.desc, package):
            result = run("--metamodel", desc, "--out", self.out, "--list-outputs", "--emit", "meta_package")
            self.assertEqual(result.returncode, 0, result.stderr)
            headers[desc] = [p for p in result.stdout.split() if "/meta/meta_package_" in p and p.endswith(".hpp")]
        self.assertEqual(headers[self.desc], [(self.out / "meta/meta_package_tiny.hpp").as_posix()])
        self.assertEqual(headers[package], [(self.out / "meta/meta_package_cv_zodoviro_info.hpp").as_posix()])

    def test_lists_outputs_without_writing(self):
        write(TINY, self.desc)
        result = run("--metamodel", self.desc, "--out", self.out, "--list-outputs", "--emit", "summary")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split(), [(self.out / "metamodel_summary.json").as_posix()])
        self.assertFalse(self.out.exists())

    def test_a_wrong_description_fails_and_names_the_place(self):
        write(edited(("classes.toml", 'key = "key"', 'key = "nokey"')), self.desc)
        result = run("--metamodel", self.desc, "--out", self.out)
        self.assertEqual(result.returncode, 1)
        self.assertIn("class Holder, property entries: key 'nokey' is no property of Entry", result.stderr)
        self.assertFalse(self.out.exists())


if __name__ == "__main__":
    unittest.main()
