"""The host classes of the element classes: for every class of the description a class
info ZodovIroInfoRepo::tvi::<C>Wrapper under bindings/<domain>/, and the table that
registers them all with the host package.

The emitted code only lists each class's members in the host's order; what a property,
a createInto method, the constructor and "StaticMetaClass" do is written once by hand in
bindings/elements/.
"""

from __future__ import annotations

from pathlib import Path

from .. import model as m
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter
from .element_classes import Prop, cap, domain, header_path, key_owners

NS = "ZodovIroInfoRepo"
REGISTRATIONS = "bindings/element_host_classes.cpp"

# Kinds shown as one host value read and written through the handle.
SINGLE = ("attribute", "optional_attribute", "host_array", "child")
MANY = ("child_sequence", "child_set", "child_map", "child_multimap", "value_sequence", "value_set")
CONTAINMENTS = ("child", "child_sequence", "child_set", "child_map", "child_multimap")


def wrapper_header(cls: m.ClassDef) -> str:
    return f"bindings/{domain(cls)}/{cls.name}Wrapper.hpp"


def wrapper_source(cls: m.ClassDef) -> str:
    return f"bindings/{domain(cls)}/{cls.name}Wrapper.cpp"


def _outputs(mm: m.Metamodel) -> list[str]:
    out = []
    for cls in mm.classes:
        out += [wrapper_header(cls), wrapper_source(cls)]
    out.append(REGISTRATIONS)
    return out


def hosted(pr: Prop) -> bool:
    """Whether the host can carry the property's values: native pointers of other packages
    have no host value. Imported enumerations and classes travel under the host class names
    their packages registered."""
    return pr.type_ref.kind != "native"


def _superclass(mm: m.Metamodel, cls: m.ClassDef) -> str:
    base = mm.class_named(cls.base)
    if base is not None:
        return f"eh::setSuperclass(definer, eh::hostNameOf({NS}::{base.name}::metaClass()))"
    if cls.base in mm.imports:
        return f'eh::setImportedSuperclass(definer, u"{cls.base}")'
    return "eh::setSuperclass(definer, std::string())"


def members(mm: m.Metamodel, cls: m.ClassDef) -> list[dict]:
    """The host members of the class in definition order: constructor, single-valued
    properties, many-valued ones, derived ones, then one createInto per containment."""
    C = f"{NS}::{cls.name}"
    props = [pr for pr in (Prop(mm, cls, p) for p in cls.properties) if hosted(pr)]
    rows = []
    if not cls.abstract:
        rows.append(dict(call=f"addConstructor<{C}>", member="", pointer="nullptr"))
    for pr in (q for q in props if q.kind in SINGLE):
        if pr.kind == "host_array":
            # Read and written reflectively, through the marshaler of the host-array type.
            rows.append(dict(call="addPrimitiveProperty", member="",
                             pointer=f"{mm.package.meta_package}::getInstance()->prop_{cls.name}_{pr.p.name}"))
            continue
        # A key a map files the entry by is checked to be one before the setter sees it.
        call = "addKeyProperty" if pr.kind == "attribute" and key_owners(mm, cls, pr.p) else "addProperty"
        rows.append(dict(call=call, member=pr.p.name, pointer=f"&{C}::get{pr.name}, &{C}::set{pr.name}"))
    for pr in (q for q in props if q.kind in MANY):
        rows.append(dict(call="addCollectionProperty", member=pr.p.name, pointer=f"&{C}::get{pr.name}"))
    for pr in (q for q in props if q.kind == "derived_attribute"):
        rows.append(dict(call="addDerivedProperty", member=pr.p.name, pointer=f"&{C}::get{pr.name}, &{C}::set{pr.name}"))
    for pr in (q for q in props if q.kind in CONTAINMENTS):
        name = "createInto" + cap(pr.p.name)
        if pr.kind == "child":
            rows.append(dict(call=f"addCreateInto<{C}, {pr.cpp}, eh::SetChild>", member=name, pointer=f"&{C}::set{pr.name}"))
        else:
            rows.append(dict(call=f"addCreateInto<{C}, {pr.cpp}, eh::AddToCollection>", member=name, pointer=f"&{C}::get{pr.name}"))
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


@emitter("host_classes", _outputs)
def emit(mm: m.Metamodel, out: Path) -> None:
    for cls in mm.classes:
        write_if_changed(out / wrapper_header(cls), render("host_class.hpp.tmpl", name=cls.name, model_header=header_path(cls)))
        write_if_changed(out / wrapper_source(cls), _source(mm, cls))
    write_if_changed(out / REGISTRATIONS,
                     render("host_registrations.cpp.tmpl",
                            includes="\n".join(f'#include "{wrapper_header(c)}"' for c in mm.classes),
                            rows=render_each("host_registration_row.tmpl", ({"name": c.name} for c in mm.classes)).rstrip("\n")))
