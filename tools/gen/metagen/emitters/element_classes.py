"""The element classes: for every class of the description a header and a source
under model/<domain>/ (domain: the description file the class stands in).

The emitted code is thin: a table of descriptor rows, one per own property
(index, handle, kind, member pointers, initial value), and one-line members
that hand the table to the templates of framework/element/, which hold each
rule once.
"""

from __future__ import annotations

from pathlib import Path

from .. import model as m
from .. import queries
from ..names import ALL_ELEMENT_CLASSES, cap, domain, file_stem, header_path, low, object_header, owner_row_name, source_path
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

FRAMEWORK = "qf::zero::ModelElement"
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
    out.append(ALL_ELEMENT_CLASSES)
    return out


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


def value_type(mm: m.Metamodel, p: m.Property) -> str:
    t = m.resolve_type(mm, p.type_name)
    if t.kind == "primitive" and t.name == "KyArray":
        return "kyArray_tag*"
    return t.cpp


def item_class(mm: m.Metamodel, p: m.Property) -> str:
    return m.resolve_type(mm, p.type_name).cpp


def initial_value(mm: m.Metamodel, p: m.Property, cpp: str) -> str:
    t = m.resolve_type(mm, p.type_name)
    text = p.default.text if p.default is not None else None
    if m.property_kind(p) == "optional_attribute":
        return "boost::none" if text is None else f"boost::optional<{cpp}>({_literal(t, text, cpp)})"
    if text is None:
        return f"static_cast<{cpp}>(0)" if cpp in ("unsigned int", "unsigned long") else f"{cpp}{{}}"
    return _literal(t, text, cpp)


def _literal(t: m.TypeRef, text: str, cpp: str) -> str:
    if t.kind == "enum":
        return f"{t.cpp}::{text}"
    if t.kind == "imported_enum":
        # The numbers of another package's literals are not this package's to rely on: its
        # attribute starts at 0, whichever literal the description registers as default.
        return f"static_cast<{cpp}>(0)"
    if t.cpp == "std::u16string":
        return 'std::u16string(u"' + text.replace("\\", "\\\\").replace('"', '\\"') + '")'
    if t.cpp == "std::string":
        return 'std::string("' + text.replace("\\", "\\\\").replace('"', '\\"') + '")'
    if t.cpp == "bool":
        return text
    return f"static_cast<{cpp}>({text})"


class Prop:
    """What the emitter needs of one own property."""

    def __init__(self, mm: m.Metamodel, cls: m.ClassDef, p: m.Property):
        self.p = p
        self.kind = m.property_kind(p)
        self.name = cap(p.name)
        self.field = "m_" + low(p.name)
        self.handle = f"prop_{cls.name}_{p.name}"
        self.index = p.index or 0
        t = m.resolve_type(mm, p.type_name)
        self.type_ref = t
        if self.kind == "attribute" and t.name == "KyArray":
            self.kind = "host_array"
        cpp = value_type(mm, p) if not t.is_element else item_class(mm, p)
        self.cpp = cpp
        k = self.kind
        if k == "attribute":
            self.value = cpp
            self.template = "Attribute"
        elif k == "optional_attribute":
            self.value = f"boost::optional<{cpp}>"
            self.template = "OptionalAttribute"
        elif k == "host_array":
            self.value = "cv::element::HostArrayCopy"
            self.template = "HostArray"
        elif k == "derived_attribute":
            self.value = cpp
            self.template = "DerivedAttribute"
        elif k == "child":
            self.value = cpp
            self.template = "Child"
        elif k in ("value_sequence", "value_set"):
            coll = "PrimitiveSequence" if k == "value_sequence" else "PrimitiveSet"
            self.collection = f"qf::zero::{coll}<{cpp}>"
            self.value = f"std::unique_ptr<{self.collection}>"
            self.template = "ValueList"
        else:
            if k == "child_sequence":
                self.collection = f"qf::zero::ElementSequence<{cpp}>"
            elif k == "child_set":
                self.collection = f"qf::zero::UnorderedElementSet<{cpp}>"
            elif k == "child_map":
                self.collection = f"qf::zero::ElementMap<{m.resolve_type(mm, p.key_type).cpp}, {cpp}>"
            else:
                self.collection = f"qf::zero::ElementMultimap<int, {cpp}>"
            self.value = f"std::unique_ptr<{self.collection}>"
            self.template = "ChildList"
        self.initial = initial_value(mm, p, cpp) if k in ("attribute", "optional_attribute") else None

    @property
    def group(self) -> int:
        """Field order: attributes, single children, collections of children."""
        return {"child": 1, "child_sequence": 2, "child_set": 2, "child_map": 2, "child_multimap": 2}.get(self.kind, 0)

    @property
    def builder_group(self) -> int:
        return {"value_sequence": 1, "value_set": 1, "child": 2}.get(self.kind, 3 if self.group == 2 else 0)

    @property
    def built_type(self) -> str:
        if self.kind in ("value_sequence", "value_set"):
            return f"std::vector<{self.cpp}>"
        if self.kind == "child":
            return "std::unique_ptr<qf::zero::ModelElement::Builder>"
        if self.group == 2:
            return "std::vector<std::unique_ptr<qf::zero::ModelElement::Builder>>"
        return self.value


def own_props(mm: m.Metamodel, cls: m.ClassDef) -> list[Prop]:
    return [Prop(mm, cls, p) for p in cls.properties]


def _row(cls: m.ClassDef, pr: Prop, mm: m.Metamodel) -> str:
    extra = []
    if pr.kind == "derived_attribute":
        extra.append(f"static Type read(const Impl& self) {{ return self.get{pr.name}(); }}")
        extra.append(f"static void write(Impl& self, const Type& v) {{ self.set{pr.name}(v); }}")
    else:
        if pr.kind in ("attribute", "optional_attribute"):
            # Reflective writes go through the class's own setter, so a map entry's key
            # attribute is re-filed in its owner's map like a typed write.
            extra.append(f"static void write(Impl& self, const Type& v) {{ self.set{pr.name}(v); }}")
        extra.append(f"static constexpr auto field = &Impl::{pr.field};")
        extra.append(f"static constexpr auto old = &Storage::{pr.field};")
        extra.append(f"static constexpr auto built = &BuilderImpl::{pr.field};")
    if pr.initial is not None:
        extra.append(f"static Type initial() {{ return {pr.initial}; }}")
    if pr.group == 0 and pr.kind not in ("value_sequence", "value_set"):
        extra.append(f"static qf::zero::meta::Type type() {{ return {_type_expr(pr)}; }}")
    if pr.group == 2 or pr.kind in ("value_sequence", "value_set"):
        extra.append(f"using Collection = {pr.collection};")
    if pr.kind in ("value_sequence", "value_set") or pr.group >= 1:
        extra.append(f"using Item = {pr.cpp};")
    if pr.kind in ("child_map", "child_multimap"):
        entry = mm.class_named(pr.p.type_name)
        key = next(k for k in m.flat_properties(mm, entry) if k.name == pr.p.key)
        key_type = "int" if pr.kind == "child_multimap" else m.resolve_type(mm, pr.p.key_type).cpp
        extra.append(f"static {key_type} key({pr.cpp}::Impl* e) {{ return {key_type}(e->get{cap(key.name)}()); }}")
    return render("element_row.tmpl", name="P_" + pr.name, type=pr.value if pr.kind != "host_array" else "kyArray_tag*",
                  index=pr.index, handle=pr.handle, extra="\n        ".join(extra))


def _type_expr(pr: Prop) -> str:
    """The metamodel type of an attribute's values."""
    t = pr.type_ref
    if t.kind == "primitive":
        cpp = "kyArray_tag*" if pr.kind == "host_array" else t.cpp
        return f"qf::zero::values::standardTypeOf<{cpp}>()"
    if t.kind == "enum":
        return f"pkg().enum_{t.name}"
    if t.kind == "value_type":
        return f"pkg().type_{t.name}"
    return f'qf::zero::values::registryType(u"{t.name}")'


def _accessors(cls: m.ClassDef, props: list[Prop]) -> str:
    lines = []
    for pr in props:
        n = pr.name
        k = pr.kind
        if k == "attribute" or k == "optional_attribute":
            lines.append(f"    const {pr.value}& get{n}() const noexcept {{ return {pr.field}; }}")
            lines.append(f"    void set{n}(const {pr.value}& value);")
        elif k == "host_array":
            lines.append("    // The element's own copy, or null. It stays the element's and is valid only while the element\n"
                         "    // holds it: the next set, a rollback and the element's end release it; keep a copy to keep it.")
            lines.append(f"    const kyArray_tag* get{n}() const noexcept {{ return {pr.field}.get(); }}")
            lines.append(f"    void set{n}(const kyArray_tag* array);")
        elif k == "derived_attribute":
            lines.append(f"    {pr.value} get{n}() const;")
            lines.append(f"    void set{n}(const {pr.value}& value);")
        elif k == "child":
            lines.append(f"    {pr.cpp} get{n}() const;")
            lines.append(f"    bool has{n}() const noexcept {{ return bool({pr.field}); }}")
            lines.append(f"    void set{n}(const {pr.cpp}& child);")
            lines.append(f"    void basicSet{n}(const {pr.cpp}& child) {{ {pr.field} = child; }}")
            if pr.type_ref.kind in ("class", "imported_class"):
                lines.append(f"    {pr.cpp} createInto{n}({pr.cpp}::BuilderWrapper wrapper, const boost::uuids::uuid& uuid = {pr.cpp}::Uuid());")
        elif k in ("value_sequence", "value_set"):
            lines.append(f"    {pr.collection}& get{n}() const noexcept {{ return *{pr.field}; }}")
            lines.append(f"    {pr.collection}& get{n}Mutable() noexcept {{ return *{pr.field}; }}")
            lines.append(f"    bool has{n}() const noexcept {{ return {pr.field} && !{pr.field}->empty(); }}")
        else:
            lines.append(f"    {pr.collection}& get{n}() const;")
            lines.append(f"    {pr.collection}& get{n}Mutable() {{ return get{n}(); }}")
            lines.append(f"    bool has{n}() const noexcept;")
            if pr.type_ref.kind in ("class", "imported_class"):
                lines.append(f"    {pr.cpp} createInto{n}({pr.cpp}::BuilderWrapper wrapper, const boost::uuids::uuid& uuid = {pr.cpp}::Uuid());")
    return "\n".join(lines)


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
                               handle=f"prop_{owner.name}_{mp.name}", getter=f"get{cap(mp.name)}"))
    return "".join(rows)


def _handle_members(cls: m.ClassDef, props: list[Prop]) -> tuple[str, str]:
    """The handle's getters and setters, which forward to the implementation object."""
    decls, defs = [], []
    c = cls.name

    def forward(ret: str, name: str, params: str, args: str, const: bool) -> None:
        q = " const" if const else ""
        decls.append(f"    {ret} {name}({params}){q};")
        body = f"return impl()->{name}({args});" if ret != "void" else f"impl()->{name}({args});"
        defs.append(f"inline {ret} {c}::{name}({params}){q} {{ {body} }}")

    for pr in props:
        n, k = pr.name, pr.kind
        if k in ("attribute", "optional_attribute", "derived_attribute"):
            forward(pr.value, f"get{n}", "", "", True)
            forward("void", f"set{n}", f"const {pr.value}& value", "value", True)
        elif k == "host_array":
            forward("const kyArray_tag*", f"get{n}", "", "", True)
            forward("void", f"set{n}", "const kyArray_tag* array", "array", True)
        elif k == "child":
            forward(pr.cpp, f"get{n}", "", "", True)
            forward("void", f"set{n}", f"const {pr.cpp}& child", "child", True)
        else:
            forward(f"{pr.collection}&", f"get{n}", "", "", True)
    return "\n".join(decls) + ("\n" if decls else ""), "\n".join(defs) + ("\n" if defs else "")


def _member_defs(mm: m.Metamodel, cls: m.ClassDef, props: list[Prop]) -> str:
    out = []
    c = cls.name
    for pr in props:
        n = pr.name
        row = f"T_{c}::P_{n}"
        k = pr.kind
        owners = m.key_owners(mm, cls, pr.p) if k == "attribute" else []
        if owners:
            rows = ", ".join(f"T_{c}::{owner_row_name(o, mp)}" for o, mp in owners)
            out.append(f"void {c}::Impl::set{n}(const {pr.value}& value) {{ cv::element::setKey<{row}, {rows}>(*this, value); }}")
        elif k in ("attribute", "optional_attribute"):
            out.append(f"void {c}::Impl::set{n}(const {pr.value}& value) {{ cv::element::setAttribute<{row}>(*this, value); }}")
        elif k == "host_array":
            out.append(f"void {c}::Impl::set{n}(const kyArray_tag* array) {{ cv::element::setHostArray<{row}>(*this, array); }}")
        elif k == "child":
            out.append(f"{pr.cpp} {c}::Impl::get{n}() const {{ return cv::element::getChild<{row}>(*this); }}")
            out.append(f"void {c}::Impl::set{n}(const {pr.cpp}& child) {{ cv::element::setChild<{row}>(*this, child); }}")
        elif pr.group == 2:
            out.append(f"{pr.collection}& {c}::Impl::get{n}() const {{ return cv::element::getChildren<{row}>(*this); }}")
            out.append(f"bool {c}::Impl::has{n}() const noexcept {{ return cv::element::{pr.template}<{row}>::has(*this); }}")
        if pr.group >= 1 and pr.type_ref.kind in ("class", "imported_class"):
            out.append(f"{pr.cpp} {c}::Impl::createInto{n}({pr.cpp}::BuilderWrapper w, const boost::uuids::uuid& uuid)\n"
                       f"{{\n    return cv::element::createInto<cv::element::{pr.template}<{row}>>(*this, w.get(), uuid);\n}}")
    return "\n".join(out) + ("\n" if out else "")


def _builder_members(props: list[Prop]) -> tuple[str, list[str]]:
    lines = []
    names = []
    for pr in props:
        n = pr.name
        k = pr.kind
        if k == "derived_attribute":
            continue
        if k in ("attribute", "optional_attribute"):
            lines.append(f"    {pr.value} get{n}() const;")
            lines.append(f"    void doSet{n}(const {pr.value}& value) {{ {pr.field} = value; }}")
            names += [f"get{n}", f"doSet{n}"]
        elif k == "host_array":
            lines.append(f"    // The builder's own copy while the bit is set, else null; valid until the builder sets another or ends.")
            lines.append(f"    const kyArray_tag* get{n}() const;")
            lines.append(f"    void doSet{n}(const kyArray_tag* array) {{ {pr.field}.reset(array); }}")
            names += [f"get{n}", f"doSet{n}"]
        elif k == "child":
            lines.append(f"    {pr.cpp} get{n}() const;")
            lines.append(f"    void doSet{n}(std::unique_ptr<qf::zero::ModelElement::Builder> child) {{ {pr.field} = std::move(child); }}")
            names += [f"get{n}", f"doSet{n}"]
        elif k in ("value_sequence", "value_set"):
            lines.append(f"    void doAdd{n}(const {pr.cpp}& value) {{ {pr.field}.push_back(value); }}")
            lines.append(f"    void doAdd{n}(std::initializer_list<{pr.cpp}> values)\n    {{\n"
                         f"        {pr.field}.reserve({pr.field}.size() + values.size());\n"
                         f"        {pr.field}.insert({pr.field}.end(), values.begin(), values.end());\n    }}")
            lines.append(f"    void doClear{n}() {{ {pr.field}.clear(); }}")
            names += [f"doAdd{n}", f"doClear{n}"]
        else:
            lines.append(f"    void doAdd{n}(std::unique_ptr<qf::zero::ModelElement::Builder> child) {{ {pr.field}.push_back(std::move(child)); }}")
            lines.append(f"    void doClear{n}() {{ {pr.field}.clear(); }}")
            names += [f"doAdd{n}", f"doClear{n}"]
    return "\n".join(lines), names


def _builder_getter_defs(cls: m.ClassDef, props: list[Prop]) -> str:
    c = cls.name
    out = []
    for pr in props:
        if pr.kind in ("attribute", "optional_attribute"):
            out.append(f"{pr.value} {c}::Impl::BuilderImpl::get{pr.name}() const {{ return cv::element::{pr.template}<T_{c}::P_{pr.name}>::built(*this); }}")
        elif pr.kind == "host_array":
            out.append(f"const kyArray_tag* {c}::Impl::BuilderImpl::get{pr.name}() const {{ return cv::element::HostArray<T_{c}::P_{pr.name}>::built(*this); }}")
        elif pr.kind == "child":
            out.append(f"{pr.cpp} {c}::Impl::BuilderImpl::get{pr.name}() const {{ return cv::element::Child<T_{c}::P_{pr.name}>::built(*this); }}")
    return "\n".join(out) + ("\n" if out else "")


def held_collections(mm: m.Metamodel, cls: m.ClassDef) -> list[str]:
    """The element collections of the package that hold children of this class, in description
    order: the class's own source instantiates them once, and its header declares them extern
    so that no other translation unit instantiates them again."""
    out = []
    for owner in mm.classes:
        for pr in own_props(mm, owner):
            if pr.group == 2 and pr.p.type_name == cls.name and pr.collection not in out:
                out.append(pr.collection)
    return out


def _instances(mm: m.Metamodel, cls: m.ClassDef, prefix: str) -> str:
    held = held_collections(mm, cls)
    if not held:
        return ""
    return render("element_collection_instances.tmpl", cls=cls.name,
                  instances="".join(f"{prefix}template class {c};\n" for c in held))


def descendants(mm: m.Metamodel, cls: m.ClassDef) -> list[m.ClassDef]:
    return [c for c in mm.classes if cls in m.base_chain(mm, c)]


def _header(mm: m.Metamodel, cls: m.ClassDef) -> str:
    base = package_base(mm, cls)
    props = own_props(mm, cls)
    includes = ['#include "framework/element/element_types.hpp"']
    if base is not None:
        includes.append(f'#include "{header_path(base)}"')
    elif cls.base in mm.imports:
        includes.append(f'#include "{imported_header(mm, mm.imports[cls.base].cpp)}"')
    includes += [f'#include "{h}"' for h in queries.header_includes(mm, cls) + _static_operation_includes(mm, cls)]
    for pr in props:
        if pr.type_ref.kind == "class" and pr.p.type_name != cls.name:
            includes.append(f'#include "{header_path(mm.class_named(pr.p.type_name))}"')
        elif pr.type_ref.kind == "imported_class":
            includes.append(f'#include "{imported_header(mm, pr.cpp)}"')
    includes = sorted(set(includes), key=includes.index)
    fields_sorted = sorted([pr for pr in props if pr.kind != "derived_attribute"], key=lambda pr: pr.group)
    builder_sorted = sorted([pr for pr in props if pr.kind != "derived_attribute"], key=lambda pr: pr.builder_group)
    fields = "\n".join(f"    {pr.value} {pr.field}{{{pr.initial if pr.initial else ''}}};" for pr in fields_sorted)
    storage_fields = "\n".join(f"    {pr.value} {pr.field}{{}};" for pr in fields_sorted)
    builder_fields = "\n".join(f"    {pr.built_type} {pr.field}{{{pr.initial if pr.initial else ''}}};" for pr in builder_sorted)
    members, names = _builder_members(props)
    b = base_class(mm, cls)
    if b is None:
        base_handle, base_impl, base_storage = FRAMEWORK, f"{FRAMEWORK}::Impl", f"{FRAMEWORK}::Impl::Storage"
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
                  accessors=_accessors(cls, props) + ("\n" if props else ""), fields=fields, storage_fields=storage_fields,
                  builder_anchor=anchor, framework_builder=framework_builder, down_value=down_value, down_child=down_child,
                  builder_members=members, builder_fields=builder_fields, base_builder_base=base_builder_base,
                  builder_base_access=access, concrete=concrete, handle_members=handle_decls,
                  handle_member_defs=handle_defs, queries=queries.declarations(mm, cls),
                  extern_instances=_instances(mm, cls, "extern "))


def _source(mm: m.Metamodel, cls: m.ClassDef) -> str:
    props = own_props(mm, cls)
    rows = "\n".join(_row(cls, pr, mm) for pr in props) + _owner_rows(mm, cls)
    stored = [pr for pr in props if pr.kind != "derived_attribute"]
    fields_sorted = sorted(stored, key=lambda pr: pr.group)
    kinds = lambda prs: ", ".join(f"cv::element::{pr.template}<P_{pr.name}>" for pr in prs)
    reflected = fields_sorted + [pr for pr in props if pr.kind == "derived_attribute"]
    c = cls.name
    b = base_class(mm, cls)
    if b is None:
        base_impl, base_storage = f"{FRAMEWORK}::Impl", f"{FRAMEWORK}::Impl::Storage"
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
    desc_includes = "".join(f'#include "{header_path(d)}"\n' for d in [*desc, *owners.values()] if d is not cls)
    desc_includes += "".join(f'#include "{h}"\n' for h in queries.source_includes(mm, cls))
    create_def = "" if cls.abstract else (
        f"{c} {c}::create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)\n"
        f"{{\n    return cv::element::create<{c}, Impl>(model, uuid);\n}}\n")
    return render("element_class.cpp.tmpl", ns=mm.package.name, meta_package=mm.package.meta_package,
                  meta_header=object_header(mm), cls=c, domain=domain(cls), file=file_stem(cls),
                  descendant_includes=desc_includes, base_impl=base_impl, base_storage=base_storage, rows=rows,
                  fields_order=kinds(fields_sorted), index_order=kinds(sorted(stored, key=lambda pr: pr.index)),
                  reflected_order=kinds(reflected), create_def=create_def, base_builder_arg=base_builder_arg,
                  base_fill=base_fill, base_cascade=base_cascade,
                  member_defs=_member_defs(mm, cls, props) + _builder_getter_defs(cls, props),
                  count=m.indexed_total(mm, cls), bits=m.indexed_total(mm, cls) + 1,
                  base_builder_base=base_builder_base, anchor_expr=anchor_expr, instantiations=inst,
                  query_defs=queries.definitions(mm, cls), collection_instances=_instances(mm, cls, ""))


@emitter("element_classes", _outputs)
def emit(mm: m.Metamodel, out: Path) -> None:
    for cls in mm.classes:
        write_if_changed(out / header_path(cls), _header(mm, cls))
        write_if_changed(out / source_path(cls), _source(mm, cls))
    everything = "".join(f'#include "{header_path(c)}"\n' for c in mm.classes)
    write_if_changed(out / ALL_ELEMENT_CLASSES,
                     "#pragma once\n// Generated from metamodel/ by tools/gen. Do not edit.\n" + everything)
