"""A sequence or set of values (framework/element/collection_kinds.hpp, ValueListOps over
PrimitiveSequence or PrimitiveSet): the collection the element owns, filled from the
values its builder gathered."""

from __future__ import annotations

from typing import Optional

from .. import model as m
from .base import Forward, HostRow, Kind, PropertyView, own_position

_COLLECTIONS = {"value_sequence": "PrimitiveSequence", "value_set": "PrimitiveSet"}


class ValueList(Kind):
    names = tuple(_COLLECTIONS)
    template = "ValueListOps"
    walks = frozenset({"fill", "invalidate"})
    builder_group = 1
    host_group = 1

    def collection(self, pv: PropertyView) -> Optional[str]:
        return f"qf::zero::{_COLLECTIONS[m.property_kind(pv.p)]}<{pv.cpp}>"

    def value(self, pv: PropertyView) -> str:
        return f"std::unique_ptr<{self.collection(pv)}>"

    def built_type(self, pv: PropertyView) -> str:
        return f"std::vector<{pv.cpp}>"

    def accessors(self, pv: PropertyView) -> list[str]:
        return [f"    {pv.collection}& get{pv.name}() const;",
                f"    {pv.collection}& get{pv.name}Mutable() {{ return get{pv.name}(); }}",
                f"    bool has{pv.name}() const noexcept {{ return {pv.field} && !{pv.field}->empty(); }}"]

    def member_definitions(self, pv: PropertyView) -> list[str]:
        # Out of line: the collection is made on first use, which takes the property's row.
        return [f"{pv.collection}& {pv.cls.name}::Impl::get{pv.name}() const "
                f"{{ return cv::element::getValues<{pv.collection}>({pv.row}, *this); }}"]

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        return [Forward(f"{pv.collection}&", f"get{pv.name}", "", "")]

    def row_ops(self, pv: PropertyView) -> str:
        return f"&cv::element::ValueListOps<{pv.collection}>::record"

    def row_instances(self, pv: PropertyView) -> list[str]:
        # The framework makes the lists of its own value types (collection_kinds.cpp).
        if pv.type_ref.kind == "primitive":
            return []
        return [f"const cv::element::PropertyOps cv::element::ValueListOps<{pv.collection}>::record"]

    def builder_members(self, pv: PropertyView) -> tuple[list[str], list[str]]:
        f = pv.field
        return ([f"    void doAdd{pv.name}(const {pv.cpp}& value) {{ {f}.push_back(value); }}",
                 f"    void doAdd{pv.name}(std::initializer_list<{pv.cpp}> values)\n    {{\n"
                 f"        {f}.reserve({f}.size() + values.size());\n"
                 f"        {f}.insert({f}.end(), values.begin(), values.end());\n    }}",
                 f"    void doClear{pv.name}() {{ {f}.clear(); }}"],
                [f"doAdd{pv.name}", f"doClear{pv.name}"])

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        return HostRow("Collection", pv.p.name, own_position(pv))
