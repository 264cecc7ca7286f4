"""The host classes of the element classes: for every class of the description a class
info ZodovIroInfoRepo::tvi::<C>Wrapper under bindings/<domain>/, and the table that
registers them all with the host package.

The emitted code only lists each class's members in the host's order; what a property,
a createInto method, the constructor and "StaticMetaClass" do is written once by hand in
bindings/elements/.
"""

from __future__ import annotations

from pathlib import Path

from .. import kinds
from .. import model as m
from ..names import HOST_NAMESPACE as NS
from ..names import HOST_REGISTRATIONS, header_path, wrapper_header, wrapper_source
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

def _outputs(mm: m.Metamodel) -> list[str]:
    out = []
    for cls in mm.classes:
        out += [wrapper_header(cls), wrapper_source(cls)]
    out.append(HOST_REGISTRATIONS)
    return out


def hosted(pv: kinds.PropertyView) -> bool:
    """Whether the host can carry the property's values: native pointers of other packages
    have no host value. Imported enumerations and classes travel under the host class names
    their packages registered."""
    return pv.type_ref.kind != "native"


def _superclass(mm: m.Metamodel, cls: m.ClassDef) -> str:
    base = mm.class_named(cls.base)
    if base is not None:
        return f"eh::setSuperclass(definer, eh::hostNameOf({NS}::{base.name}::metaClass()))"
    if cls.base in mm.imports:
        return f'eh::setImportedSuperclass(definer, u"{cls.base}")'
    return "eh::setSuperclass(definer, std::string())"


def members(mm: m.Metamodel, cls: m.ClassDef) -> list[dict]:
    """The host members of the class in definition order: constructor, single-valued
    properties, many-valued ones, derived ones (each kind's host_group), then one createInto
    per containment."""
    C = f"{NS}::{cls.name}"
    props = [pv for pv in kinds.own(mm, cls) if hosted(pv)]
    rows = []
    if not cls.abstract:
        rows.append(dict(call=f"addConstructor<{C}>", member="", pointer="nullptr"))
    for group in sorted({pv.kind.host_group for pv in props}):
        rows += [row.as_dict() for pv in props if pv.kind.host_group == group
                 if (row := pv.kind.host_row(pv, C)) is not None]
    rows += [row.as_dict() for pv in props if (row := pv.kind.host_create_into(pv, C)) is not None]
    return rows


def _member_line(row: dict) -> str:
    if row["call"].startswith("addConstructor"):
        return f"    eh::{row['call']}(definer);\n"
    if row["call"] == "addPrimitiveProperty":
        return f"    eh::{row['call']}(definer, {row['pointer']});\n"
    return render("host_member.tmpl", row)


def _source(mm: m.Metamodel, cls: m.ClassDef) -> str:
    includes = []
    for p in cls.properties:
        child = mm.class_named(p.type_name)
        if child is not None and child.name != cls.name:
            includes.append(f'#include "{header_path(child)}"')
    base = mm.class_named(cls.base)
    if base is not None:
        includes.append(f'#include "{header_path(base)}"')
    includes = sorted(set(includes))
    return render("host_class.cpp.tmpl", name=cls.name, wrapper_header=wrapper_header(cls), host=cls.host,
                  abstract="true" if cls.abstract else "false", includes="\n".join(includes),
                  superclass=_superclass(mm, cls), members="".join(_member_line(r) for r in members(mm, cls)).rstrip("\n"))


def class_files(mm: m.Metamodel, cls: m.ClassDef) -> dict[str, str]:
    """The class's host class header and source, by their paths below the output folder."""
    return {wrapper_header(cls): render("host_class.hpp.tmpl", name=cls.name, model_header=header_path(cls)),
            wrapper_source(cls): _source(mm, cls)}


@emitter("host_classes", _outputs)
def emit(mm: m.Metamodel, out: Path) -> None:
    for cls in mm.classes:
        for rel, text in class_files(mm, cls).items():
            write_if_changed(out / rel, text)
    write_if_changed(out / HOST_REGISTRATIONS,
                     render("host_registrations.cpp.tmpl",
                            includes="\n".join(f'#include "{wrapper_header(c)}"' for c in mm.classes),
                            rows=render_each("host_registration_row.tmpl", ({"name": c.name} for c in mm.classes)).rstrip("\n")))
