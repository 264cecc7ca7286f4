"""The meta package object: its members, the creation of every element in the
meta registry (instantiate) and the wiring that makes the types known by name
(weave).

Member order is the creation order of the description (model.members); the
hand-written meta/meta_package.cpp owns start-up, getInstance and the release
of the members on failure.
"""

from __future__ import annotations

import uuid as _uuid
from pathlib import Path

from .. import model as m
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

HEADER = "meta/meta_package_cv_zodoviro_info.hpp"
INSTANTIATE = "meta/instantiate_zodoviro_info_repo.cpp"
WEAVE = "meta/weave_zodoviro_info_repo.cpp"
MEMBERS = "meta/meta_package_members.cpp"
VALUE_TYPE_HANDLES_HEADER = "meta/value_type_handles.hpp"
VALUE_TYPE_HANDLES = "meta/value_type_handles.cpp"
PACKAGE_FACTS_HEADER = "meta/package_facts.hpp"
PACKAGE_FACTS = "meta/package_facts.cpp"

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

PREFIX = {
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

GENERATED_NOTE = "// Generated from metamodel/ by tools/gen. Do not edit.\n"


def _outputs(mm: m.Metamodel) -> list[str]:
    return [HEADER, INSTANTIATE, WEAVE, MEMBERS, VALUE_TYPE_HANDLES_HEADER, VALUE_TYPE_HANDLES,
            PACKAGE_FACTS_HEADER, PACKAGE_FACTS]


def member_name(member: m.Member) -> str:
    if member.kind == "package":
        return "rootPackage" if member.path == "<root>" else "package_" + member.path
    return PREFIX[member.kind] + member.path.replace(".", "_")


def _names(mm: m.Metamodel) -> list[tuple[m.Member, str]]:
    pairs = [(member, member_name(member)) for member in m.members(mm)]
    seen: dict[str, m.Member] = {}
    for member, name in pairs:
        if name in seen:
            raise ValueError(f"members {seen[name].label} and {member.label} would share the name {name}")
        seen[name] = member
    return pairs


def u16(text: str) -> str:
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
    assert all(0x20 <= ord(ch) < 0x7F and ch not in '\\"' for ch in text), text
    return '"' + text + '"'


def uuid_bytes(text: str) -> str:
    data = _uuid.UUID(text).bytes
    return "boost::uuids::uuid{{" + ", ".join(f"0x{b:02x}" for b in data) + "}}"


# ---------------------------------------------------------------------------


def _header(mm: m.Metamodel, names: list[tuple[m.Member, str]]) -> str:
    decls = "\n".join(f"    {HANDLE_TYPE[member.kind]} {name};" for member, name in names)
    return f"""{GENERATED_NOTE}#pragma once
// The process-wide object that registers the package {mm.package.name} and holds a
// handle of every element of it, in creation order.
#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/abstract_meta_package.hpp"

#include <cstddef>
#include <string>

namespace qf::zero::meta {{
class MetaRegistry;
class PropertySerializerRegistry;
}} // namespace qf::zero::meta

class {mm.package.meta_package} : public qf::zero::meta::AbstractMetaPackage {{
public:
    static constexpr std::size_t MEMBER_COUNT = {len(names)};

    // Made, and the package registered, on the first call; never destroyed. A failed
    // start-up leaves by its exception and the next call tries again.
    static {mm.package.meta_package}* getInstance();

    // The schema URI of the package's root package.
    static const std::u16string& schemaUri();

    // The member at `position` in creation order, for code that walks them all.
    const qf::zero::ModelElement& member(std::size_t position) const;

{decls}

private:
    {mm.package.meta_package}();
    void initialize();
    void instantiate_{mm.package.name}(qf::zero::meta::MetaRegistry* registry);
    void weave_{mm.package.name}(qf::zero::meta::MetaRegistry* registry, qf::zero::meta::PropertySerializerRegistry* serializers);
    // Empties every member, last first.
    void releaseMembers() noexcept;
}};
"""


def _instantiate(mm: m.Metamodel, names: dict[str, str]) -> str:
    pkg = mm.package
    lines: list[str] = []
    add = lines.append

    def prop_calls(member: str, p: m.Property) -> None:
        uuid_text = m.element_uuid(mm, p.uuid_text, p.owner, p.name)
        add(f"    {member} = createProperty({u16(p.name)}, static_cast<qf::zero::ValueFlags>({p.flags}), "
            f"{'true' if p.comp else 'false'}, {narrow(uuid_text)});")
        if p.derived:
            add(f"    {member}.impl()->setIsDerived(true);")
        if p.ordered:
            add(f"    {member}.impl()->setIsOrdered(true);")
        if p.unique:
            add(f"    {member}.impl()->setIsUnique(true);")
        if p.default is not None:
            value = "boost::none" if p.default.text is None else f"std::u16string({u16(p.default.text)})"
            add(f"    {member}.impl()->setDefaultValue({value});")
        if p.index is not None:
            add(f"    setPropertyIndex({member}, {p.index});")

    for t in mm.types_in_order():
        is_class = isinstance(t, m.ClassDef)
        kind = "class" if is_class else "value_type"
        member = names[f"{kind} {t.name}"]
        uuid_text = m.element_uuid(mm, t.uuid_text, t.name)
        add(f"    // {t.name}")
        if is_class:
            add(f"    {member} = createClass({u16(t.name)}, {narrow(t.host)}, {'true' if t.abstract else 'false'}, "
                f"{narrow(uuid_text)});")
        else:
            add(f"    {member} = createDataType({u16(t.name)}, {narrow(t.host)}, {narrow(uuid_text)});")
        for p in t.properties:
            prop_calls(names[f"{'field' if p.is_field else 'property'} {t.name}.{p.name}"], p)
        if is_class:
            for op in t.operations:
                op_member = names[f"operation {t.name}.{op.name}"]
                op_uuid = m.element_uuid(mm, op.uuid_text, t.name, op.name)
                add(f"    {op_member} = createOperation({u16(op.name)}, {uuid_bytes(op_uuid)});")
                add(f"    {op_member}.impl()->setIsAbstract({'true' if op.abstract else 'false'});")
                add(f"    {op_member}.impl()->setIsStatic({'true' if op.static else 'false'});")
                add(f"    {op_member}.impl()->setIsPublic({'true' if op.public else 'false'});")
                add(f"    {op_member}.impl()->setIsEvent({'true' if op.event else 'false'});")
                for arg in op.arguments:
                    arg_member = names[f"argument {t.name}.{op.name}.{arg.name}"]
                    arg_uuid = m.element_uuid(mm, arg.uuid_text, t.name, op.name, arg.name)
                    add(f"    {arg_member} = createArgument({u16(arg.name)}, {uuid_bytes(arg_uuid)});")
                    if arg.input is not None:
                        add(f"    {arg_member}.impl()->setIsInput({'true' if arg.input else 'false'});")

    add("")
    add("    // The framework's primitive types the package holds; each must be there before the next is asked for.")
    for name in pkg.primitive_members:
        member = names[f"primitive {name}"]
        add(f"    {member} = registry->getPrimitiveType({u16(name)});")
        add(f"    if (!{member}) {{")
        add(f"        qf::zero::reportException(qf0::messages::NoSuchType({u16(name)}));")
        add("    }")

    add("")
    for e in mm.enums_in_order():
        member = names[f"enum {e.name}"]
        add(f"    {member} = createEnum({u16(e.name)}, {narrow(m.element_uuid(mm, e.uuid_text, e.name))});")
        for lit in e.literals:
            lit_member = names[f"literal {e.name}.{lit.name}"]
            lit_uuid = m.element_uuid(mm, lit.uuid_text, e.name, lit.name)
            add(f"    {lit_member} = createEnumLiteral({u16(lit.name)}, {lit.value}, {narrow(lit_uuid)});")

    body = "\n".join(lines)
    return f"""{GENERATED_NOTE}// Creates every element of the package in the meta registry and keeps its handle.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <mutex>

void {pkg.meta_package}::instantiate_{pkg.name}(qf::zero::meta::MetaRegistry* registry)
{{
    std::lock_guard lock(registry->getMutex());
    const qf::zero::Model model = registry->getModel();
    auto thawer = registry->getFreezer().thaw();

    package_{pkg.name} = createPackage({u16(pkg.name)}, schemaUri() + u"/{pkg.name}");

{body}
}}
"""


def _weave(mm: m.Metamodel, names: dict[str, str]) -> str:
    pkg = mm.package
    package = f"package_{pkg.name}"
    lines: list[str] = []
    add = lines.append
    add(f"    {package}.impl()->setParentPackage(rootPackage);")
    for t in mm.types_in_order():
        is_class = isinstance(t, m.ClassDef)
        member = names[f"{'class' if is_class else 'value_type'} {t.name}"]
        add(f"    // {t.name}")
        add(f"    {member}.impl()->setOwningPackage({package});")
        if is_class:
            if t.base == m.MODEL_ELEMENT:
                add(f"    {member}.impl()->setSuperclass(qf::zero::ModelElement::metaClass());")
            elif mm.class_named(t.base):
                add(f"    {member}.impl()->setSuperclass({names['class ' + t.base]});")
            else:
                add(f"    {member}.impl()->setSuperclass(classByName(*registry, {u16(t.base)}));")
        add(f"    registerNames(*registry, {member}, {narrow(t.name)});")
    for e in mm.enums_in_order():
        member = names[f"enum {e.name}"]
        add(f"    // {e.name}")
        add(f"    {member}.impl()->setOwningPackage({package});")
        add(f"    {member}.impl()->setUnderlyingType(integerType());")
        for lit in e.literals:
            add(f"    {names[f'literal {e.name}.{lit.name}']}.impl()->setParentEnum({member});")
        add(f"    registerNames(*registry, {member}, {narrow(e.name)});")
    body = "\n".join(lines)
    return f"""{GENERATED_NOTE}// Wires what instantiate created: the package nesting, each type's owning package and
// supertype, the enumerations' literals, and the names the registry knows each type by.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/standard_types.hpp"

namespace {{

// The class a supertype names in another package, taken as the registry answers.
qf::zero::meta::Class classByName(const qf::zero::meta::MetaRegistry& registry, const std::u16string& name)
{{
    const qf::zero::meta::Type type = registry.getType(name);
    return qf::zero::meta::Class(static_cast<const qf::zero::meta::Class::Impl*>(type.impl()));
}}

const qf::zero::meta::PrimitiveType& integerType()
{{
    auto& cached = qf::zero::meta::StandardTypes::integerMeta;
    if (!cached) {{
        cached = qf::zero::meta::internal::getPrimitiveTypeFromMetaRegistry(u"Integer");
    }}
    return cached;
}}

void registerNames(qf::zero::meta::MetaRegistry& registry, const qf::zero::meta::Type& type, const char* name)
{{
    registry.registerTypeNames(type, std::string("{pkg.name}::") + name, std::string("{pkg.host_package}.") + name, "");
}}

}} // namespace

void {pkg.meta_package}::weave_{pkg.name}(qf::zero::meta::MetaRegistry* registry, qf::zero::meta::PropertySerializerRegistry*)
{{
{body}
}}
"""


def _members(mm: m.Metamodel, names: list[tuple[m.Member, str]]) -> str:
    pkg = mm.package
    table = "\n".join(f"        &{name}," for _, name in names)
    release = "\n".join(f"    {name}.reset();" for _, name in reversed(names))
    return f"""{GENERATED_NOTE}#include "meta/meta_package_cv_zodoviro_info.hpp"

#include <stdexcept>

const qf::zero::ModelElement& {pkg.meta_package}::member(std::size_t position) const
{{
    const qf::zero::ModelElement* const all[MEMBER_COUNT] = {{
{table}
    }};
    if (position >= MEMBER_COUNT) {{
        throw std::out_of_range("meta package member " + std::to_string(position) + " of " + std::to_string(MEMBER_COUNT));
    }}
    return *all[position];
}}

void {pkg.meta_package}::releaseMembers() noexcept
{{
{release}
}}
"""


def _value_type_handles(mm: m.Metamodel, names: dict[str, str]) -> str:
    """The meta package's side of the values layer's value-type accessors."""
    entries = []
    for vt in mm.value_types:
        fields = render_each("value_type_handles_field.cpp",
                             [{"member": names[f"field {vt.name}.{p.name}"]} for p in vt.fields])
        entries.append({"name": vt.name, "type_member": names[f"value_type {vt.name}"],
                        "field_members": fields.rstrip("\n")})
    return render("value_type_handles.cpp", note=GENERATED_NOTE, namespace=mm.package.name,
                  meta_header=HEADER.removeprefix("meta/"), meta_package=mm.package.meta_package,
                  entries=render_each("value_type_handles_entry.cpp", entries).rstrip("\n") + "\n",
                  slots=render_each("value_type_handles_slot.cpp", [{"name": vt.name} for vt in mm.value_types]))


def _package_facts(mm: m.Metamodel) -> tuple[str, str]:
    pkg = mm.package
    header = render("package_facts.hpp", note=GENERATED_NOTE, namespace=pkg.name, root_uuid=pkg.root_package_uuid,
                    schema_uri=u16(pkg.schema_uri))
    platform = [p for p in pkg.imported_packages if not p.framework]
    uris = [{"uri": "qf::zero::meta::MetaRegistry::getFrameworkPackageUri()" if p.framework
             else f"{p.meta_package}::schemaUri()"} for p in pkg.imported_packages]
    source = render("package_facts.cpp", note=GENERATED_NOTE, namespace=pkg.name, meta_package=pkg.meta_package,
                    meta_header=HEADER.removeprefix("meta/"),
                    includes=render_each("package_facts_include.cpp", [{"header": p.header} for p in platform]),
                    registrations=render_each("package_facts_registration.cpp",
                                              [{"meta_package": p.meta_package} for p in platform]),
                    uris=render_each("package_facts_uri.cpp", uris))
    return header, source


@emitter("meta_package", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    pairs = _names(mm)
    by_label = {member.label: name for member, name in pairs}
    write_if_changed(out_dir / HEADER, _header(mm, pairs))
    write_if_changed(out_dir / INSTANTIATE, _instantiate(mm, by_label))
    write_if_changed(out_dir / WEAVE, _weave(mm, by_label))
    write_if_changed(out_dir / MEMBERS, _members(mm, pairs))
    write_if_changed(out_dir / VALUE_TYPE_HANDLES_HEADER,
                     render("value_type_handles.hpp", note=GENERATED_NOTE, namespace=mm.package.name))
    write_if_changed(out_dir / VALUE_TYPE_HANDLES, _value_type_handles(mm, by_label))
    facts_header, facts = _package_facts(mm)
    write_if_changed(out_dir / PACKAGE_FACTS_HEADER, facts_header)
    write_if_changed(out_dir / PACKAGE_FACTS, facts)
