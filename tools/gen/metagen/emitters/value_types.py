"""The value-type records and what follows from their fields: the record classes with
their defaults and setters, the field table that equality, both orders and the hash fold
over (framework/values/record_fields.hpp), the datatype serializers, and the accessors
through which the serializers reach the field handles (framework/values/).

What the records' comparisons do per field is written once by hand in
framework/values/field_order.hpp; the meta package's side of the accessors is written by
the meta_package emitter (value_type_handles)."""

from __future__ import annotations

from pathlib import Path

from .. import model as m
from ..names import (GENERATED_NOTE, VALUE_TYPE_META_HEADER, VALUE_TYPE_META_SOURCE, record_accessor,
                     record_files, record_stem, u16)
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

# Member types passed to setters by value; every other type goes by const reference.
_SCALARS = ("bool", "int", "unsigned int", "unsigned long", "double")
# The initializer of a field whose default is "none": zero, false or empty.
_ZERO = {"bool": "false", "int": "0", "unsigned int": "0", "unsigned long": "0", "double": "0.0"}


def _outputs(mm: m.Metamodel) -> list[str]:
    files = [f for vt in mm.value_types for f in record_files(vt)]
    return files + [VALUE_TYPE_META_HEADER, VALUE_TYPE_META_SOURCE]


def field_cpp(mm: m.Metamodel, p: m.Property) -> str:
    return m.resolve_type(mm, p.type_name).cpp


def initializer(mm: m.Metamodel, p: m.Property) -> str:
    """The member initializer the field's default text gives."""
    cpp = field_cpp(mm, p)
    text = p.default.text if p.default is not None else None
    if text is None:
        return f" = {_ZERO[cpp]}" if cpp in _ZERO else ""
    if cpp == "double":
        return f" = {float(text)!r}"
    if cpp == "std::u16string":
        return f" = {u16(text)}" if text else ""
    return f" = {text}"


def _fields(mm: m.Metamodel, vt: m.ValueType) -> dict:
    rows = [{"type": field_cpp(mm, p), "name": p.name, "initializer": initializer(mm, p)} for p in vt.fields]
    setters = [{"record": vt.name, "setter": "set" + p.name[0].upper() + p.name[1:], "name": p.name,
                "parameter": field_cpp(mm, p) if field_cpp(mm, p) in _SCALARS else f"const {field_cpp(mm, p)}&"}
               for p in vt.fields]
    return {
        "fields": render_each("value_type_field.hpp.tmpl", rows).rstrip("\n"),
        "setters": render_each("value_type_setter.hpp.tmpl", setters).rstrip("\n"),
        "members": render_each("value_type_member.hpp.tmpl", [{"record": f"{mm.package.name}::{vt.name}", "name": p.name}
                                                       for p in vt.fields])
        .rstrip("\n"),
    }


def _common(mm: m.Metamodel, vt: m.ValueType) -> dict:
    return {"note": GENERATED_NOTE, "namespace": mm.package.name, "name": vt.name}


def _meta_header(mm: m.Metamodel) -> str:
    vts = mm.value_types
    counts = render_each("value_type_meta_count.hpp.tmpl", [{"name": vt.name, "count": len(vt.fields)} for vt in vts])
    slots = render_each("value_type_meta_slot.hpp.tmpl", [{"accessor": record_accessor(vt)} for vt in vts])
    accessors = render_each("value_type_meta_accessor.hpp.tmpl", [
        {"accessor": record_accessor(vt), "qualified": m.qualified_name(mm, vt.name),
         "first": vt.fields[0].name, "last": vt.fields[-1].name} for vt in vts], "\n")
    return render("value_type_meta.hpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name, counts=counts, slots=slots,
                  accessors=accessors)


def _meta_source(mm: m.Metamodel) -> str:
    forwards = render_each("value_type_meta_forward.cpp.tmpl", [{"accessor": record_accessor(vt)} for vt in mm.value_types])
    return render("value_type_meta.cpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name, accessors=forwards)


@emitter("value_types", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    for vt in mm.value_types:
        header, source, serializer_header, serializer_source = record_files(vt)
        common = _common(mm, vt)
        qualified = m.qualified_name(mm, vt.name)
        write_if_changed(out_dir / header, render("value_type_record.hpp.tmpl", common, qualified=qualified,
                                                  **_fields(mm, vt)))
        write_if_changed(out_dir / source, render("value_type_record.cpp.tmpl", common, stem=record_stem(vt)))
        write_if_changed(out_dir / serializer_header, render("value_type_serializer.hpp.tmpl", common, qualified=qualified,
                                                             stem=record_stem(vt)))
        write_if_changed(out_dir / serializer_source, render("value_type_serializer.cpp.tmpl", common,
                                                             stem=record_stem(vt), accessor=record_accessor(vt)))
    write_if_changed(out_dir / VALUE_TYPE_META_HEADER, _meta_header(mm))
    write_if_changed(out_dir / VALUE_TYPE_META_SOURCE, _meta_source(mm))
