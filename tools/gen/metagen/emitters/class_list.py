"""model/concrete_classes.hpp: every concrete element class of the package as one type
list, with the count of its indexed properties, so a test can run over all of them
without naming any."""

from __future__ import annotations

from pathlib import Path

from .. import model as m
from ..output import write_if_changed
from ..templates import render
from ..names import CONCRETE_CLASSES, GENERATED_NOTE
from . import emitter


def _outputs(mm: m.Metamodel) -> list[str]:
    return [CONCRETE_CLASSES]


def concrete_classes(mm: m.Metamodel) -> list[m.ClassDef]:
    """The classes that can be made, in creation order."""
    return sorted((c for c in mm.classes if not c.abstract), key=lambda c: c.position)


@emitter("class_list", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    entries = ",\n".join(f"    ConcreteClass<{mm.package.name}::{c.name}, {m.indexed_total(mm, c)}>"
                         for c in concrete_classes(mm))
    write_if_changed(out_dir / CONCRETE_CLASSES, render("concrete_classes.hpp.tmpl", note=GENERATED_NOTE,
                                            namespace=mm.package.name, entries=entries))
