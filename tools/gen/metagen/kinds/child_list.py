"""A collection of children (framework/element/collection_kinds.hpp, ChildListOps over
ElementSequence, UnorderedElementSet, ElementMap or ElementMultimap): the getter that
refuses a proxy owner and resolves keyed and unordered collections, and the builders of
the children the element's builder makes."""

from __future__ import annotations

from typing import Optional

from .. import model as m
from ..names import cap
from .base import (Forward, HostRow, Kind, PropertyView, RELATION, create_into_declaration, create_into_definition,
                   extra_name, own_position, plain_create)

_KEYED = ("child_map", "child_multimap")


class ChildList(Kind):
    names = ("child_sequence", "child_set", *_KEYED)
    template = "ChildListOps"
    walks = frozenset({"cascade", "destroy", "disassociate", "invalidate"})
    saves_containment = True
    field_group = 2
    builder_group = 3
    host_group = 1
    query_group = 2

    def collection(self, pv: PropertyView) -> Optional[str]:
        kind = m.property_kind(pv.p)
        if kind == "child_sequence":
            return f"qf::zero::ElementSequence<{pv.cpp}>"
        if kind == "child_set":
            return f"qf::zero::UnorderedElementSet<{pv.cpp}>"
        return f"qf::zero::ElementMap<{self._key_type(pv)}, {pv.cpp}>" if kind == "child_map" else \
            f"qf::zero::ElementMultimap<int, {pv.cpp}>"

    @staticmethod
    def _key_type(pv: PropertyView) -> str:
        # A multimap files its entries by number, whatever the key attribute's type.
        return "int" if m.property_kind(pv.p) == "child_multimap" else m.resolve_type(pv.mm, pv.p.key_type).cpp

    def value(self, pv: PropertyView) -> str:
        return f"std::unique_ptr<{self.collection(pv)}>"

    def built_type(self, pv: PropertyView) -> str:
        return "std::vector<std::unique_ptr<qf::zero::ModelElement::Builder>>"

    def saved_type(self, pv: PropertyView) -> str:
        # The old copy and the mark of its save (framework/element/saved_containment.hpp).
        return f"cv::element::SavedChildren<{self.collection(pv)}>"

    def instantiated_collection(self, pv: PropertyView) -> Optional[str]:
        return pv.collection

    def accessors(self, pv: PropertyView) -> list[str]:
        lines = [f"    {pv.collection}& get{pv.name}() const;",
                 f"    {pv.collection}& get{pv.name}Mutable() {{ return get{pv.name}(); }}",
                 f"    bool has{pv.name}() const noexcept;"]
        if pv.makes_elements:
            lines.append(create_into_declaration(pv))
        return lines

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return [Forward(f"{pv.collection}&", f"get{pv.name}", "", "")]

    def member_definitions(self, pv: PropertyView) -> list[str]:
        c = pv.cls.name
        lines = [f"{pv.collection}& {c}::Impl::get{pv.name}() const {{ return cv::element::getChildren<{pv.collection}>({pv.row}, *this); }}",
                 f"bool {c}::Impl::has{pv.name}() const noexcept {{ return cv::element::hasValue({pv.row}, *this); }}"]
        if pv.makes_elements:
            lines.append(create_into_definition(pv, f"createIntoCollection<{pv.collection}>"))
        return lines

    def row_ops(self, pv: PropertyView) -> str:
        return f"&{self.instantiated_ops(pv)}"

    def instantiated_ops(self, pv: PropertyView) -> Optional[str]:
        return f"cv::element::ChildListOps<{pv.collection}>::record"

    def row_support(self, pv: PropertyView) -> list[str]:
        if m.property_kind(pv.p) not in _KEYED:
            return []
        entry = pv.mm.class_named(pv.p.type_name)
        key = next(k for k in m.flat_properties(pv.mm, entry) if k.name == pv.p.key)
        key_type = self._key_type(pv)
        return [f"static {key_type} key_{pv.name}({pv.cpp}::Impl* e) {{ return {key_type}(e->get{cap(key.name)}()); }}",
                f"static constexpr cv::element::MapKey<{key_type}, {pv.cpp}> {extra_name(pv)}{{&key_{pv.name}}};"]

    def row_extra(self, pv: PropertyView) -> str:
        return f"&{extra_name(pv)}" if m.property_kind(pv.p) in _KEYED else "nullptr"

    def builder_members(self, pv: PropertyView) -> tuple[list[str], list[str]]:
        return ([f"    void doAdd{pv.name}(std::unique_ptr<qf::zero::ModelElement::Builder> child) "
                 f"{{ {pv.field}.push_back(std::move(child)); }}",
                 f"    void doClear{pv.name}() {{ {pv.field}.clear(); }}"],
                [f"doAdd{pv.name}", f"doClear{pv.name}"])

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("Collection", pv.p.name, own_position(pv))

    def host_create_into(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("CreateInto", "createInto" + pv.name, own_position(pv), create=plain_create(pv))

    def query_member(self, mm: m.Metamodel, p: m.Property) -> Optional[str]:
        return RELATION
