"""A single stored value (framework/element/attribute_kinds.hpp, AttributeOps): a field with
the description's default, a setter that records the change, and for the key a keyed map
files its entries by, the setter that re-files the entry."""

from __future__ import annotations

from typing import Optional

from .. import model as m
from ..names import owner_row_name
from .base import (ATTRIBUTE, Forward, HostRow, Kind, PropertyView, built_getter_definition, extra_name, own_position,
                   single_builder_members, type_support, value_forwards)


class Attribute(Kind):
    names = ("attribute",)
    template = "AttributeOps"
    walks = frozenset({"initFrom"})

    def initial(self, pv: PropertyView) -> Optional[str]:
        text = pv.p.default.text if pv.p.default is not None else None
        if text is None:
            return f"static_cast<{pv.cpp}>(0)" if pv.cpp in ("unsigned int", "unsigned long") else f"{pv.cpp}{{}}"
        return literal(pv.type_ref, text, pv.cpp)

    def initial_statement(self, pv: PropertyView) -> Optional[str]:
        if pv.p.default is None or pv.p.default.text is None or holds_initially(pv.type_ref, pv.p.default.text):
            return None
        return f"{pv.field} = T_{pv.cls.name}::initial_{pv.name}();"

    def key_owners(self, pv: PropertyView) -> list[tuple[m.ClassDef, m.Property]]:
        """The keyed maps that file entries by this attribute."""
        return m.key_owners(pv.mm, pv.cls, pv.p)

    def accessors(self, pv: PropertyView) -> list[str]:
        return [f"    const {pv.value}& get{pv.name}() const noexcept {{ return {pv.field}; }}",
                f"    void set{pv.name}(const {pv.value}& value);"]

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return value_forwards(pv)

    def member_definitions(self, pv: PropertyView) -> list[str]:
        c = pv.cls.name
        owners = self.key_owners(pv)
        if owners:
            rows = ", ".join(f"T_{c}::{owner_row_name(o, mp)}" for o, mp in owners)
            return [f"void {c}::Impl::set{pv.name}(const {pv.value}& value) "
                    f"{{ cv::element::setKey<{pv.value}, {rows}>({pv.row}, *this, value); }}"]
        return [f"void {c}::Impl::set{pv.name}(const {pv.value}& value) {{ cv::element::setAttribute({pv.row}, *this, value); }}"]

    def row_ops(self, pv: PropertyView) -> str:
        return f"&cv::element::AttributeOps<{pv.value}>::record"

    def row_instances(self, pv: PropertyView) -> list[str]:
        # The framework makes the records of its own value types (attribute_kinds.cpp).
        if pv.type_ref.kind == "primitive":
            return []
        return [f"const cv::element::PropertyOps cv::element::AttributeOps<{pv.value}>::record"]

    def row_support(self, pv: PropertyView) -> list[str]:
        # Reflective writes of a key go through the class's own setter, so a map entry is
        # re-filed in its owner's map like at a typed write; the others take the plain one.
        lines = [type_support(pv, pv.type_ref.cpp), f"static {pv.value} initial_{pv.name}() {{ return {pv.initial}; }}"]
        write = "nullptr"
        if self.key_owners(pv):
            lines.append(f"static void write_{pv.name}(cv::element::ElementBase& self, const {pv.value}& v) "
                         f"{{ static_cast<Impl&>(self).set{pv.name}(v); }}")
            write = f"&write_{pv.name}"
        lines.append(f"static constexpr cv::element::AttributeExtra<{pv.value}> {extra_name(pv)}"
                     f"{{&type_{pv.name}, &initial_{pv.name}, {write}}};")
        return lines

    def row_extra(self, pv: PropertyView) -> str:
        return f"&{extra_name(pv)}"

    def builder_members(self, pv: PropertyView) -> tuple[list[str], list[str]]:
        return single_builder_members(pv, pv.value, f"const {pv.value}& value", " = value")

    def builder_definitions(self, pv: PropertyView) -> list[str]:
        return [built_getter_definition(pv, pv.value, f"builtAttribute<{pv.value}>")]

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        # A key a map files the entry by is checked to be one before the setter sees it.
        return HostRow("Value", pv.p.name, own_position(pv), ("eh::kMapKey",) if self.key_owners(pv) else ())

    def query_member(self, mm: m.Metamodel, p: m.Property) -> Optional[str]:
        ref = m.resolve_type(mm, p.type_name)
        if ref is None or ref.kind not in ("primitive", "enum", "imported_enum"):
            return None
        if ref.kind == "primitive" and ref.cpp.endswith("*"):  # a host array
            return None
        return ATTRIBUTE


def holds_initially(t: m.TypeRef, text: str) -> bool:
    """Whether a field, value-initialised as every field is, already holds the default `text`:
    the constructor then has nothing to set."""
    if t.kind == "imported_enum":
        return True  # starts at 0, as `literal` says
    if t.kind == "enum":
        return False
    if t.cpp in ("std::u16string", "std::string"):
        return text == ""
    if t.cpp == "bool":
        return text == "false"
    return text == "0"


def literal(t: m.TypeRef, text: str, cpp: str) -> str:
    """The C++ value of a default text."""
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
