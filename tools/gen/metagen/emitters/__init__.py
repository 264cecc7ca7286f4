"""Registry of emitters.

An emitter is a module of this package that registers itself with
@emitter("name"). It declares the files it writes (relative to the output
folder) from the model alone, so that the build knows them before running
it, and writes exactly those files. Adding an emitter is adding a module
here; main.py finds it without change.
"""

from __future__ import annotations

import importlib
import pkgutil
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

from ..model import Metamodel


@dataclass(frozen=True)
class Emitter:
    name: str
    outputs: Callable[[Metamodel], list[str]]
    emit: Callable[[Metamodel, Path], None]


_REGISTRY: dict[str, Emitter] = {}


def emitter(name: str, outputs: Callable[[Metamodel], list[str]]):
    """Registers the decorated emit(model, out_dir) function under name."""

    def register(emit: Callable[[Metamodel, Path], None]):
        if name in _REGISTRY:
            raise ValueError(f"emitter '{name}' registered twice")
        _REGISTRY[name] = Emitter(name, outputs, emit)
        return emit

    return register


def registered() -> dict[str, Emitter]:
    """Every emitter of this package, by name, in name order."""
    for info in pkgutil.iter_modules(__path__):
        importlib.import_module(f"{__name__}.{info.name}")
    return dict(sorted(_REGISTRY.items()))
