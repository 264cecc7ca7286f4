"""What every kind of element-class property answers, and the view of one own property
that a kind answers it for.

A kind is the Python side of one operations record of framework/element/ (AttributeOps, childOps,
ChildListOps, ...): the one place that knows which fields the property takes in Impl,
Storage (its old value) and BuilderImpl, which accessors the handle and Impl declare and the
source defines, what its row holds, which builder members it has, which host member stands
for it and whether it is a query member. The emitters ask the kind and never test the kind
themselves.
"""

from __future__ import annotations

from dataclasses import dataclass
from typing import NamedTuple, Optional

from .. import model as m
from ..names import (cap, field_name, property_handle, property_lookup, property_member, property_position, row_name,
                     row_ref, type_handle)

# Query members (see queries.py).
ATTRIBUTE = "attribute"
RELATION = "relation"


class Forward(NamedTuple):
    """A member of the handle that forwards to the implementation object."""

    ret: str
    name: str
    params: str
    args: str


class PropertyView:
    """One own property of a class, with the names and C++ types every hook reads."""

    def __init__(self, mm: m.Metamodel, cls: m.ClassDef, p: m.Property, kind: "Kind"):
        self.mm = mm
        self.cls = cls
        self.p = p
        self.kind = kind
        self.name = cap(p.name)
        self.field = field_name(p)
        self.member = property_member(cls, p)
        self.handle = property_handle(mm, cls, p)
        self.index = p.index or 0
        self.row = row_ref(cls, p)
        self.type_ref = m.resolve_type(mm, p.type_name)
        t = self.type_ref
        # One value of the property in C++: the host array's pointer, else the type's C++ name.
        self.cpp = "kyArray_tag*" if t.kind == "primitive" and t.name == "KyArray" else t.cpp
        self.value = kind.value(self)
        self.collection = kind.collection(self)
        self.initial = kind.initial(self)

    @property
    def template(self) -> str:
        return self.kind.template

    @property
    def makes_elements(self) -> bool:
        """Whether the property holds elements of a class that a builder makes (createInto)."""
        return self.type_ref.kind in ("class", "imported_class")


@dataclass(frozen=True)
class HostRow:
    """One member of a host class: its kind (a HostKind of bindings/elements/host_rows.hpp),
    its host name, the position of its property among the class's own, the row's flags and,
    for a createInto of a class that registered no builder, the C++ creation of the child."""

    kind: str
    member: str
    position: int = 0
    flags: tuple[str, ...] = ()
    create: Optional[str] = None

    def as_dict(self) -> dict:
        return {"kind": self.kind, "member": self.member, "position": self.position, "flags": self.flags,
                "create": self.create}


def own_position(pv: PropertyView) -> int:
    """The property's position among its class's own properties, as the meta package holds them."""
    return pv.cls.properties.index(pv.p)


def plain_create(pv: PropertyView) -> Optional[str]:
    """The creation of a child of another package's class, which registers no builder."""
    if pv.type_ref.kind == "imported_class":
        return f"&::tvi::element_host::createPlain<{pv.cpp}>"
    return None


class Walk(NamedTuple):
    """A walk over a level's rows (framework/element/rows.cpp) that visits only the rows whose
    record has its operation, as LevelRows holds its picks."""

    op: str            # the record's member it calls
    picks: str         # its member of LevelRows
    field_order: bool  # else index order
    rows: str          # the name of the list of what it picks, by what those rows are


# Walks that pick the same rows share one list, under the name of what the rows are.
WALKS: tuple[Walk, ...] = (
    Walk("initFrom", "initialising", True, "singleValueRows"),
    Walk("fill", "filling", True, "valueListRows"),
    Walk("cascade", "cascading", True, "childRows"),
    Walk("destroy", "destroying", False, "childRowsByIndex"),
    Walk("disassociate", "disassociating", True, "childRows"),
    Walk("invalidate", "invalidating", False, "collectionRows"),
)


class Kind:
    """The hooks of a kind; a subclass answers each for its properties."""

    # The description's kinds (model.property_kind) this class stands for.
    names: tuple[str, ...] = ()
    # The operations record (or its template) of framework/element/ that holds the kind's rules.
    template: str = ""
    # Whether Impl, Storage and BuilderImpl hold a field for the property.
    stored = True
    # Field order in Impl and Storage: attributes, single children, collections of children.
    field_group = 0
    # Field order in BuilderImpl: single values, value lists, single children, child lists.
    builder_group = 0
    # Host member order: single-valued (0), many-valued (1), derived (2).
    host_group = 0
    # Query member order: attributes (0), single elements (1), many elements (2).
    query_group = 0
    # The members of WALKS that the kind's record has (a debug build checks them against it).
    walks: frozenset[str] = frozenset()
    # Whether the Storage field keeps a containment's old value beside the mark of its save,
    # which the resolution record reads on the storage's shelf: the storage must be a recorded one.
    saves_containment = False

    # -- types

    def value(self, pv: PropertyView) -> str:
        """The C++ type of the Impl field."""
        return pv.cpp

    def collection(self, pv: PropertyView) -> Optional[str]:
        """The C++ collection class the property holds, for a many-valued kind."""
        return None

    def initial(self, pv: PropertyView) -> Optional[str]:
        """The initial value of the field, where the description gives one."""
        return None

    def built_type(self, pv: PropertyView) -> str:
        """The C++ type of the BuilderImpl field."""
        return pv.value

    def saved_type(self, pv: PropertyView) -> str:
        """The C++ type of the Storage field: the old value itself, unless the kind keeps more."""
        return pv.value

    def instantiated_collection(self, pv: PropertyView) -> Optional[str]:
        """The collection class instantiated once, in the source of its item class."""
        return None

    # -- fields

    def fields(self, pv: PropertyView) -> Optional[tuple[str, str, str]]:
        """The field lines of Impl, Storage and BuilderImpl; None for a kind that stores nothing."""
        if not self.stored:
            return None
        # Value-initialised: a described default comes from the rows, set by the constructors
        # (initial_statement), so that changing it rebuilds the class's source, not its owners'.
        # An old value starts at the zero value of its type whatever the default: empty text,
        # false, 0, a null handle, no saved collection.
        return (f"    {pv.value} {pv.field}{{}};", f"    {self.saved_type(pv)} {pv.field}{{}};",
                f"    {self.built_type(pv)} {pv.field}{{}};")

    def initial_statement(self, pv: PropertyView) -> Optional[str]:
        """What a constructor that takes no builder does to give the field its described default."""
        return None

    # -- accessors

    def accessors(self, pv: PropertyView) -> list[str]:
        """The declarations of Impl's getters and setters."""
        return []

    def handle_members(self, pv: PropertyView) -> list[Forward]:
        """The handle's members, each forwarding to Impl."""
        return []

    def member_definitions(self, pv: PropertyView) -> list[str]:
        """The definitions of Impl's members in the class's source, one line each."""
        return []

    # -- the row

    def row_ops(self, pv: PropertyView) -> str:
        """The operations record of the kind and value type, as the row points to it."""
        raise NotImplementedError

    def instantiated_ops(self, pv: PropertyView) -> Optional[str]:
        """The operations record, by its qualified name, when it is a template of the
        property's collection type that the source holding the class's rows would otherwise
        instantiate; a class whose members are split over several sources instantiates it
        in one of them. None for a record made once elsewhere or cheap to make."""
        return None

    def row_instances(self, pv: PropertyView) -> list[str]:
        """The other templates the row's initializer instantiates, each spelled as an explicit
        instantiation names it (after `template`): a class whose rows several of its sources
        read instantiates them once, in its own source. None made once by the framework."""
        return []

    def row_support(self, pv: PropertyView) -> list[str]:
        """The table's members the row points to (its extra and the functions that fills)."""
        return []

    def row_extra(self, pv: PropertyView) -> str:
        return "nullptr"

    def locators(self, pv: PropertyView) -> list[tuple[str, str]]:
        """The row's offsets of the field in Impl, Storage and BuilderImpl; none for a kind that
        stores nothing."""
        if not self.stored:
            return []
        return [("field", f"offsetof(Impl, {pv.field})"), ("old", f"offsetof(Storage, {pv.field})"),
                ("built", f"offsetof(BuilderImpl, {pv.field})")]

    def row(self, pv: PropertyView) -> str:
        """The row's initializer, by field name: record, handle lookup, index, handle position,
        offsets, extra. What a row does not have (a derived attribute's index and fields, a
        null extra) is left out and stays zero."""
        t, pos = property_position(pv.mm, pv.cls, pv.p)
        named = [("ops", self.row_ops(pv)), ("propertyOf", property_lookup(pv.mm))]
        named += [("index", str(pv.index))] if self.stored else []
        named += [("type", str(t)), ("position", str(pos)), *self.locators(pv)]
        extra = self.row_extra(pv)
        named += [("extra", extra)] if extra != "nullptr" else []
        return ", ".join(f".{name} = {value}" for name, value in named)

    # -- builder members

    def builder_members(self, pv: PropertyView) -> tuple[list[str], list[str]]:
        """The declarations in BuilderImpl, and the names BuilderBase makes accessible."""
        return [], []

    def builder_definitions(self, pv: PropertyView) -> list[str]:
        """The definitions of BuilderImpl's members in the class's source."""
        return []

    # -- host members

    def host_row(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        """The host row of the member that reads (and writes) the property; host_cls is the
        handle's C++ name."""
        return None

    def host_create_into(self, pv: PropertyView, host_cls: str) -> Optional[HostRow]:
        """The host row of the createInto member of a containment."""
        return None

    # -- query member

    def query_member(self, mm: m.Metamodel, p: m.Property) -> Optional[str]:
        """ATTRIBUTE, RELATION, or None for a property that is no query member."""
        return None


def create_into_declaration(pv: PropertyView) -> str:
    """Impl's member that makes a child from a builder and puts it into the property."""
    return (f"    {pv.cpp} createInto{pv.name}({pv.cpp}::BuilderWrapper wrapper, "
            f"const boost::uuids::uuid& uuid = {pv.cpp}::Uuid());")


def create_into_definition(pv: PropertyView, call: str) -> str:
    """The definition of createInto<Name>: `call` makes the child and puts it into the property."""
    return (f"{pv.cpp} {pv.cls.name}::Impl::createInto{pv.name}({pv.cpp}::BuilderWrapper w, const boost::uuids::uuid& uuid)\n"
            f"{{\n    return cv::element::{call}({pv.row}, *this, w.get(), uuid);\n}}")


def type_expression(pv: PropertyView, cpp: str) -> str:
    """The metamodel type of an attribute's values, cpp being the C++ type of one value."""
    t = pv.type_ref
    if t.kind == "primitive":
        return f"qf::zero::values::standardTypeOf<{cpp}>()"
    if t.kind in ("enum", "value_type"):
        return type_handle(pv.mm, t.kind, t.name)
    return f'qf::zero::values::registryType(u"{t.name}")'


def type_support(pv: PropertyView, cpp: str) -> str:
    """The table's function that answers the metamodel type of the property's values."""
    return f"static qf::zero::meta::Type type_{pv.name}() {{ return {type_expression(pv, cpp)}; }}"


def extra_name(pv: PropertyView) -> str:
    return "X_" + pv.name


def single_builder_members(pv: PropertyView, ret: str, param: str, store: str) -> tuple[list[str], list[str]]:
    """BuilderImpl's getter of a single value and its doSet, which stores param by store."""
    return ([f"    {ret} get{pv.name}() const;", f"    void doSet{pv.name}({param}) {{ {pv.field}{store}; }}"],
            [f"get{pv.name}", f"doSet{pv.name}"])


def built_getter_definition(pv: PropertyView, ret: str, call: str) -> str:
    """The definition of BuilderImpl's getter: what the builder holds for the property, or its initial value."""
    return (f"{ret} {pv.cls.name}::Impl::BuilderImpl::get{pv.name}() const "
            f"{{ return cv::element::{call}({pv.row}, cv::element::levelOf(*this)); }}")


def value_forwards(pv: PropertyView) -> list[Forward]:
    """The handle's getter and setter of a single value."""
    return [Forward(pv.value, f"get{pv.name}", "", ""), Forward("void", f"set{pv.name}", f"const {pv.value}& value", "value")]
