"""Generator of the package's C++ code from the metamodel description.

load_checked() is the entry for emitters and tools: it reads a metamodel
folder and returns the model only when the validator finds nothing wrong.
"""

from pathlib import Path

from .loader import DescriptionError, load
from .model import Metamodel
from .validate import check, validate


def load_checked(directory: str | Path) -> Metamodel:
    mm = load(directory)
    check(mm)
    return mm


__all__ = ["DescriptionError", "Metamodel", "check", "load", "load_checked", "validate"]
