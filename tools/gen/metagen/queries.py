"""Typed query members of the element classes: which properties a class query table holds,
in which order, which static query accessors a class has, and their C++ text.

A class query table (`X::Constrainables`) holds one member for each queryable property X
itself declares; its base is the table of X's base class, the imported class's own table for
an imported base, or the framework's at a root. Queryable are single-valued attributes whose
value is no value type and no host array, and element-typed properties of any multiplicity;
never a derived property. Members go attributes first, then single-valued element
properties, then many-valued ones, each group in property order. X has one static accessor
for every member of its whole table, base levels included, bound to X itself.

The element-class emitter calls `declarations` for the text inside a class's handle and
`definitions` for its source file; `header_includes` and `source_includes` name what that
text needs beyond the class's own headers.
"""

from __future__ import annotations

from dataclasses import dataclass
from typing import Optional

from . import kinds
from . import model as m
from .names import META_HANDLES_HEADER, property_handle
from .templates import render, render_each

ATTRIBUTE = kinds.ATTRIBUTE
RELATION = kinds.RELATION

FRAMEWORK_TABLE = "qf::zero::ModelElement::Constrainables"
QUERY_HEADER = "framework/query/constrainable_kinds.hpp"

# The constructors' parameter names; a member of the same name would shadow one.
_PARAMETERS = ("query", "cls", "mode", "queryAndMode")


@dataclass(frozen=True)
class QueryEntry:
    """One member of a class query table, and the accessor of the same name."""

    name: str  # member and accessor name: the registered name with a lower-case initial
    registered: str  # the property's registered name
    kind: str  # ATTRIBUTE or RELATION
    value_type: str  # C++: the attribute's value type (inside the optional) or the element class
    optional: bool  # the attribute is held as boost::optional
    index: Optional[int]  # the property index; None for an imported base's property
    level: str  # the class, or imported class, whose table holds the member
    handle: str  # C++ expression of the property's handle
    header: Optional[str]  # header the handle expression needs beyond the package's meta package


@dataclass(frozen=True)
class QueryTable:
    name: str
    cpp: str  # C++ name of the element class
    base: str  # C++ name of the base table
    members: tuple[QueryEntry, ...]  # own members, in table order
    accessors: tuple[QueryEntry, ...]  # every member of the whole table, base levels first


def query_name(registered: str) -> str:
    """Members and accessors lower the first letter only: "CGIsCalled" gives cGIsCalled."""
    return registered[:1].lower() + registered[1:]


def query_kind(mm: m.Metamodel, p: m.Property) -> Optional[str]:
    """ATTRIBUTE, RELATION, or None for a property without constrainable: its kind decides."""
    if p.is_field:
        return None
    return kinds.kind_of(mm, p).query_member(mm, p)


def _group(mm: m.Metamodel, p: m.Property) -> int:
    return kinds.kind_of(mm, p).query_group


def _own_members(mm: m.Metamodel, cls: m.ClassDef) -> tuple[QueryEntry, ...]:
    picked = [(kind, p) for p in cls.properties if (kind := query_kind(mm, p))]
    picked.sort(key=lambda kp: (_group(mm, kp[1]), kp[1].index))
    entries = []
    for kind, p in picked:
        handle = property_handle(mm, cls, p)
        entries.append(QueryEntry(query_name(p.name), p.name, kind, m.resolve_type(mm, p.type_name).cpp,
                                  kind == ATTRIBUTE and p.flags == m.OPTIONAL_SINGLE, p.index, cls.name, handle, None))
    return tuple(entries)


def _imported_entries(mm: m.Metamodel, top: m.ClassDef) -> tuple[QueryEntry, ...]:
    """What an imported base brings to its subclasses' queries. Its own table is the base level
    of theirs, so its properties get no member here, but each subclass has accessors of its own
    for those its [[import]] lists; the imported package's other properties have none."""
    if top.base == m.MODEL_ELEMENT:
        return ()
    imp = mm.imports.get(top.base)
    if imp is None or imp.query_properties is None:
        raise ValueError(f"{top.where}: the imported base {top.base} states no query_properties in its [[import]]")
    header = next((p.header for p in mm.package.imported_packages if p.meta_package == imp.meta_package), None)
    return tuple(QueryEntry(query_name(qp.name), qp.name, RELATION, qp.element, False, None, top.base,
                            f"::{imp.meta_package}::getInstance()->{qp.handle}", header)
                 for qp in imp.query_properties)


def _table(mm: m.Metamodel, cls: m.ClassDef) -> QueryTable:
    chain = m.base_chain(mm, cls)
    top = chain[-1] if chain else cls
    if cls.base == m.MODEL_ELEMENT:
        base = FRAMEWORK_TABLE
    elif mm.class_named(cls.base):
        base = f"{mm.package.name}::{cls.base}::Constrainables"
    else:
        base = f"{mm.imports[cls.base].cpp}::Constrainables"
    members = _own_members(mm, cls)
    accessors = _imported_entries(mm, top)
    for level in [*reversed(chain), cls]:
        accessors += members if level is cls else _own_members(mm, level)
    _check_names(cls, members, accessors)
    return QueryTable(cls.name, f"{mm.package.name}::{cls.name}", base, members, accessors)


def _check_names(cls: m.ClassDef, members: tuple[QueryEntry, ...], accessors: tuple[QueryEntry, ...]) -> None:
    seen: dict[str, str] = {}
    for entry in accessors:
        if entry.name in seen:
            raise ValueError(f"{cls.where}: properties {seen[entry.name]} and {entry.registered} "
                             f"would share the query accessor {entry.name}()")
        seen[entry.name] = entry.registered
    for entry in members:
        if entry.name in _PARAMETERS:
            raise ValueError(f"{cls.where}: the query member {entry.name} would hide a constructor parameter")


def table(mm: m.Metamodel, cls: m.ClassDef) -> QueryTable:
    return _table(mm, cls)


def tables(mm: m.Metamodel) -> list[QueryTable]:
    """The query table of every class, in the description's class order."""
    return [_table(mm, cls) for cls in mm.classes]


# ---------------------------------------------------------------------------
# C++ text


def _template_args(entry: QueryEntry) -> str:
    return f"{entry.value_type}, true" if entry.optional else entry.value_type


def member_type(entry: QueryEntry) -> str:
    form = "AttributeMember" if entry.kind == ATTRIBUTE else "RelationMember"
    return f"qf::zero::query::{form}<{_template_args(entry)}>"


def accessor_type(entry: QueryEntry, cls_cpp: str) -> str:
    form = "AttributeAccessor" if entry.kind == ATTRIBUTE else "RelationAccessor"
    return f"qf::zero::query::{form}<{cls_cpp}, {_template_args(entry)}>"


def declarations(mm: m.Metamodel, cls: m.ClassDef) -> str:
    """The nested `Constrainables` and the static accessors, for the public part of the handle."""
    t = table(mm, cls)
    members = render_each("query_member.hpp.tmpl", ({"type": member_type(e), "name": e.name} for e in t.members))
    accessors = render_each("query_accessor.hpp.tmpl",
                            ({"type": accessor_type(e, t.cpp), "name": e.name} for e in t.accessors))
    text = render("query_table.hpp.tmpl", base=t.base, members=members)
    return text + ("\n" + render("query_accessors.hpp.tmpl", accessors=accessors) if accessors else "")


def definitions(mm: m.Metamodel, cls: m.ClassDef) -> str:
    """The table's constructors and the accessors, for the class's source file at namespace scope."""
    t = table(mm, cls)
    inits = render_each("query_member_init.cpp.tmpl", ({"name": e.name, "handle": e.handle} for e in t.members))
    accessors = render_each("query_accessor.cpp.tmpl",
                            ({"cls": t.cpp, "type": accessor_type(e, t.cpp), "name": e.name, "handle": e.handle}
                             for e in t.accessors), "\n")
    text = render("query_table.cpp.tmpl", cls=t.cpp, base=t.base, member_inits=inits)
    return text + ("\n" + render("query_accessors.cpp.tmpl", accessors=accessors) if accessors else "")


def header_includes(mm: m.Metamodel, cls: m.ClassDef) -> list[str]:
    """What `declarations` needs beyond the value types of the class's attributes and its base's header."""
    return [QUERY_HEADER]


def source_includes(mm: m.Metamodel, cls: m.ClassDef) -> list[str]:
    """What `definitions` needs beyond the class's own header."""
    t = table(mm, cls)
    extra = sorted({e.header for e in t.accessors if e.header})
    return [QUERY_HEADER, META_HANDLES_HEADER, *extra]
