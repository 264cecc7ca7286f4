"""meta/package_figures.hpp: the figures of the description that the meta registry tests
compare with what the registry holds, so that the tests state none of them again."""

from __future__ import annotations

from pathlib import Path

from .. import counts
from .. import model as m
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter
from .meta_package import GENERATED_NOTE, u16

FILE = "meta/package_figures.hpp"


def _outputs(mm: m.Metamodel) -> list[str]:
    return [FILE]


def _figures(mm: m.Metamodel) -> list[tuple[str, int]]:
    f = counts.compute(mm)
    calls = f["calls"]
    return [
        ("kClasses", f["classes"]),
        ("kAbstractClasses", f["abstract_classes"]),
        ("kValueTypes", f["value_types"]),
        ("kProperties", f["properties"]),
        ("kOrderedProperties", calls["setIsOrdered"]),
        ("kUniqueProperties", calls["setIsUnique"]),
        ("kDerivedProperties", f["derived_properties"]),
        ("kPropertiesWithDefault", calls["setDefaultValue"]),
        ("kPropertiesWithEmptyDefault", f["defaults"]["none"]),
        ("kIndexedProperties", f["indexed_properties"]),
        ("kCompositeProperties", f["composite_properties"]),
        ("kOperations", f["operations"]),
        ("kArguments", f["arguments"]),
        ("kEnums", f["enums"]),
        ("kLiterals", f["literals"]),
        ("kPrimitiveMembers", calls["getPrimitiveType"]),
        ("kMembers", f["members"]),
    ]


def _name(member: m.Member) -> str:
    """The registered name of a member's element: the last part of its path."""
    return "" if member.path == "<root>" else member.path.rsplit(".", 1)[-1]


@emitter("package_figures", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    members = m.members(mm)
    positions = sorted({row["position"] for row in mm.expect.get("member", []) if 0 <= row["position"] < len(members)})
    text = render("package_figures.hpp", note=GENERATED_NOTE, namespace=mm.package.name,
                  figures=render_each("package_figure.hpp", [{"name": n, "value": v} for n, v in _figures(mm)])
                  .rstrip("\n"),
                  members=render_each("package_figure_member.hpp",
                                      [{"position": p, "name": u16(_name(members[p]))} for p in positions])
                  .rstrip("\n"))
    write_if_changed(out_dir / FILE, text)
