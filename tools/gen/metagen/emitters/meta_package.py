"""The meta package object and its members, the package as constant tables (every type,
property, operation, argument, primitive, enumeration and literal, each row naming its
handle by position among the members), the accessors of the element classes by position,
and per value type and enumeration the source that instantiates the factories and serializers
the tables point at (an element class's factories end its own source).

Member order is the creation order of the description (model.members). The rules of
start-up (made once, under the registry's lock, in one transaction) are hand-written once
in meta/package_start_up.hpp, and the creation and weaving from the tables once in
meta/build_package.cpp; the members source of each package (getInstance, the constructor
that releases the members on failure, initialize) hands them that package's tables.
"""

from __future__ import annotations

from pathlib import Path
from typing import NamedTuple

from .. import model as m
from ..names import (GENERATED_NOTE, META_HANDLES_HEADER, MEMBERS, PACKAGE_FACTS, PACKAGE_FACTS_HEADER, SUPPORT_NAMESPACE,
                     TABLES, VALUE_TYPE_HANDLES, VALUE_TYPE_HANDLES_HEADER, ENUMERATIONS, factories_path,
                     member_name, narrow, object_header, record_files, u16, uuid_bytes)
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

HANDLE_TYPE = {
    "package": "qf::zero::meta::Package",
    "class": "qf::zero::meta::Class",
    "value_type": "qf::zero::meta::DataType",
    "property": "qf::zero::meta::Property",
    "field": "qf::zero::meta::Property",
    "operation": "qf::zero::meta::Operation",
    "argument": "qf::zero::meta::Argument",
    "primitive": "qf::zero::meta::PrimitiveType",
    "enum": "qf::zero::meta::Enum",
    "literal": "qf::zero::meta::EnumLiteral",
}

class Instantiated(NamedTuple):
    """A function template the weave registers once per type, instantiated for each type in
    the element class's own source or, for a value type or an enumeration, in its source under
    meta/factories/ (declared in meta/type_factories.hpp, or meta/weave_steps.hpp for the
    serializers), spelt as the instantiation spells it."""
    template: str
    result: str
    parameters: str

    def of(self, mm: m.Metamodel, name: str) -> str:
        return f"{SUPPORT_NAMESPACE}::{self.template}<{mm.package.name}::{name}>"


_FACTORY_PARAMETERS = "const qf::zero::ModelElement&, const qf::zero::meta::Property&"
ELEMENT_COLLECTION = Instantiated("createElementCollection", "qf::zero::AbstractOwnedCollection*", _FACTORY_PARAMETERS)
PRIMITIVE_COLLECTION = Instantiated("createPrimitiveCollection", "qf::zero::AbstractOwnedCollection*", _FACTORY_PARAMETERS)
BUILDER = Instantiated("createBuilder", "std::unique_ptr<qf::zero::ModelElement::Builder>", "const qf::zero::Model&")
ENUM_SERIALIZERS = Instantiated("weaving::registerEnumerationSerializers", "void",
                                "qf::zero::meta::PropertySerializerRegistry&, const qf::zero::meta::Enum&")
DATATYPE_SERIALIZER = Instantiated("createDatatypeSerializer", "std::unique_ptr<qf::zero::meta::DatatypeSerializer>", "")


def _factory_types(mm: m.Metamodel) -> list[str]:
    """The types whose factories have a source of their own: an element class instantiates its
    factories in its own source (element_class_instantiations)."""
    return [vt.name for vt in mm.value_types] + [e.name for e in mm.enums]


def _outputs(mm: m.Metamodel) -> list[str]:
    return [object_header(mm), META_HANDLES_HEADER, TABLES, MEMBERS, VALUE_TYPE_HANDLES_HEADER, VALUE_TYPE_HANDLES,
            PACKAGE_FACTS_HEADER, PACKAGE_FACTS] + [factories_path(name) for name in _factory_types(mm)]


def _names(mm: m.Metamodel) -> list[tuple[m.Member, str]]:
    pairs = [(member, member_name(member)) for member in m.members(mm)]
    seen: dict[str, m.Member] = {}
    for member, name in pairs:
        if name in seen:
            raise ValueError(f"members {seen[name].label} and {member.label} would share the name {name}")
        seen[name] = member
    return pairs


# ---------------------------------------------------------------------------


def _bool(value: bool) -> str:
    return "true" if value else "false"


def _rows(template: str, rows) -> str:
    """The template once per row, without the last line break."""
    return render_each(template, rows).rstrip("\n")


def _header(mm: m.Metamodel, names: list[tuple[m.Member, str]]) -> str:
    declarations = _rows("meta_member_declaration.hpp.tmpl",
                         [{"type": HANDLE_TYPE[member.kind], "name": name} for member, name in names])
    return render("meta_package.hpp.tmpl", note=GENERATED_NOTE, package=mm.package.name,
                  meta_package=mm.package.meta_package, member_count=len(names), declarations=declarations)


class _Positions:
    """Where each member stands: its position among the package object's members by label."""

    def __init__(self, mm: m.Metamodel, names: dict[str, str]):
        self.mm = mm
        self.of = {member.label: member.position for member in m.members(mm)}
        self.name = names

    def type_ref(self, source: str, member: int | None = None, name: str | None = None) -> str:
        return render("meta_type_ref.cpp.tmpl", source=source, member=0 if member is None else member,
                      name="nullptr" if name is None else u16(name))

    def typed_by(self, type_name: str) -> str:
        """A property, argument or result is typed with the meta package's own handle of a type
        of the package or of the host-array primitive, else with the registry's type of that
        name, looked up afresh for each use."""
        ref = m.resolve_type(self.mm, type_name)
        if ref is None:
            raise ValueError(f"type {type_name} is unknown")
        if ref.kind == "primitive" and not self.mm.primitives[type_name].lookup:
            return self.type_ref("Member", self.of[f"primitive {type_name}"])
        if ref.kind in ("class", "value_type", "enum"):
            return self.type_ref("Member", self.of[f"{ref.kind} {type_name}"])
        return self.type_ref("Registry", name=type_name)

    def superclass(self, c: m.ClassDef) -> str:
        if c.base == m.MODEL_ELEMENT:
            return self.type_ref("ModelElement")
        if self.mm.class_named(c.base):
            return self.type_ref("Member", self.of["class " + c.base])
        return self.type_ref("RegistryClass", name=c.base)


def _property_row(mm: m.Metamodel, at: _Positions, t, p: m.Property) -> dict:
    label = f"{'field' if p.is_field else 'property'} {t.name}.{p.name}"
    default = "nullptr" if p.default is None or p.default.text is None else u16(p.default.text)
    key = "kNone" if p.flags not in m.KEYED_FLAGS else at.of[f"property {p.type_name}.{p.key}"]
    return {"name": u16(p.name), "uuid": narrow(m.element_uuid(mm, p.uuid_text, p.owner, p.name)),
            "member": at.of[label], "flags": p.flags, "comp": _bool(p.comp), "derived": _bool(p.derived),
            "ordered": _bool(p.ordered), "unique": _bool(p.unique), "has_default": _bool(p.default is not None),
            "default": default, "index": p.index or 0, "type": at.typed_by(p.type_name), "key": key,
            "qualification_unique": _bool(m.qualification_unique(p)), "handle": at.name[label]}


def _tables(mm: m.Metamodel, names: dict[str, str]) -> str:
    pkg = mm.package
    at = _Positions(mm, names)
    types, properties, operations, arguments = [], [], [], []
    for t in mm.types_in_order():
        is_class = isinstance(t, m.ClassDef)
        label = f"{'class' if is_class else 'value_type'} {t.name}"
        first_property, first_operation = len(properties), len(operations)
        properties += [_property_row(mm, at, t, p) for p in t.properties]
        for op in (t.operations if is_class else []):
            op_label = f"operation {t.name}.{op.name}"
            first_argument = len(arguments)
            for arg in op.arguments:
                arg_label = f"argument {t.name}.{op.name}.{arg.name}"
                arguments.append({
                    "name": u16(arg.name), "uuid": uuid_bytes(m.element_uuid(mm, arg.uuid_text, t.name, op.name, arg.name)),
                    "member": at.of[arg_label], "input": -1 if arg.input is None else int(arg.input),
                    "type": at.typed_by(arg.type_name), "lower": arg.lower, "upper": arg.upper,
                    "handle": at.name[arg_label]})
            operations.append({
                "name": u16(op.name), "uuid": uuid_bytes(m.element_uuid(mm, op.uuid_text, t.name, op.name)),
                "member": at.of[op_label], "abstract": _bool(op.abstract), "static": _bool(op.static),
                "public": _bool(op.public), "event": _bool(op.event), "first_argument": first_argument,
                "argument_count": len(op.arguments), "result": at.typed_by(op.result), "lower": op.lower,
                "upper": op.upper, "handle": at.name[op_label]})
        if is_class:
            collection, builder = element_class_factories(mm, t)
            serializer = "nullptr"
        else:
            collection, builder = _primitive_collection_factory(mm, t.name), "nullptr"
            serializer = "&" + DATATYPE_SERIALIZER.of(mm, _serializer(t.name))
        types.append({
            "name": u16(t.name), "native": narrow(t.name), "host": narrow(t.host),
            "uuid": narrow(m.element_uuid(mm, t.uuid_text, t.name)), "member": at.of[label],
            "is_class": _bool(is_class), "abstract": _bool(is_class and t.abstract),
            "first_property": first_property, "property_count": len(t.properties),
            "first_operation": first_operation, "operation_count": len(operations) - first_operation,
            "supertype": at.superclass(t) if is_class else at.type_ref("ModelElement"),
            "collection": collection, "builder": builder, "serializer": serializer,
            "handle": at.name[label]})
    primitives = [{"name": u16(name), "member": at.of[f"primitive {name}"], "handle": at.name[f"primitive {name}"]}
                  for name in pkg.primitive_members]
    enums, literals = [], []
    for e in mm.enums_in_order():
        first_literal = len(literals)
        for lit in e.literals:
            label = f"literal {e.name}.{lit.name}"
            literals.append({"name": u16(lit.name), "uuid": narrow(m.element_uuid(mm, lit.uuid_text, e.name, lit.name)),
                             "member": at.of[label], "value": lit.value, "handle": at.name[label]})
        enums.append({"name": u16(e.name), "native": narrow(e.name),
                      "uuid": narrow(m.element_uuid(mm, e.uuid_text, e.name)), "member": at.of[f"enum {e.name}"],
                      "first_literal": first_literal, "literal_count": len(e.literals),
                      "collection": _primitive_collection_factory(mm, e.name),
                      "serializers": "&" + ENUM_SERIALIZERS.of(mm, e.name), "handle": at.name[f"enum {e.name}"]})

    tables = [("kTypes", types, "meta_type_row.cpp.tmpl"), ("kProperties", properties, "meta_property_row.cpp.tmpl"),
              ("kOperations", operations, "meta_operation_row.cpp.tmpl"),
              ("kArguments", arguments, "meta_argument_row.cpp.tmpl"),
              ("kPrimitives", primitives, "meta_primitive_row.cpp.tmpl"), ("kEnums", enums, "meta_enum_row.cpp.tmpl"),
              ("kLiterals", literals, "meta_literal_row.cpp.tmpl")]
    # An empty table is still an array, of the one row no walk reaches: the spans are empty.
    bodies = {name: _rows(template, rows) if rows else "    {}," for name, rows, template in tables}
    spans = ", ".join(f"std::span({name}, {len(rows)})" for name, rows, _ in tables)
    declarations = _rows("meta_class_declaration.hpp.tmpl",
                         [{"name": c.name} for c in mm.classes]
                         + [{"name": n} for vt in mm.value_types for n in (vt.name, _serializer(vt.name))])
    return render("meta_tables.cpp.tmpl", note=GENERATED_NOTE, package=pkg.name, support=SUPPORT_NAMESPACE,
                  host_package=pkg.host_package, declarations=declarations, package_name=u16(pkg.name),
                  package_member=at.of[f"package {pkg.name}"], spans=spans,
                  types=bodies["kTypes"], properties=bodies["kProperties"], operations=bodies["kOperations"],
                  arguments=bodies["kArguments"], primitives=bodies["kPrimitives"], enums=bodies["kEnums"],
                  literals=bodies["kLiterals"])


def _serializer(value_type: str) -> str:
    return f"{value_type}DatatypeSerializer"


def element_class_instantiations(mm: m.Metamodel, c: m.ClassDef) -> tuple[list[str], list[str]]:
    """The explicit instantiations of an element class's factories, which its own source ends
    with (beside the collections they build, which it instantiates anyway), and the headers
    they need: the collection factory, and the builder factory when the class is concrete."""
    made = [ELEMENT_COLLECTION] + ([] if c.abstract else [BUILDER])
    return ([render("meta_factory_instantiation.cpp.tmpl", result=t.result, function=t.of(mm, c.name),
                    parameters=t.parameters) for t in made],
            ["meta/element_collection_factory.hpp"] + ([] if c.abstract else ["meta/builder_factory.hpp"]))


def element_class_factories(mm: m.Metamodel, c: m.ClassDef) -> tuple[str, str]:
    """The collection factory and the builder factory an element class is registered with:
    every class has a collection factory, only a concrete class a builder factory."""
    builder = "nullptr" if c.abstract else "&" + BUILDER.of(mm, c.name)
    return "&" + ELEMENT_COLLECTION.of(mm, c.name), builder


def _factories_source(mm: m.Metamodel, name: str, headers: list[str], made: list[tuple[Instantiated, str]]) -> str:
    return render("meta_factories.cpp.tmpl", note=GENERATED_NOTE, name=name,
                  includes=render_each("include.hpp.tmpl", [{"header": h} for h in headers]),
                  instantiations=render_each("meta_factory_instantiation.cpp.tmpl",
                                             [{"result": t.result, "function": t.of(mm, on), "parameters": t.parameters}
                                              for t, on in made]))


def _factories(mm: m.Metamodel) -> dict[str, str]:
    """Per value type and enumeration of the package, the source that instantiates what the
    tables point at for it: a value type's collection factory and datatype serializer; an
    enumeration's collection factory and serializers."""
    sources = {}
    for vt in mm.value_types:
        sources[vt.name] = _factories_source(
            mm, vt.name, [record_files(vt)[0], record_files(vt)[2], "meta/datatype_serializer_factory.hpp",
                          "meta/primitive_collection_factory.hpp"],
            [(PRIMITIVE_COLLECTION, vt.name), (DATATYPE_SERIALIZER, _serializer(vt.name))])
    for e in mm.enums:
        sources[e.name] = _factories_source(
            mm, e.name, [ENUMERATIONS, "meta/enumeration_serializers.hpp",
                         "meta/primitive_collection_factory.hpp"], [(PRIMITIVE_COLLECTION, e.name), (ENUM_SERIALIZERS, e.name)])
    return sources


def _primitive_collection_factory(mm: m.Metamodel, name: str) -> str:
    return "&" + PRIMITIVE_COLLECTION.of(mm, name)


def _members(mm: m.Metamodel, names: list[tuple[m.Member, str]]) -> str:
    return render("meta_members.cpp.tmpl", note=GENERATED_NOTE, meta_package=mm.package.meta_package, meta_header=object_header(mm),
                  namespace=mm.package.name, support=SUPPORT_NAMESPACE,
                  table=_rows("meta_member_entry.cpp.tmpl", [{"name": name} for _, name in names]).rstrip(","))


def _value_type_handles(mm: m.Metamodel, names: dict[str, str]) -> str:
    """The meta package's side of the values layer's value-type accessors."""
    if not mm.value_types:
        return render("value_type_handles_empty.cpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name)
    entries = []
    for vt in mm.value_types:
        fields = render_each("value_type_handles_field.cpp.tmpl",
                             [{"member": names[f"field {vt.name}.{p.name}"]} for p in vt.fields])
        entries.append({"name": vt.name, "type_member": names[f"value_type {vt.name}"],
                        "field_members": fields.rstrip("\n")})
    return render("value_type_handles.cpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name,
                  meta_header=object_header(mm).removeprefix("meta/"), meta_package=mm.package.meta_package,
                  entries=render_each("value_type_handles_entry.cpp.tmpl", entries).rstrip("\n") + "\n",
                  slots=render_each("value_type_handles_slot.cpp.tmpl", [{"name": vt.name} for vt in mm.value_types]))


def _package_facts(mm: m.Metamodel) -> tuple[str, str]:
    pkg = mm.package
    header = render("package_facts.hpp.tmpl", note=GENERATED_NOTE, namespace=pkg.name, root_uuid=pkg.root_package_uuid,
                    schema_uri=u16(pkg.schema_uri))
    platform = [p for p in pkg.imported_packages if not p.framework]
    uris = [{"uri": "qf::zero::meta::MetaRegistry::getFrameworkPackageUri()" if p.framework
             else f"{p.meta_package}::schemaUri()"} for p in pkg.imported_packages]
    source = render("package_facts.cpp.tmpl", note=GENERATED_NOTE, namespace=pkg.name, meta_package=pkg.meta_package,
                    meta_header=object_header(mm).removeprefix("meta/"),
                    includes=render_each("include.hpp.tmpl", [{"header": p.header} for p in platform]),
                    registrations=render_each("package_facts_registration.cpp.tmpl",
                                              [{"meta_package": p.meta_package} for p in platform]),
                    uris=render_each("package_facts_uri.cpp.tmpl", uris))
    return header, source


@emitter("meta_package", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    pairs = _names(mm)
    by_label = {member.label: name for member, name in pairs}
    write_if_changed(out_dir / object_header(mm), _header(mm, pairs))
    write_if_changed(out_dir / META_HANDLES_HEADER,
                     render("meta_handles.hpp.tmpl", note=GENERATED_NOTE, package=mm.package.name))
    write_if_changed(out_dir / TABLES, _tables(mm, by_label))
    for name, source in _factories(mm).items():
        write_if_changed(out_dir / factories_path(name), source)
    write_if_changed(out_dir / MEMBERS, _members(mm, pairs))
    write_if_changed(out_dir / VALUE_TYPE_HANDLES_HEADER,
                     render("value_type_handles.hpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name))
    write_if_changed(out_dir / VALUE_TYPE_HANDLES, _value_type_handles(mm, by_label))
    facts_header, facts = _package_facts(mm)
    write_if_changed(out_dir / PACKAGE_FACTS_HEADER, facts_header)
    write_if_changed(out_dir / PACKAGE_FACTS, facts)
