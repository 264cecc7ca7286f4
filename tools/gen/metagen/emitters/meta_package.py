"""The meta package object: its members, the creation of every element in the
meta registry (instantiate) and the wiring that makes the types known by name
(weave).

Member order is the creation order of the description (model.members). The rules of
start-up (made once, under the registry's lock, in one transaction) are hand-written once
in meta/package_start_up.hpp; the members source of each package (getInstance, the
constructor that releases the members on failure, initialize) hands it that package's
generated parts.
"""

from __future__ import annotations

from pathlib import Path
from typing import NamedTuple

from .. import model as m
from ..names import (GENERATED_NOTE, INSTANTIATE, MEMBERS, PACKAGE_FACTS, PACKAGE_FACTS_HEADER, SUPPORT_NAMESPACE,
                     VALUE_TYPE_HANDLES, VALUE_TYPE_HANDLES_HEADER, WEAVE, ENUMERATIONS, factories_path, header_path,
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
    that type's source under meta/factories/ (declared in meta/type_factories.hpp, or
    meta/weave_steps.hpp for the serializers), spelt as the instantiation spells it."""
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


def _factory_types(mm: m.Metamodel) -> list[str]:
    return [c.name for c in mm.classes] + [vt.name for vt in mm.value_types] + [e.name for e in mm.enums]


def _outputs(mm: m.Metamodel) -> list[str]:
    return [object_header(mm), INSTANTIATE, WEAVE, MEMBERS, VALUE_TYPE_HANDLES_HEADER, VALUE_TYPE_HANDLES,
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


def _call(member: str, call: str) -> str:
    return render("meta_member_call.cpp.tmpl", member=member, call=call)


def _header(mm: m.Metamodel, names: list[tuple[m.Member, str]]) -> str:
    declarations = _rows("meta_member_declaration.hpp.tmpl",
                         [{"type": HANDLE_TYPE[member.kind], "name": name} for member, name in names])
    return render("meta_package.hpp.tmpl", note=GENERATED_NOTE, package=mm.package.name,
                  meta_package=mm.package.meta_package, member_count=len(names), declarations=declarations)


def _property_rows(mm: m.Metamodel, member: str, p: m.Property) -> list[str]:
    uuid_text = m.element_uuid(mm, p.uuid_text, p.owner, p.name)
    rows = [render("meta_create_property.cpp.tmpl", member=member, name=u16(p.name), flags=p.flags, comp=_bool(p.comp),
                   uuid=narrow(uuid_text))]
    if p.derived:
        rows.append(_call(member, "setIsDerived(true)"))
    if p.ordered:
        rows.append(_call(member, "setIsOrdered(true)"))
    if p.unique:
        rows.append(_call(member, "setIsUnique(true)"))
    if p.default is not None:
        value = "boost::none" if p.default.text is None else f"std::u16string({u16(p.default.text)})"
        rows.append(_call(member, f"setDefaultValue({value})"))
    if p.index is not None:
        rows.append(render("meta_set_index.cpp.tmpl", member=member, index=p.index))
    return rows


def _operation_rows(mm: m.Metamodel, names: dict[str, str], t: m.ClassDef, op: m.Operation) -> list[str]:
    member = names[f"operation {t.name}.{op.name}"]
    rows = [render("meta_create_operation.cpp.tmpl", member=member, name=u16(op.name),
                   uuid=uuid_bytes(m.element_uuid(mm, op.uuid_text, t.name, op.name)))]
    for flag, value in (("Abstract", op.abstract), ("Static", op.static), ("Public", op.public), ("Event", op.event)):
        rows.append(_call(member, f"setIs{flag}({_bool(value)})"))
    for arg in op.arguments:
        arg_member = names[f"argument {t.name}.{op.name}.{arg.name}"]
        rows.append(render("meta_create_argument.cpp.tmpl", member=arg_member, name=u16(arg.name),
                           uuid=uuid_bytes(m.element_uuid(mm, arg.uuid_text, t.name, op.name, arg.name))))
        if arg.input is not None:
            rows.append(_call(arg_member, f"setIsInput({_bool(arg.input)})"))
    return rows


def _instantiate(mm: m.Metamodel, names: dict[str, str]) -> str:
    pkg = mm.package
    types: list[str] = []
    for t in mm.types_in_order():
        is_class = isinstance(t, m.ClassDef)
        member = names[f"{'class' if is_class else 'value_type'} {t.name}"]
        uuid_text = narrow(m.element_uuid(mm, t.uuid_text, t.name))
        if is_class:
            rows = [render("meta_create_class.cpp.tmpl", member=member, name=u16(t.name), host=narrow(t.host),
                           abstract=_bool(t.abstract), uuid=uuid_text)]
        else:
            rows = [render("meta_create_data_type.cpp.tmpl", member=member, name=u16(t.name), host=narrow(t.host),
                           uuid=uuid_text)]
        for p in t.properties:
            rows.extend(_property_rows(mm, names[f"{'field' if p.is_field else 'property'} {t.name}.{p.name}"], p))
        if is_class:
            for op in t.operations:
                rows.extend(_operation_rows(mm, names, t, op))
        body = "".join(rows)
        types.append(render("meta_create_type.cpp.tmpl", name=t.name,
                            rows="".join("    " + line if line else line for line in body.splitlines(True)).rstrip("\n")))

    primitives = _rows("meta_primitive_member.cpp.tmpl",
                       [{"member": names[f"primitive {name}"], "name": u16(name)} for name in pkg.primitive_members])
    enums: list[str] = []
    for e in mm.enums_in_order():
        enums.append(render("meta_create_enum.cpp.tmpl", member=names[f"enum {e.name}"], name=u16(e.name),
                            uuid=narrow(m.element_uuid(mm, e.uuid_text, e.name))))
        enums.extend(render("meta_create_literal.cpp.tmpl", member=names[f"literal {e.name}.{lit.name}"],
                            name=u16(lit.name), value=lit.value,
                            uuid=narrow(m.element_uuid(mm, lit.uuid_text, e.name, lit.name)))
                     for lit in e.literals)
    return render("meta_instantiate.cpp.tmpl", note=GENERATED_NOTE, meta_package=pkg.meta_package, package=pkg.name,
                  meta_header=object_header(mm),
                  package_name=u16(pkg.name), types="".join(types).rstrip("\n"), primitives=primitives,
                  enums="".join(enums).rstrip("\n"))


def element_class_factories(mm: m.Metamodel, c: m.ClassDef) -> tuple[str, str]:
    """The collection factory and the builder factory an element class is registered with:
    every class has a collection factory, only a concrete class a builder factory."""
    builder = "nullptr" if c.abstract else "&" + BUILDER.of(mm, c.name)
    return "&" + ELEMENT_COLLECTION.of(mm, c.name), builder


def _factories_source(mm: m.Metamodel, name: str, headers: list[str], made: list[Instantiated]) -> str:
    return render("meta_factories.cpp.tmpl", note=GENERATED_NOTE, name=name,
                  includes=render_each("include.hpp.tmpl", [{"header": h} for h in headers]),
                  instantiations=render_each("meta_factory_instantiation.cpp.tmpl",
                                             [{"result": t.result, "function": t.of(mm, name), "parameters": t.parameters}
                                              for t in made]))


def _factories(mm: m.Metamodel) -> dict[str, str]:
    """Per type of the package, the source that instantiates what the weave registers for it:
    an element class's collection factory and, when it is concrete, its builder factory; a
    value type's or an enumeration's collection factory and an enumeration's serializers."""
    sources = {}
    for c in mm.classes:
        sources[c.name] = _factories_source(
            mm, c.name, [header_path(c), "meta/builder_factory.hpp", "meta/element_collection_factory.hpp"],
            [ELEMENT_COLLECTION] + ([] if c.abstract else [BUILDER]))
    for vt in mm.value_types:
        sources[vt.name] = _factories_source(
            mm, vt.name, [record_files(vt)[0], "meta/primitive_collection_factory.hpp"], [PRIMITIVE_COLLECTION])
    for e in mm.enums:
        sources[e.name] = _factories_source(
            mm, e.name, [ENUMERATIONS, "meta/enumeration_serializers.hpp",
                         "meta/primitive_collection_factory.hpp"], [PRIMITIVE_COLLECTION, ENUM_SERIALIZERS])
    return sources


def _type_expression(mm: m.Metamodel, names: dict[str, str], type_name: str) -> str:
    """The handle a property, argument or result is typed with: the meta package's own
    handle of a type of the package or of the host-array primitive, else the registry's
    type of that name, looked up afresh for each use."""
    ref = m.resolve_type(mm, type_name)
    if ref is None:
        raise ValueError(f"type {type_name} is unknown")
    if ref.kind == "primitive" and not mm.primitives[type_name].lookup:
        return names[f"primitive {type_name}"]
    if ref.kind in ("class", "value_type", "enum"):
        return names[f"{ref.kind} {type_name}"]
    return f"requiredType(*registry, {u16(type_name)})"


def _superclass(mm: m.Metamodel, names: dict[str, str], c: m.ClassDef) -> str:
    if c.base == m.MODEL_ELEMENT:
        return "qf::zero::ModelElement::metaClass()"
    if mm.class_named(c.base):
        return names["class " + c.base]
    return f"requiredClass(*registry, {u16(c.base)})"


def _property_wiring(mm: m.Metamodel, names: dict[str, str], owner: str, t, p: m.Property) -> str:
    member = names[f"{'field' if p.is_field else 'property'} {t.name}.{p.name}"]
    key = "nullptr" if p.flags not in m.KEYED_FLAGS else "&" + names[f"property {p.type_name}.{p.key}"]
    return render("meta_wire_property.cpp.tmpl", member=member, owner=owner, type=_type_expression(mm, names, p.type_name),
                  key=key, qualification_unique=_bool(m.qualification_unique(p)))


def _operation_wiring(mm: m.Metamodel, names: dict[str, str], owner: str, c: m.ClassDef, op: m.Operation) -> list[str]:
    member = names[f"operation {c.name}.{op.name}"]
    rows = [_call(member, f"setOwningType({owner})")]
    rows += [render("meta_wire_argument.cpp.tmpl", member=names[f"argument {c.name}.{op.name}.{arg.name}"],
                    type=_type_expression(mm, names, arg.type_name), operation=member, lower=arg.lower,
                    upper=arg.upper)
             for arg in op.arguments]
    rows.append(render("meta_wire_result.cpp.tmpl", member=member, type=_type_expression(mm, names, op.result),
                       lower=op.lower, upper=op.upper))
    return rows


def _primitive_collection_factory(mm: m.Metamodel, name: str) -> str:
    return "&" + PRIMITIVE_COLLECTION.of(mm, name)


def _weave(mm: m.Metamodel, names: dict[str, str]) -> str:
    pkg = mm.package
    package = f"package_{pkg.name}"
    rows = [_call(package, "setParentPackage(rootPackage)")]
    for t in mm.types_in_order():
        is_class = isinstance(t, m.ClassDef)
        member = names[f"{'class' if is_class else 'value_type'} {t.name}"]
        rows.append(render("meta_comment.cpp.tmpl", name=t.name))
        rows.append(_call(member, f"setOwningPackage({package})"))
        if is_class:
            rows.append(_call(member, f"setSuperclass({_superclass(mm, names, t)})"))
        rows.extend(_property_wiring(mm, names, member, t, p) for p in t.properties)
        if is_class:
            for op in t.operations:
                rows.extend(_operation_wiring(mm, names, member, t, op))
            collection, builder = element_class_factories(mm, t)
        else:
            collection, builder = _primitive_collection_factory(mm, t.name), "nullptr"
        rows.append(render("meta_register_type.cpp.tmpl", member=member, collection_factory=collection,
                           builder_factory=builder))
        rows.append(render("meta_register_names.cpp.tmpl", member=member, name=narrow(t.name)))
        if not is_class:
            rows.append(render("meta_register_datatype_serializer.cpp.tmpl", member=member,
                               serializer=f"{pkg.name}::{t.name}DatatypeSerializer"))
    for e in mm.enums_in_order():
        member = names[f"enum {e.name}"]
        rows.append(render("meta_comment.cpp.tmpl", name=e.name))
        rows.append(_call(member, f"setOwningPackage({package})"))
        rows.append(_call(member, "setUnderlyingType(enumerationUnderlyingType())"))
        rows.extend(_call(names[f"literal {e.name}.{lit.name}"], f"setParentEnum({member})") for lit in e.literals)
        rows.append(render("meta_register_type.cpp.tmpl", member=member,
                           collection_factory=_primitive_collection_factory(mm, e.name), builder_factory="nullptr"))
        rows.append(render("meta_register_names.cpp.tmpl", member=member, name=narrow(e.name)))
        rows.append(render("meta_register_enum_serializers.cpp.tmpl", member=member, type=f"{pkg.name}::{e.name}"))
    includes = render_each("include.hpp.tmpl", [{"header": record_files(vt)[2]} for vt in mm.value_types])
    declarations = _rows("meta_class_declaration.hpp.tmpl", [{"name": c.name} for c in mm.classes])
    return render("meta_weave.cpp.tmpl", note=GENERATED_NOTE, meta_package=pkg.meta_package, package=pkg.name,
                  meta_header=object_header(mm), support=SUPPORT_NAMESPACE,
                  # A package with neither value types nor enumerations registers no serializers.
                  serializers="serializers" if mm.value_types or mm.enums else "",
                  host_package=pkg.host_package, serializer_includes=includes.rstrip("\n"),
                  class_declarations=declarations, body="".join(rows).rstrip("\n"))


def _members(mm: m.Metamodel, names: list[tuple[m.Member, str]]) -> str:
    return render("meta_members.cpp.tmpl", note=GENERATED_NOTE, meta_package=mm.package.meta_package, meta_header=object_header(mm),
                  namespace=mm.package.name, support=SUPPORT_NAMESPACE,
                  table=_rows("meta_member_entry.cpp.tmpl", [{"name": name} for _, name in names]),
                  release=_rows("meta_member_release.cpp.tmpl", [{"name": name} for _, name in reversed(names)]))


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
    write_if_changed(out_dir / INSTANTIATE, _instantiate(mm, by_label))
    write_if_changed(out_dir / WEAVE, _weave(mm, by_label))
    for name, source in _factories(mm).items():
        write_if_changed(out_dir / factories_path(name), source)
    write_if_changed(out_dir / MEMBERS, _members(mm, pairs))
    write_if_changed(out_dir / VALUE_TYPE_HANDLES_HEADER,
                     render("value_type_handles.hpp.tmpl", note=GENERATED_NOTE, namespace=mm.package.name))
    write_if_changed(out_dir / VALUE_TYPE_HANDLES, _value_type_handles(mm, by_label))
    facts_header, facts = _package_facts(mm)
    write_if_changed(out_dir / PACKAGE_FACTS_HEADER, facts_header)
    write_if_changed(out_dir / PACKAGE_FACTS, facts)
