"""A derived value (framework/element/attribute_kinds.hpp, DerivedOps): no field;
the getter and setter are written by hand, and the row reflects through them."""

from __future__ import annotations

from typing import Optional

from .base import (Forward, HostRow, Kind, PropertyView, extra_name, own_position, type_support, value_forwards)


class DerivedAttribute(Kind):
    names = ("derived_attribute",)
    template = "DerivedOps"
    stored = False
    host_group = 2

    def accessors(self, pv: PropertyView) -> list[str]:
        return [f"    {pv.value} get{pv.name}() const;", f"    void set{pv.name}(const {pv.value}& value);"]

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return value_forwards(pv)

    def row_ops(self, pv: PropertyView) -> str:
        return f"&cv::element::DerivedOps<{pv.value}>::record"

    def row_instances(self, pv: PropertyView) -> list[str]:
        return [f"const cv::element::PropertyOps cv::element::DerivedOps<{pv.value}>::record"]

    def row_support(self, pv: PropertyView) -> list[str]:
        v = pv.value
        return [type_support(pv, pv.type_ref.cpp),
                f"static {v} read_{pv.name}(const cv::element::ElementBase& self) {{ return static_cast<const Impl&>(self).get{pv.name}(); }}",
                f"static void write_{pv.name}(cv::element::ElementBase& self, const {v}& v) {{ static_cast<Impl&>(self).set{pv.name}(v); }}",
                f"static constexpr cv::element::DerivedExtra<{v}> {extra_name(pv)}{{&type_{pv.name}, &read_{pv.name}, &write_{pv.name}}};"]

    def row_extra(self, pv: PropertyView) -> str:
        return f"&{extra_name(pv)}"

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("Value", pv.p.name, own_position(pv), ("eh::kDerived",))
