"""meta/package_figures.hpp: the figures of the description that the meta registry tests
compare with what the registry holds, so that the tests state none of them again."""

from __future__ import annotations

from pathlib import Path

from .. import counts
from .. import model as m
from ..output import write_if_changed
from ..templates import render, render_each
from ..names import GENERATED_NOTE, PACKAGE_FIGURES, record_files, u16
from . import emitter


def _outputs(mm: m.Metamodel) -> list[str]:
    return [PACKAGE_FIGURES]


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


def _camel(key: str) -> str:
    """setOwningPackage -> SetOwningPackage, superclass_by_name -> SuperclassByName."""
    return "".join(part[:1].upper() + part[1:] for part in key.split("_"))


def _weave_figures(mm: m.Metamodel) -> list[tuple[str, int]]:
    return [("kWeave" + _camel(key), value) for key, value in sorted(counts.compute(mm)["weave"].items())]


def _registry_name(mm: m.Metamodel, type_name: str) -> str:
    """The name the registry knows a property's type by: a type of the package by the
    package's name and its own, any other by the name the description gives it."""
    ref = m.resolve_type(mm, type_name)
    if ref is not None and ref.kind in ("class", "value_type", "enum"):
        return m.qualified_name(mm, type_name)
    return type_name


def _expected_properties(mm: m.Metamodel, members: list[m.Member]) -> list[dict]:
    position = {member.label: member.position for member in members}
    rows = []
    for t in mm.types_in_order():
        owner = position[f"{'class' if isinstance(t, m.ClassDef) else 'value_type'} {t.name}"]
        for p in t.properties:
            keyed = p.flags in m.KEYED_FLAGS
            rows.append({"position": position[f"{'field' if p.is_field else 'property'} {t.name}.{p.name}"],
                         "owner": owner, "type": u16(_registry_name(mm, p.type_name)),
                         "key": position[f"property {p.type_name}.{p.key}"] if keyed else "kNoKey",
                         "qualification_unique": "true" if m.qualification_unique(p) else "false"})
    return rows


def _name(member: m.Member) -> str:
    """The registered name of a member's element: the last part of its path."""
    return "" if member.path == "<root>" else member.path.rsplit(".", 1)[-1]


@emitter("package_figures", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    members = m.members(mm)
    positions = sorted({row["position"] for row in mm.expect.get("member", []) if 0 <= row["position"] < len(members)})
    text = render("package_figures.hpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name,
                  figures=render_each("package_figure.hpp.tmpl", [{"name": n, "value": v} for n, v in _figures(mm)])
                  .rstrip("\n"),
                  weave=render_each("package_figure.hpp.tmpl", [{"name": n, "value": v} for n, v in _weave_figures(mm)])
                  .rstrip("\n"),
                  properties=render_each("package_figure_property.hpp.tmpl", _expected_properties(mm, members)).rstrip("\n"),
                  value_includes=render_each("include.hpp.tmpl", [{"header": record_files(vt)[0]}
                                                             for vt in mm.value_types]).rstrip("\n"),
                  primitive_collection_types=",\n".join(
                      f"    {mm.package.name}::{t.name}" for t in [*mm.enums_in_order(), *mm.value_types]),
                  members=render_each("package_figure_member.hpp.tmpl",
                                      [{"position": p, "name": u16(_name(members[p]))} for p in positions])
                  .rstrip("\n"))
    write_if_changed(out_dir / PACKAGE_FIGURES, text)
