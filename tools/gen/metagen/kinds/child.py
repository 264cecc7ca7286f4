"""A single child (framework/element/child_kind.cpp, childOps): the containment setter, the
getter that resolves the child, and the builder of the child the element's builder makes."""

from __future__ import annotations

from typing import Optional

from .. import model as m
from .base import (RELATION, Forward, HostRow, Kind, PropertyView, built_getter_definition, create_into_declaration,
                   create_into_definition, own_position, plain_create, single_builder_members)


class Child(Kind):
    names = ("child",)
    template = "childOps"
    walks = frozenset({"cascade", "destroy", "disassociate"})
    saves_containment = True
    field_group = 1
    builder_group = 2
    query_group = 1

    def built_type(self, pv: PropertyView) -> str:
        return "std::unique_ptr<qf::zero::ModelElement::Builder>"

    def saved_type(self, pv: PropertyView) -> str:
        # The old child and the mark of its save (framework/element/saved_containment.hpp).
        return "cv::element::SavedChild"

    def accessors(self, pv: PropertyView) -> list[str]:
        lines = [f"    {pv.cpp} get{pv.name}() const;",
                 f"    bool has{pv.name}() const noexcept {{ return bool({pv.field}); }}",
                 f"    void set{pv.name}(const {pv.cpp}& child);",
                 f"    void basicSet{pv.name}(const {pv.cpp}& child) {{ {pv.field} = child; }}"]
        if pv.makes_elements:
            lines.append(create_into_declaration(pv))
        return lines

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return [Forward(pv.cpp, f"get{pv.name}", "", ""), Forward("void", f"set{pv.name}", f"const {pv.cpp}& child", "child")]

    def member_definitions(self, pv: PropertyView) -> list[str]:
        c = pv.cls.name
        lines = [f"{pv.cpp} {c}::Impl::get{pv.name}() const {{ return cv::element::getChild<{pv.cpp}>({pv.row}, *this); }}",
                 f"void {c}::Impl::set{pv.name}(const {pv.cpp}& child) {{ cv::element::setChild({pv.row}, *this, child); }}"]
        if pv.makes_elements:
            lines.append(create_into_definition(pv, f"createIntoChild<{pv.cpp}>"))
        return lines

    def row_ops(self, pv: PropertyView) -> str:
        return "&cv::element::childOps"

    def row_extra(self, pv: PropertyView) -> str:
        return f"&cv::element::childType<{pv.cpp}>"

    def row_instances(self, pv: PropertyView) -> list[str]:
        return [f"qf::zero::Value cv::element::childToValue<{pv.cpp}>(const qf::zero::meta::Property&, "
                "const qf::zero::ModelElement&)",
                f"qf::zero::ModelElement cv::element::childFromValue<{pv.cpp}>(const qf::zero::Value&)"]

    def builder_members(self, pv: PropertyView) -> tuple[list[str], list[str]]:
        return single_builder_members(pv, pv.cpp, "std::unique_ptr<qf::zero::ModelElement::Builder> child",
                                      " = std::move(child)")

    def builder_definitions(self, pv: PropertyView) -> list[str]:
        return [built_getter_definition(pv, pv.cpp, f"builtChild<{pv.cpp}>")]

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("Value", pv.p.name, own_position(pv))

    def host_create_into(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("CreateInto", "createInto" + pv.name, own_position(pv), create=plain_create(pv))

    def query_member(self, mm: m.Metamodel, p: m.Property) -> Optional[str]:
        return RELATION
