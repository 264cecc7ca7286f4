"""The host classes of the element classes: for every class of the description a class
info ZodovIroInfoRepo::tvi::<C>Wrapper under bindings/<domain>/, and the table that
registers them all with the host package.

The emitted code is data: each class's members as a constant array of rows in the host's
order (kind, host name, the property's position in the meta package, flags), walked by one
definer in bindings/elements/host_rows.cpp, where what a property, a createInto method, the
constructor and "StaticMetaClass" do is written once.
"""

from __future__ import annotations

from pathlib import Path

from .. import kinds
from .. import model as m
from ..names import HOST_NAMESPACE as NS
from ..names import HOST_REGISTRATIONS, wrapper_header, wrapper_source
from ..names import _type_position as type_position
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


def _superclass(mm: m.Metamodel, cls: m.ClassDef) -> tuple[str, str]:
    """The base class's position among the package's types (-1 for none) and the qualified
    name of a base of another package (nullptr for none)."""
    if mm.class_named(cls.base) is not None:
        return str(type_position(mm, cls.base)), "nullptr"
    if cls.base in mm.imports:
        return "-1", f'u"{cls.base}"'
    return "-1", "nullptr"


def members(mm: m.Metamodel, cls: m.ClassDef) -> list[dict]:
    """The host members of the class in definition order: constructor, single-valued
    properties, many-valued ones, derived ones (each kind's host_group), then one createInto
    per containment."""
    C = f"{NS}::{cls.name}"
    props = [pv for pv in kinds.own(mm, cls) if hosted(pv)]
    rows = []
    if not cls.abstract:
        rows.append(kinds.HostRow("Constructor", cls.name).as_dict())
    for group in sorted({pv.kind.host_group for pv in props}):
        rows += [row.as_dict() for pv in props if pv.kind.host_group == group
                 if (row := pv.kind.host_row(pv, C)) is not None]
    rows += [row.as_dict() for pv in props if (row := pv.kind.host_create_into(pv, C)) is not None]
    return rows


def _row_line(row: dict) -> str:
    return render("host_member.tmpl", member=row["member"], kind=row["kind"],
                  flags=" | ".join(row["flags"]) or "0", position=row["position"], create=row["create"] or "nullptr")


def _source(mm: m.Metamodel, cls: m.ClassDef) -> str:
    rows = members(mm, cls)
    # Only the creation of another package's child names a C++ type.
    includes = sorted({f'#include "{mm.imports[pv.p.type_name].header}"' for pv in kinds.own(mm, cls)
                       if hosted(pv) and pv.type_ref.kind == "imported_class"})
    if includes:
        includes.insert(0, '#include "bindings/elements/plain_creation.hpp"')
    base, imported_base = _superclass(mm, cls)
    table = render("host_rows.tmpl", rows="".join(_row_line(r) for r in rows).rstrip("\n")) if rows else ""
    return render("host_class.cpp.tmpl", name=cls.name, wrapper_header=wrapper_header(cls), host=cls.host,
                  abstract="true" if cls.abstract else "false", includes="".join(i + "\n" for i in includes),
                  type=type_position(mm, cls.name), base=base, imported_base=imported_base, table=table,
                  rows_ref="kRows, sizeof(kRows) / sizeof(kRows[0])" if rows else "nullptr, 0")


def class_files(mm: m.Metamodel, cls: m.ClassDef) -> dict[str, str]:
    """The class's host class header and source, by their paths below the output folder."""
    return {wrapper_header(cls): render("host_class.hpp.tmpl", name=cls.name),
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
