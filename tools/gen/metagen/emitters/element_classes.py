"""The element classes: for every class of the description a header and a source
under model/<domain>/ (domain: the description file the class stands in).

The emitted code is thin: a table of constant rows, one per own property (the
operations record of its kind and value type, index, handle position, field
offsets, initial value), and members that hand the level's rows to the walks of
framework/element/, which hold each rule once, and the rest to the base level.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from pathlib import Path
from typing import Optional

from .. import kinds, queries
from .. import model as m
from ..names import (ALL_ELEMENT_CLASSES, GENERATED_NOTE, META_HANDLES_HEADER, cap, class_handle, domain, file_stem,
                     header_path, owner_row_name, part_source_path, property_handle, row_name, source_path,
                     table_header_path)
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

FRAMEWORK = "qf::zero::ModelElement"
# The root of every class's change storage: it knows where its model's resolution records are.
ROOT_STORAGE = "qf::zero::resolution_record::RecordedStorage"
# A level that saves containments: its storage, whatever its bases, must be a recorded one.
RECORDED_CHECK = (f"\n    static_assert(std::is_base_of_v<{ROOT_STORAGE}, Storage>,\n"
                  "                  \"a storage that saves containments keeps the marks of their saves\");")


def imported_header(mm: m.Metamodel, cpp: str) -> str:
    """The header of an imported type the element classes use, as its [[import]] states it."""
    header = _imported_headers(mm).get(cpp)
    if header is None:
        raise ValueError(f"the imported type {cpp} states no header in its [[import]]")
    return header


def _imported_headers(mm: m.Metamodel) -> dict[str, str]:
    return {imp.cpp: imp.header for imp in mm.imports.values() if imp.header is not None}


def _outputs(mm: m.Metamodel) -> list[str]:
    out = []
    for cls in mm.classes:
        out += [header_path(cls), source_path(cls)]
        plan = split_plan(mm, cls)
        if plan is not None:
            out += [table_header_path(cls), *(part.path for part in plan.parts)]
    out.append(ALL_ELEMENT_CLASSES)
    return out


# What splits a large class's source. Its compile time follows what it instantiates: most of
# all the operations of each collection of children (with the members of the collection they
# reach), then the typed members of each property, and every source pays for reading the
# class's header. A class whose typed members weigh more than SPLIT_WEIGHT has them in
# sources of their own, each weighing PART_WEIGHT at most, where a property weighs 1 and
# COLLECTION_WEIGHT more when its collection's operations are not instantiated by an earlier
# property of the class. Its constructors and destructors, which destroy every collection it
# holds, go to a source of their own too when it holds more than LIFETIME_COLLECTIONS types of
# collection, with its factories and the collections that hold it; its query members when it
# has more than QUERY_MEMBERS. Every other class keeps one source.
SPLIT_WEIGHT = 48
PART_WEIGHT = 72
COLLECTION_WEIGHT = 4
LIFETIME_COLLECTIONS = 8
QUERY_MEMBERS = 64


@dataclass
class SourcePart:
    """One of the sources a large class's source is split into."""

    path: str
    what: str  # for the reader of the source: what it holds
    lifetime: bool = False
    queries: bool = False
    props: list = field(default_factory=list)  # the properties whose typed members it holds


@dataclass
class SplitPlan:
    parts: list
    lifetime: bool
    queries: bool


def _member_chunks(mm: m.Metamodel, cls: m.ClassDef) -> tuple[int, list[list[kinds.PropertyView]]]:
    """The weight of the class's typed members, and the members in parts of PART_WEIGHT at most."""
    chunks: list[list[kinds.PropertyView]] = [[]]
    total, weight, seen = 0, 0, set()
    for pv in kinds.own(mm, cls):
        ops = pv.kind.instantiated_ops(pv)
        w = 1 + (COLLECTION_WEIGHT if ops is not None and ops not in seen else 0)
        seen.add(ops)
        if chunks[-1] and weight + w > PART_WEIGHT:
            chunks.append([])
            weight = 0
        chunks[-1].append(pv)
        weight += w
        total += w
    return total, chunks


def split_plan(mm: m.Metamodel, cls: m.ClassDef) -> Optional[SplitPlan]:
    """The sources a large class's members go to besides its own; None for a class that keeps one."""
    total, chunks = _member_chunks(mm, cls)
    if total <= SPLIT_WEIGHT:
        return None
    props = kinds.own(mm, cls)
    lifetime = len({pv.collection for pv in props if pv.collection is not None}) > LIFETIME_COLLECTIONS
    query_count = len(queries.table(mm, cls).members) + len(queries.table(mm, cls).accessors)
    has_queries = query_count > QUERY_MEMBERS
    parts = []
    if lifetime:
        parts.append(SourcePart(part_source_path(cls, len(parts) + 1), "The constructors, destructors and factories",
                                lifetime=True))
    if has_queries:
        parts.append(SourcePart(part_source_path(cls, len(parts) + 1), "The query members", queries=True))
    for chunk in chunks:
        names = chunk[0].p.name if len(chunk) == 1 else f"{chunk[0].p.name} to {chunk[-1].p.name}"
        parts.append(SourcePart(part_source_path(cls, len(parts) + 1), f"The typed members of {names}", props=chunk))
    return SplitPlan(parts, lifetime, has_queries)


def _instance_sources(mm: m.Metamodel) -> dict[str, str]:
    """Per template that split classes' rows name, the one source that instantiates it: for an
    operations record of a collection, the part of the first property that holds such a
    collection; for the others, the own source of the first class that names it."""
    sources: dict[str, str] = {}
    for cls in mm.classes:
        plan = split_plan(mm, cls)
        for part in plan.parts if plan is not None else ():
            for pv in part.props:
                ops = pv.kind.instantiated_ops(pv)
                if ops is not None:
                    sources.setdefault(ops, part.path)
                for instance in pv.kind.row_instances(pv):
                    sources.setdefault(instance, source_path(cls))
    return sources


def package_base(mm: m.Metamodel, cls: m.ClassDef):
    """The package class the class derives from, or None (framework or imported base)."""
    return mm.class_named(cls.base)


def base_class(mm: m.Metamodel, cls: m.ClassDef):
    """The C++ class of the level below: a package class or an imported class, which has the
    same levels (Impl, Storage, BuilderImpl, BuilderBase); None at the framework's root."""
    base = package_base(mm, cls)
    if base is not None:
        return base.name
    imported = mm.imports.get(cls.base)
    return imported.cpp if imported is not None and imported.kind == "class" else None


def _row(pv: kinds.PropertyView) -> str:
    return render("element_row.tmpl", name=pv.p.name, row=pv.kind.row(pv))


def _row_array(name: str, props: list[kinds.PropertyView]) -> str:
    if not props:
        return f"    static constexpr const cv::element::PropertyRow* {name} = nullptr;\n"
    return (f"    static constexpr cv::element::PropertyRow {name}[] = {{\n" + "".join(_row(pv) for pv in props) + "    };\n")


def _field_runs(fields: list[int]) -> list[int]:
    """Each stored row's run of the field order: the field order goes up by index within each
    run, so a walk over changed rows visits the changed bits once per run (LevelRows)."""
    runs = [0] * len(fields)
    run = 0
    for before, k in zip([None, *fields], fields):
        if before is not None and k < before:
            run += 1
        runs[k] = run
    return runs


def _table(mm: m.Metamodel, props: list[kinds.PropertyView]) -> str:
    """The level's rows: the stored ones by index, the runs of their field order, the derived
    ones, each named for the class's typed members, and the rows each walk picks."""
    stored = sorted((pv for pv in props if pv.kind.stored), key=lambda pv: pv.index)
    derived = [pv for pv in props if not pv.kind.stored]
    first = stored[0].index if stored else 0
    if [pv.index for pv in stored] != list(range(first, first + len(stored))):
        raise ValueError(f"{props[0].cls.name}: the own properties' indexes are not one range")
    support = [line for pv in props for line in pv.kind.row_support(pv)]
    out = "".join(f"    {line}\n" for line in support)
    out += _row_array("rows", stored) + _row_array("derived", derived)
    fields = sorted(range(len(stored)), key=lambda k: stored[k].kind.field_group)
    runs = _field_runs(fields)
    field_run = "nullptr"
    if len(set(runs)) > 1:
        field_run = "fieldRun"
        out += f"    static constexpr std::uint8_t fieldRun[] = {{{', '.join(map(str, runs))}}};\n"
    picks, named = [], {}
    for walk in kinds.WALKS:
        chosen = tuple(k for k in (fields if walk.field_order else range(len(stored))) if walk.op in stored[k].kind.walks)
        if not chosen:
            continue
        if chosen not in named:
            named[chosen] = walk.rows
            out += f"    static constexpr std::uint8_t {walk.rows}[] = {{{', '.join(map(str, chosen))}}};\n"
        picks.append(f".{walk.picks} = {{{named[chosen]}, {len(chosen)}}}")
    if stored or derived:
        out += f"    static inline std::atomic<const void*> known[{len(stored) + len(derived)}]{{}};\n"
    known = "known" if stored or derived else "nullptr"
    level = [".rows = rows", f".first = {first}", f".count = {len(stored)}", f".fieldRun = {field_run}",
             f".fieldRuns = {len(set(runs))}", ".derived = derived", f".derivedCount = {len(derived)}", f".known = {known}",
             *picks]
    out += f"    static constexpr cv::element::LevelRows level{{{', '.join(level)}}};\n"
    out += "".join(f"    static constexpr const cv::element::PropertyRow& {row_name(pv.p)} = rows[{k}];\n" for k, pv in enumerate(stored))
    out += "".join(f"    static constexpr const cv::element::PropertyRow& {row_name(pv.p)} = derived[{k}];\n"
                   for k, pv in enumerate(derived))
    return out


def _accessors(props: list[kinds.PropertyView]) -> str:
    return "\n".join(line for pv in props for line in pv.kind.accessors(pv))


def _operation_type(mm: m.Metamodel, name: str, result: bool) -> str:
    """An operation's C++ type: a record by value as result and by const reference as argument,
    the framework's model by const reference, anything else by value."""
    t = m.resolve_type(mm, name)
    if t is None:
        raise ValueError(f"operation type {name} is not known")
    if t.kind == "class" and not result:
        return f"const {t.cpp}&"
    if t.kind == "native" and not t.cpp.endswith("*"):
        return f"const {t.cpp}&"
    return t.cpp


def hand_written_statics(cls: m.ClassDef) -> list[m.Operation]:
    """The static operations the description leaves to a hand-written definition."""
    return [op for op in cls.operations if op.static and op.name in cls.hand_written]


def _static_operation_decls(mm: m.Metamodel, cls: m.ClassDef) -> str:
    return render_each("element_static_operation.hpp.tmpl", (
        {"result": _operation_type(mm, op.result, True), "name": op.name,
         "params": ", ".join(f"{_operation_type(mm, a.type_name, False)} {a.name}" for a in op.arguments)}
        for op in hand_written_statics(cls)))


def _static_operation_includes(mm: m.Metamodel, cls: m.ClassDef) -> list[str]:
    types = [m.resolve_type(mm, n) for op in hand_written_statics(cls) for n in (op.result, *(a.type_name for a in op.arguments))]
    headers = _imported_headers(mm)
    return [headers[t.cpp] for t in types if t is not None and t.cpp in headers]


def _owner_rows(mm: m.Metamodel, cls: m.ClassDef) -> str:
    rows = []
    for p in cls.properties:
        for owner, mp in m.key_owners(mm, cls, p):
            rows.append(render("element_owner_row.tmpl", name=owner_row_name(owner, mp), owner=owner.name,
                               handle=property_handle(mm, owner, mp), getter=f"get{cap(mp.name)}"))
    return "".join(rows)


def _handle_members(cls: m.ClassDef, props: list[kinds.PropertyView]) -> tuple[str, str]:
    """The handle's getters and setters, which forward to the implementation object."""
    decls, defs = [], []
    for pv in props:
        for f in pv.kind.handle_members(pv):
            decls.append(f"    {f.ret} {f.name}({f.params}) const;")
            body = f"return impl()->{f.name}({f.args});" if f.ret != "void" else f"impl()->{f.name}({f.args});"
            defs.append(f"inline {f.ret} {cls.name}::{f.name}({f.params}) const {{ {body} }}")
    return "\n".join(decls) + ("\n" if decls else ""), "\n".join(defs) + ("\n" if defs else "")


def _member_defs(props: list[kinds.PropertyView]) -> str:
    out = [line for pv in props for line in pv.kind.member_definitions(pv)]
    out += [line for pv in props for line in pv.kind.builder_definitions(pv)]
    return "\n".join(out) + ("\n" if out else "")


def _builder_members(props: list[kinds.PropertyView]) -> tuple[str, list[str]]:
    lines, names = [], []
    for pv in props:
        more, more_names = pv.kind.builder_members(pv)
        lines += more
        names += more_names
    return "\n".join(lines), names


def held_collections(mm: m.Metamodel, cls: m.ClassDef) -> list[str]:
    """The element collections of the package that hold children of this class, in description
    order: the class's own source instantiates them once, and its header declares them extern
    so that no other translation unit instantiates them again."""
    out = []
    for owner in mm.classes:
        for pv in kinds.own(mm, owner):
            made = pv.kind.instantiated_collection(pv)
            if made is not None and pv.p.type_name == cls.name and made not in out:
                out.append(made)
    return out


def _instances(mm: m.Metamodel, cls: m.ClassDef, prefix: str) -> str:
    """What is instantiated once for the class, in its own source: the collections that hold
    its children (declared extern, with `prefix`, in its header) and, in the source only, the
    factories the meta package's tables point at for it."""
    from .meta_package import element_class_instantiations
    held = held_collections(mm, cls)
    factories, headers = ([], []) if prefix else element_class_instantiations(mm, cls)
    if not held and not factories:
        return ""
    what = [w for w, on in (("the collections that hold its children", held), ("its factories", factories)) if on]
    return render("element_collection_instances.tmpl", cls=cls.name, what=" and ".join(what),
                  includes="".join(f'#include "{h}"\n' for h in headers),
                  instances="".join(f"{prefix}template class {c};\n" for c in held) + "".join(factories))


def descendants(mm: m.Metamodel, cls: m.ClassDef) -> list[m.ClassDef]:
    return [c for c in mm.classes if cls in m.base_chain(mm, c)]


def _storage_fields(fields: str) -> str:
    """The old-value fields of a level's Storage, public so that the level's rows can locate them."""
    if not fields:
        return ""
    return "\n    // One old value per own property, in the field order of Impl.\n" + fields + "\n"


def _header(mm: m.Metamodel, cls: m.ClassDef) -> str:
    base = package_base(mm, cls)
    props = kinds.own(mm, cls)
    includes = ['#include "framework/element/element_types.hpp"']
    if base is not None:
        includes.append(f'#include "{header_path(base)}"')
    elif cls.base in mm.imports:
        includes.append(f'#include "{imported_header(mm, mm.imports[cls.base].cpp)}"')
    includes += [f'#include "{h}"' for h in queries.header_includes(mm, cls) + _static_operation_includes(mm, cls)]
    for pv in props:
        if pv.type_ref.kind == "class" and pv.p.type_name != cls.name:
            includes.append(f'#include "{header_path(mm.class_named(pv.p.type_name))}"')
        elif pv.type_ref.kind == "imported_class":
            includes.append(f'#include "{imported_header(mm, pv.cpp)}"')
    includes = sorted(set(includes), key=includes.index)
    stored = [pv for pv in props if pv.kind.stored]
    impl_order = sorted(stored, key=lambda pv: pv.kind.field_group)
    builder_order = sorted(stored, key=lambda pv: pv.kind.builder_group)
    fields = "\n".join(pv.kind.fields(pv)[0] for pv in impl_order)
    storage_fields = "\n".join(pv.kind.fields(pv)[1] for pv in impl_order)
    builder_fields = "\n".join(pv.kind.fields(pv)[2] for pv in builder_order)
    members, names = _builder_members(props)
    b = base_class(mm, cls)
    if b is None:
        base_handle, base_impl, base_storage = FRAMEWORK, f"{FRAMEWORK}::Impl", ROOT_STORAGE
        anchor, framework_builder = f"{FRAMEWORK}::Builder", "m_anchor"
        base_builder_base = f"{FRAMEWORK}::Builder"
        down_value = "return doSetOrAdd(p, v);"
        down_child = "return doSetOrAdd(p, child);"
    else:
        base_handle, base_impl, base_storage = b, f"{b}::Impl", f"{b}::Impl::Storage"
        anchor, framework_builder = f"{b}::Impl::BuilderImpl", "m_anchor.frameworkBuilder()"
        base_builder_base = f"{b}::Impl::BuilderBase<B>"
        down_value = "const long r = doSetOrAdd(p, v); return r != -1 ? r : m_anchor.doSetOrAddDown(p, v);"
        down_child = "const long r = doSetOrAdd(p, child); return r != -1 ? r : m_anchor.doSetOrAddDown(p, child);"
    concrete = "" if cls.abstract else render("element_concrete.hpp.tmpl", cls=cls.name, bits=m.indexed_total(mm, cls) + 1)
    concrete += render("element_wrapper.hpp.tmpl", cls=cls.name)
    create_decl = "" if cls.abstract else (
        f"    static {cls.name} create(const qf::zero::Model& model, const boost::uuids::uuid& uuid = Uuid());")
    create_decl += "\n" + _static_operation_decls(mm, cls) if hand_written_statics(cls) else ""
    access = "\n".join(f"    using {cls.name}::Impl::BuilderImpl::{n};" for n in names)
    handle_decls, handle_defs = _handle_members(cls, props)
    return render("element_class.hpp.tmpl", ns=mm.package.name, cls=cls.name, includes="\n".join(includes) + "\n", base_handle=base_handle,
                  base_impl=base_impl, base_storage=base_storage, create_decl=create_decl,
                  accessors=_accessors(props) + ("\n" if props else ""), fields=fields,
                  storage_fields=_storage_fields(storage_fields),
                  builder_anchor=anchor, framework_builder=framework_builder, down_value=down_value, down_child=down_child,
                  builder_members=members, builder_fields=builder_fields, base_builder_base=base_builder_base,
                  builder_base_access=access, concrete=concrete, handle_members=handle_decls,
                  handle_member_defs=handle_defs, queries=queries.declarations(mm, cls),
                  extern_instances=_instances(mm, cls, "extern "))


def _source_files(mm: m.Metamodel, cls: m.ClassDef) -> dict[str, str]:
    """The class's source and, for a large class, the table header and the parts it is split into."""
    props = kinds.own(mm, cls)
    rows = _table(mm, props) + _owner_rows(mm, cls)
    c = cls.name
    b = base_class(mm, cls)
    if b is None:
        base_impl, base_storage = f"{FRAMEWORK}::Impl", ROOT_STORAGE
        base_builder_arg = "builder.frameworkBuilder()"
        base_fill = base_cascade = ""
        base_builder_base = f"{FRAMEWORK}::Builder"
        anchor_expr = f"static_cast<{FRAMEWORK}::Builder&>(*this)"
    else:
        base_impl, base_storage = f"{b}::Impl", f"{b}::Impl::Storage"
        base_builder_arg = "builder.anchor()"
        base_fill = f"{b}::Impl::fillFromBuilder(builder.anchor());"
        base_cascade = f"{b}::Impl::cascadeCreation(builder.anchor());"
        base_builder_base = f"{b}::Impl::BuilderBase<B>"
        anchor_expr = f"static_cast<{b}::Impl::BuilderImpl&>(*this)"
    desc = [d for d in descendants(mm, cls) if not d.abstract]
    users = ([] if cls.abstract else [cls]) + desc
    inst = "".join(f"template class {c}::Impl::BuilderBase<{u.name}::Builder>;\n" for u in users)
    owners = {o.name: o for p in cls.properties for o, _ in m.key_owners(mm, cls, p)}
    owner_includes = "".join(f'#include "{header_path(d)}"\n' for d in owners.values() if d is not cls)
    desc_includes = "".join(f'#include "{header_path(d)}"\n' for d in [*desc, *owners.values()] if d is not cls)
    query_includes = "".join(f'#include "{h}"\n' for h in queries.source_includes(mm, cls) if h != META_HANDLES_HEADER)
    create_def = "" if cls.abstract else (
        f"{c} {c}::create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)\n"
        f"{{\n    return cv::element::create<{c}, Impl>(model, uuid);\n}}\n")
    # A level with collections loads its meta package when an element is made, as it did when it
    # made them up front: the collections, made on first use, read their property's handle, and
    # that first read must not load the package in the middle of another operation.
    has_collections = any(pv.kind.collection(pv) is not None for pv in props)
    package_load_line = (f"(void){class_handle(mm, cls.name)}; // loads the meta package before a collection needs it\n    "
                         if has_collections else "")
    # A constructor without a builder gives the level's fields their described defaults; the
    # builder's constructor takes every attribute from the builder or the same defaults.
    initial_lines = [line for pv in props if (line := pv.kind.initial_statement(pv))]
    body = ([package_load_line.strip()] if has_collections else []) + initial_lines
    package_load = "".join(["\n{\n", "".join(f"    {b}\n" for b in body), "}"]) if body else " {}"
    common = {"ns": mm.package.name, "cls": c, "domain": domain(cls), "file": file_stem(cls)}
    table = render("element_table.tmpl", cls=c, base_impl=base_impl, base_storage=base_storage, rows=rows)
    lifetime = {
        "impl_lifetime": render("element_impl_lifetime.tmpl", cls=c, base_impl=base_impl, package_load=package_load,
                                base_builder_arg=base_builder_arg, package_load_line=package_load_line),
        "storage_lifetime": render("element_storage_lifetime.tmpl", cls=c, base_storage=base_storage,
                                   recorded_check=RECORDED_CHECK if any(pv.kind.saves_containment for pv in props) else ""),
        "builder_lifetime": render("element_builder_lifetime.tmpl", cls=c)}
    plan = split_plan(mm, cls)
    main = {**common, "class_handle": class_handle(mm, cls.name), "meta_header": META_HANDLES_HEADER,
            "descendant_includes": desc_includes + query_includes, "table": table, **lifetime,
            "create_def": create_def, "base_fill": base_fill, "base_cascade": base_cascade,
            "member_defs": _member_defs(props), "count": m.indexed_total(mm, cls), "bits": m.indexed_total(mm, cls) + 1,
            "base_builder_base": base_builder_base, "anchor_expr": anchor_expr, "instantiations": inst,
            "query_defs": queries.definitions(mm, cls), "collection_instances": _instances(mm, cls, "")}
    if plan is None:
        return {source_path(cls): render("element_class.cpp.tmpl", main)}

    # The rows move to a header every part includes; each part holds what the plan gives it.
    table_include = f'#include "{table_header_path(cls)}"\n'
    own_ops = list(dict.fromkeys(o for pv in props if (o := pv.kind.instantiated_ops(pv)) is not None))
    row_instances = list(dict.fromkeys(i for pv in props for i in pv.kind.row_instances(pv)))
    homes = _instance_sources(mm)
    files = {table_header_path(cls): render(
        "element_table.hpp.tmpl", common, meta_header=META_HANDLES_HEADER, includes=owner_includes, table=table,
        extern_ops="".join(f"extern template const cv::element::PropertyOps {o};\n" for o in own_ops),
        extern_instances="".join(f"extern template {i};\n" for i in row_instances))}
    made_here = [i for i in row_instances if homes.get(i) == source_path(cls)]
    class_instances = main["collection_instances"]
    main.update(descendant_includes=table_include + desc_includes + ("" if plan.queries else query_includes),
                table="", member_defs="",
                collection_instances=("" if plan.lifetime else class_instances) + (
                    "\n// What the rows name, made here for every source of the class that reads them.\n" +
                    "".join(f"template {i};\n" for i in made_here) if made_here else ""))
    if plan.lifetime:
        main.update(impl_lifetime="", storage_lifetime="", builder_lifetime="")
    if plan.queries:
        main.update(query_defs="")
    files[source_path(cls)] = render("element_class.cpp.tmpl", main)
    for part in plan.parts:
        if part.lifetime:
            includes, text = table_include, "".join(lifetime[k] for k in ("impl_lifetime", "storage_lifetime")) + \
                "\n" + lifetime["builder_lifetime"]
        elif part.queries:
            includes = "".join(f'#include "{h}"\n' for h in queries.source_includes(mm, cls))
            text = queries.definitions(mm, cls)
        else:
            includes, text = table_include, _member_defs(part.props)
        made = [o for o in own_ops if homes.get(o) == part.path]
        instances = ("\n// The operations of the collections of children first held by these properties.\n" +
                     "".join(f"template const cv::element::PropertyOps {o};\n" for o in made)) if made else ""
        if part.lifetime:
            instances = class_instances
        files[part.path] = render("element_part.cpp.tmpl", common, what=part.what, includes=includes, body=text,
                                  instances=instances)
    return files


def class_files(mm: m.Metamodel, cls: m.ClassDef) -> dict[str, str]:
    """The class's header and sources, by their paths below the output folder."""
    return {header_path(cls): _header(mm, cls), **_source_files(mm, cls)}


@emitter("element_classes", _outputs)
def emit(mm: m.Metamodel, out: Path) -> None:
    for cls in mm.classes:
        for rel, text in class_files(mm, cls).items():
            write_if_changed(out / rel, text)
    everything = "".join(f'#include "{header_path(c)}"\n' for c in mm.classes)
    write_if_changed(out / ALL_ELEMENT_CLASSES, "#pragma once\n" + GENERATED_NOTE + everything)
