"""A single stored value that may be absent (framework/element/attribute_kinds.hpp,
OptionalAttributeOps): held as boost::optional, absent unless the description gives a
default. No keyed map files entries by it."""

from __future__ import annotations

from typing import Optional

from .. import model as m
from .attribute import Attribute, literal
from .base import HostRow, PropertyView, own_position


class OptionalAttribute(Attribute):
    names = ("optional_attribute",)
    template = "OptionalAttributeOps"

    def value(self, pv: PropertyView) -> str:
        return f"boost::optional<{pv.cpp}>"

    def initial(self, pv: PropertyView) -> Optional[str]:
        text = pv.p.default.text if pv.p.default is not None else None
        return "boost::none" if text is None else f"boost::optional<{pv.cpp}>({literal(pv.type_ref, text, pv.cpp)})"

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        # An empty host array is no value: only this kind may be left without one.
        return HostRow("Value", pv.p.name, own_position(pv), ("eh::kOptional",))

    def row_ops(self, pv: PropertyView) -> str:
        return f"&cv::element::OptionalAttributeOps<{pv.cpp}>::record"

    def key_owners(self, pv: PropertyView) -> list[tuple[m.ClassDef, m.Property]]:
        return []
