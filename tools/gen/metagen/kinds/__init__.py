"""The kinds of element-class properties, one module each, and which kind a property is.

Each kind answers the same hooks (kinds/base.py): its fields, accessors, row,
builder members, host member and query member. A kind's rule is changed in its class here
and in the one operations record of framework/element/ it names.
"""

from __future__ import annotations

from .. import model as m
from .attribute import Attribute
from .base import ATTRIBUTE, RELATION, WALKS, Forward, HostRow, Kind, PropertyView
from .child import Child
from .child_list import ChildList
from .derived_attribute import DerivedAttribute
from .host_array import HostArray
from .optional_attribute import OptionalAttribute
from .value_list import ValueList

ALL: tuple[Kind, ...] = (Attribute(), OptionalAttribute(), HostArray(), DerivedAttribute(), Child(), ValueList(),
                         ChildList())
_BY_NAME = {name: kind for kind in ALL for name in kind.names}
_HOST_ARRAY = next(kind for kind in ALL if isinstance(kind, HostArray))


def kind_of(mm: m.Metamodel, p: m.Property) -> Kind:
    """The kind of a class property; a value-type field has none."""
    name = m.property_kind(p)
    if name == "attribute":
        t = m.resolve_type(mm, p.type_name)
        if t is not None and t.name == "KyArray":
            return _HOST_ARRAY
    kind = _BY_NAME.get(name)
    if kind is None:
        raise ValueError(f"{p.where}: no element class holds a property of kind {name}")
    return kind


def view(mm: m.Metamodel, cls: m.ClassDef, p: m.Property) -> PropertyView:
    return PropertyView(mm, cls, p, kind_of(mm, p))


def own(mm: m.Metamodel, cls: m.ClassDef) -> list[PropertyView]:
    """The class's own properties, in description order."""
    return [view(mm, cls, p) for p in cls.properties]


__all__ = ["ALL", "ATTRIBUTE", "RELATION", "WALKS", "Forward", "HostRow", "Kind", "PropertyView", "kind_of", "own", "view"]
