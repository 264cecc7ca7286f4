"""A derived value (framework/element/attribute_kinds.hpp, DerivedAttribute): no field;
the getter and setter are written by hand, and the row reflects through them."""

from __future__ import annotations

from typing import Optional

from .base import Forward, HostRow, Kind, PropertyView, own_position, type_row, value_forwards, write_row


class DerivedAttribute(Kind):
    names = ("derived_attribute",)
    template = "DerivedAttribute"
    stored = False
    host_group = 2

    def accessors(self, pv: PropertyView) -> list[str]:
        return [f"    {pv.value} get{pv.name}() const;", f"    void set{pv.name}(const {pv.value}& value);"]

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return value_forwards(pv)

    def row(self, pv: PropertyView) -> list[str]:
        return [f"static Type read(const Impl& self) {{ return self.get{pv.name}(); }}", write_row(pv),
                type_row(pv, pv.type_ref.cpp)]

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("Value", pv.p.name, own_position(pv), ("eh::kDerived",))
