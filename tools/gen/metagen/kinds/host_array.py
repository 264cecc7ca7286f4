"""A host array (framework/element/attribute_kinds.cpp, hostArrayOps): the element holds its
own copy, set from and read as a pointer, and the host reaches it through the reflective
property."""

from __future__ import annotations

from typing import Optional

from .base import (Forward, HostRow, Kind, PropertyView, built_getter_definition, extra_name, own_position,
                   single_builder_members, type_support)

ARRAY = "kyArray_tag*"


class HostArray(Kind):
    # Not a kind of the description's own: an attribute of the host-array primitive.
    names = ()
    template = "hostArrayOps"
    walks = frozenset({"initFrom"})

    def value(self, pv: PropertyView) -> str:
        return "cv::element::HostArrayCopy"

    def accessors(self, pv: PropertyView) -> list[str]:
        return ["    // The element's own copy, or null. It stays the element's and is valid only while the element\n"
                "    // holds it: the next set, a rollback and the element's end release it; keep a copy to keep it.",
                f"    const kyArray_tag* get{pv.name}() const noexcept {{ return {pv.field}.get(); }}",
                f"    void set{pv.name}(const kyArray_tag* array);"]

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return [Forward("const kyArray_tag*", f"get{pv.name}", "", ""),
                Forward("void", f"set{pv.name}", "const kyArray_tag* array", "array")]

    def member_definitions(self, pv: PropertyView) -> list[str]:
        return [f"void {pv.cls.name}::Impl::set{pv.name}(const kyArray_tag* array) "
                f"{{ cv::element::setHostArray({pv.row}, *this, array); }}"]

    def row_ops(self, pv: PropertyView) -> str:
        return "&cv::element::hostArrayOps"

    def row_support(self, pv: PropertyView) -> list[str]:
        return [type_support(pv, ARRAY),
                f"static constexpr cv::element::AttributeExtra<{pv.value}> {extra_name(pv)}{{&type_{pv.name}, nullptr, nullptr}};"]

    def row_extra(self, pv: PropertyView) -> str:
        return f"&{extra_name(pv)}"

    def builder_members(self, pv: PropertyView) -> tuple[list[str], list[str]]:
        lines, names = single_builder_members(pv, "const kyArray_tag*", "const kyArray_tag* array", ".reset(array)")
        return ["    // The builder's own copy while the bit is set, else null; valid until the builder sets another or ends.",
                *lines], names

    def builder_definitions(self, pv: PropertyView) -> list[str]:
        return [built_getter_definition(pv, "const kyArray_tag*", "builtHostArray")]

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        # Read and written reflectively, through the marshaler of the host-array type.
        return HostRow("HostArray", pv.p.name, own_position(pv))
