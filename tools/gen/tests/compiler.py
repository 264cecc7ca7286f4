"""Compiling emitted C++ in a test, against the project's own headers.

The emitters' output is C++, so a test reads it the way the build does: the compiler
decides whether it is well formed, and a small program checks what it does.
"""

from __future__ import annotations

import os
import shutil
import subprocess
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]
CXX = os.environ.get("CXX") or shutil.which("g++") or ""


def needs_compiler(cls):
    return unittest.skipUnless(CXX and shutil.which(CXX), "no C++ compiler on PATH")(cls)


def _flags(include_dirs: list[Path]) -> list[str]:
    dirs = [*include_dirs, REPO, REPO / "platform"]
    return ["-std=c++20", "-Wall", "-Wextra", "-Werror", *(f"-I{d}" for d in dirs)]


def syntax_errors(source: Path, include_dirs: list[Path]) -> str:
    """The compiler's messages for source, empty when it is well formed."""
    result = subprocess.run([CXX, "-fsyntax-only", *_flags(include_dirs), str(source)], capture_output=True, text=True)
    return "" if result.returncode == 0 else result.stderr


def build_and_run(sources: list[Path], include_dirs: list[Path], exe: Path) -> subprocess.CompletedProcess:
    """Compiles and links sources into exe and runs it; raises AssertionError when it does not build."""
    built = subprocess.run([CXX, *_flags(include_dirs), *map(str, sources), "-o", str(exe)], capture_output=True, text=True)
    if built.returncode != 0:
        raise AssertionError(built.stderr)
    return subprocess.run([str(exe)], capture_output=True, text=True)
