"""The names and paths of what the generator writes, for every emitter.

A generated file, a meta package member or a C++ name that one emitter writes and
another (or a kind, or a query table) refers to is spelt here once, so no emitter
reads another's module to learn it.
"""

from __future__ import annotations

import re
import uuid as _uuid
from pathlib import Path

from . import model as m

GENERATED_NOTE = "// Generated from metamodel/ by tools/gen. Do not edit.\n"

# The namespace that meta/ declares the weaving steps and the types' factories in; they
# serve every package the generator describes, whatever its own namespace.
SUPPORT_NAMESPACE = "ZodovIroInfoRepo"
# The namespace of the element classes the host classes stand for, and of the host classes
# (its ::tvi).
HOST_NAMESPACE = "ZodovIroInfoRepo"


def cap(name: str) -> str:
    return name[0].upper() + name[1:]


def low(name: str) -> str:
    return name[0].lower() + name[1:]


# ---------------------------------------------------------------------------
# Element classes

ALL_ELEMENT_CLASSES = "model/all_element_classes.hpp"
CONCRETE_CLASSES = "model/concrete_classes.hpp"


def domain(cls: m.ClassDef) -> str:
    """The stem of the description file the class stands in: ports.toml gives ports."""
    return Path(cls.source).stem


def file_stem(cls: m.ClassDef) -> str:
    return cls.name


def header_path(cls: m.ClassDef) -> str:
    return f"model/{domain(cls)}/{file_stem(cls)}.hpp"


def source_path(cls: m.ClassDef) -> str:
    return f"model/{domain(cls)}/{file_stem(cls)}.cpp"


def part_source_path(cls: m.ClassDef, k: int) -> str:
    """The k-th (from 1) of the sources a large class's members are split into."""
    return f"model/{domain(cls)}/{file_stem(cls)}_part{k}.cpp"


def table_header_path(cls: m.ClassDef) -> str:
    """The rows of a class whose members are split over several sources, which all read them."""
    return f"model/{domain(cls)}/{file_stem(cls)}_table.hpp"


def field_name(p: m.Property) -> str:
    """The member of Impl, Storage and BuilderImpl that holds the property."""
    return "m_" + low(p.name)


def row_name(p: m.Property) -> str:
    """The property's row in its class's table, as the table names it."""
    return "P_" + cap(p.name)


def row_ref(cls: m.ClassDef, p: m.Property) -> str:
    """The row as the class's members name it, through the table's alias."""
    return f"T_{cls.name}::{row_name(p)}"


def owner_row_name(owner: m.ClassDef, mp: m.Property) -> str:
    """The row of a keyed map that files entries of the class by one of its attributes."""
    return f"O_{owner.name}_{mp.name}"


# ---------------------------------------------------------------------------
# Host classes

HOST_REGISTRATIONS = "bindings/element_host_classes.cpp"


def wrapper_header(cls: m.ClassDef) -> str:
    return f"bindings/{domain(cls)}/{cls.name}Wrapper.hpp"


def wrapper_source(cls: m.ClassDef) -> str:
    return f"bindings/{domain(cls)}/{cls.name}Wrapper.cpp"


# ---------------------------------------------------------------------------
# The meta package

TABLES = "meta/meta_package_tables.cpp"
META_HANDLES_HEADER = "meta/meta_handles.hpp"
MEMBERS = "meta/meta_package_members.cpp"
VALUE_TYPE_HANDLES_HEADER = "meta/value_type_handles.hpp"
VALUE_TYPE_HANDLES = "meta/value_type_handles.cpp"
PACKAGE_FACTS_HEADER = "meta/package_facts.hpp"
PACKAGE_FACTS = "meta/package_facts.cpp"
PACKAGE_FIGURES = "meta/package_figures.hpp"
SUMMARY = "metamodel_summary.json"

_PREFIX = {
    "class": "class_",
    "value_type": "type_",
    "property": "prop_",
    "field": "field_",
    "operation": "op_",
    "argument": "arg_",
    "primitive": "primitive_",
    "enum": "enum_",
    "literal": "literal_",
}


def object_header(mm: m.Metamodel) -> str:
    """The header of the meta package object, named after its class, so that the headers
    of two packages generated into one build never stand for each other."""
    return "meta/" + re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", mm.package.meta_package.split("::")[-1]).lower() + ".hpp"


def member_name(member: m.Member) -> str:
    """The meta package object's member that holds the handle."""
    if member.kind == "package":
        return "rootPackage" if member.path == "<root>" else "package_" + member.path
    return _PREFIX[member.kind] + member.path.replace(".", "_")


def property_member(cls: m.ClassDef, p: m.Property) -> str:
    """The member of a class property's handle: member_name of its member."""
    return f"{_PREFIX['property']}{cls.name}_{p.name}"


# The element classes reach the handles by position through META_HANDLES_HEADER, in the
# namespace of their package, and never include the package object: a position changes
# only when a type is added before the class or a property to the class itself.

def _type_position(mm: m.Metamodel, name: str) -> int:
    return next(i for i, t in enumerate(mm.types_in_order()) if t.name == name)


def _handles(mm: m.Metamodel) -> str:
    return f"::{mm.package.name}::meta_handles"


def class_handle(mm: m.Metamodel, name: str) -> str:
    """The handle of the class of the package named `name`, as the element classes spell it."""
    return f"{_handles(mm)}::classAt({_type_position(mm, name)})"


def property_handle(mm: m.Metamodel, cls: m.ClassDef, p: m.Property) -> str:
    """The handle of the own property p of cls, as the element classes spell it."""
    return f"{_handles(mm)}::propertyOf({', '.join(map(str, property_position(mm, cls, p)))})"


def property_position(mm: m.Metamodel, cls: m.ClassDef, p: m.Property) -> tuple[int, int]:
    """Where the meta package holds the own property p of cls: its type's position and its own."""
    return _type_position(mm, cls.name), cls.properties.index(p)


def property_lookup(mm: m.Metamodel) -> str:
    """The function a row reaches its handle through, by the two positions."""
    return f"&{_handles(mm)}::propertyOf"


def type_handle(mm: m.Metamodel, kind: str, name: str) -> str:
    """The handle of a value type ("value_type") or enumeration of the package, as the element
    classes spell it."""
    if kind == "value_type":
        return f"{_handles(mm)}::valueTypeAt({_type_position(mm, name)})"
    if kind == "enum":
        return f"{_handles(mm)}::enumAt({next(i for i, e in enumerate(mm.enums_in_order()) if e.name == name)})"
    raise ValueError(f"no handle by position of a {kind}")


def factories_path(name: str) -> str:
    """The source that instantiates the factories of one type of the package."""
    return f"meta/factories/{name}.cpp"


# ---------------------------------------------------------------------------
# The value layer

ENUMERATIONS = "framework/values/enumerations.hpp"
REGISTRY_NAMES = "framework/values/registry_type_names.hpp"
ENUM_SERIALIZERS = "framework/values/enum_property_serializers.cpp"
VALUE_TYPE_META_HEADER = "framework/values/value_type_meta.hpp"
VALUE_TYPE_META_SOURCE = "framework/values/value_type_meta.cpp"


def record_stem(vt: m.ValueType) -> str:
    """File name stem of a value type: RateInfo -> rate_info."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", vt.name).lower()


def record_accessor(vt: m.ValueType) -> str:
    """Name stem of its accessors: RateInfo -> rateInfo."""
    return vt.name[0].lower() + vt.name[1:]


def record_files(vt: m.ValueType) -> list[str]:
    """The record's header and source, and its datatype serializer's header and source."""
    base = f"framework/values/{record_stem(vt)}"
    return [f"{base}.hpp", f"{base}.cpp", f"{base}_datatype_serializer.hpp", f"{base}_datatype_serializer.cpp"]


# ---------------------------------------------------------------------------
# Texts in C++


def u16(text: str) -> str:
    """A UTF-16 literal of the text."""
    out = []
    for ch in text:
        if ch in '\\"':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            out.append(f"\\u{ord(ch):04x}")
    return 'u"' + "".join(out) + '"'


def narrow(text: str) -> str:
    """A narrow literal of a text that needs no escape."""
    assert all(0x20 <= ord(ch) < 0x7F and ch not in '\\"' for ch in text), text
    return '"' + text + '"'


def uuid_bytes(text: str) -> str:
    data = _uuid.UUID(text).bytes
    return "boost::uuids::uuid{{" + ", ".join(f"0x{b:02x}" for b in data) + "}}"
