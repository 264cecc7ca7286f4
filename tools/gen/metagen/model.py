"""In-memory form of the metamodel description.

The loader fills these records from the TOML files exactly as written; the
functions at the end derive what the description leaves implicit (resolved
types, property indices, kinds, uuids, the member list of the meta package
object). Emitters read only this module's records and functions, never TOML.
"""

from __future__ import annotations

import uuid as _uuid
from dataclasses import dataclass, field
from typing import Iterator, Optional, Union

MODEL_ELEMENT = "qf::zero::ModelElement"
DERIVED_UUID = "derived"

# qf::zero::ValueFlags
OPTIONAL_SINGLE = 0
SINGLE = 1
SEQUENCE = 2
SET = 4
MULTIMAP = 5
MAP = 6
VALUE_FLAGS = (OPTIONAL_SINGLE, SINGLE, SEQUENCE, SET, MULTIMAP, MAP)
KEYED_FLAGS = (MULTIMAP, MAP)
SINGLE_FLAGS = (OPTIONAL_SINGLE, SINGLE)

# Whether setIsOrdered(true) / setIsUnique(true) is called follows from the value
# flags (None: the setter is not called).
ORDER_UNIQUE = {
    OPTIONAL_SINGLE: (True, True),
    SINGLE: (True, True),
    SEQUENCE: (True, None),
    SET: (None, True),
    MULTIMAP: (None, None),
    MAP: (None, None),
}

# Marks a key the description leaves out, until derive_unstated fills it in.
UNSTATED = object()


@dataclass(frozen=True)
class DefaultValue:
    """Argument of setDefaultValue: None is the empty optional."""

    text: Optional[str]


@dataclass
class Property:
    """A property of a class, or a field of a value type (is_field)."""

    name: str
    flags: int
    comp: bool
    ordered: Optional[bool]  # None: setIsOrdered is not called
    unique: Optional[bool]  # None: setIsUnique is not called
    default: Optional[DefaultValue]  # None: setDefaultValue is not called
    index: Optional[int]
    derived: bool
    type_name: str
    key: Optional[str]
    key_type: Optional[str]
    uuid_text: str
    owner: str
    is_field: bool
    source: str

    @property
    def where(self) -> str:
        what = "field" if self.is_field else "property"
        owner = "value type" if self.is_field else "class"
        return f"{self.source}: {owner} {self.owner}, {what} {self.name}"


@dataclass
class Argument:
    name: str
    type_name: str
    lower: int
    upper: int
    input: Optional[bool]  # None: setIsInput is not called
    uuid_text: str


@dataclass
class Operation:
    name: str
    uuid_text: str
    result: str
    lower: int
    upper: int
    abstract: bool
    static: bool
    public: bool
    event: bool
    arguments: list[Argument]
    owner: str
    source: str

    @property
    def where(self) -> str:
        return f"{self.source}: class {self.owner}, operation {self.name}"


@dataclass
class ClassDef:
    name: str
    position: int
    base: str
    abstract: bool
    host: str
    uuid_text: str
    hand_written: tuple[str, ...]
    properties: list[Property]
    operations: list[Operation]
    source: str

    @property
    def where(self) -> str:
        return f"{self.source}: class {self.name}"


@dataclass
class ValueType:
    name: str
    position: int
    host: str
    uuid_text: str
    fields: list[Property]
    source: str

    @property
    def where(self) -> str:
        return f"{self.source}: value type {self.name}"

    @property
    def properties(self) -> list[Property]:
        return self.fields


@dataclass
class Literal:
    name: str
    value: int
    public_id: Optional[str]
    uuid_text: str


@dataclass
class EnumDef:
    name: str
    position: int
    host: str
    uuid_text: str
    literals: list[Literal]
    source: str

    @property
    def where(self) -> str:
        return f"{self.source}: enum {self.name}"


@dataclass
class Primitive:
    name: str
    cpp: str
    lookup: bool  # looked up by name when woven, else the meta package's member


@dataclass(frozen=True)
class QueryProperty:
    """A property of an imported class that its subclasses have a query accessor for."""

    name: str
    element: str  # C++ element class of the relation
    handle: str  # the member of the imported meta package that holds the property's handle


@dataclass
class Import:
    """A type of another package: what the description uses it by, and the facts of that
    package the generated code needs (where it is declared, what its class brings to the
    queries of the package's subclasses)."""

    name: str
    kind: str  # "class", "enum" or "native"
    cpp: str
    indexed_properties: Optional[int]
    header: Optional[str] = None  # the header that declares the C++ type
    meta_package: Optional[str] = None  # C++ class of the meta package that holds its handles
    query_properties: Optional[list[QueryProperty]] = None  # None: not stated
    source: str = ""


@dataclass
class ImportedPackage:
    """A package whose schema URI the root package imports: one of the platform, by its
    meta package class and header, or the framework's own (framework)."""

    meta_package: Optional[str]
    header: Optional[str]
    framework: bool


@dataclass
class PackageInfo:
    name: str
    meta_package: str
    host_package: str
    root_package_uuid: str
    uuid_namespace: str
    primitive_members: list[str]
    schema_uri: str = ""
    imported_packages: list[ImportedPackage] = field(default_factory=list)


@dataclass
class Metamodel:
    package: PackageInfo
    primitives: dict[str, Primitive]
    imports: dict[str, Import]
    classes: list[ClassDef]
    value_types: list[ValueType]
    enums: list[EnumDef]
    expect: dict
    sources: list[str] = field(default_factory=list)

    def class_named(self, name: str) -> Optional[ClassDef]:
        return _index(self.classes).get(name)

    def value_type_named(self, name: str) -> Optional[ValueType]:
        return _index(self.value_types).get(name)

    def enum_named(self, name: str) -> Optional[EnumDef]:
        return _index(self.enums).get(name)

    def types_in_order(self) -> list[Union[ClassDef, ValueType]]:
        """Classes and value types in creation order."""
        return sorted([*self.classes, *self.value_types], key=lambda t: t.position)

    def enums_in_order(self) -> list[EnumDef]:
        return sorted(self.enums, key=lambda e: e.position)

    def all_properties(self) -> Iterator[Property]:
        """Every createProperty, in creation order."""
        for t in self.types_in_order():
            yield from t.properties


def _index(items):
    return {item.name: item for item in items}


# ---------------------------------------------------------------------------
# Types


@dataclass(frozen=True)
class TypeRef:
    """What a type name of the description stands for."""

    kind: str  # primitive, class, value_type, enum, imported_class, imported_enum, native
    name: str
    cpp: Optional[str] = None

    @property
    def is_element(self) -> bool:
        return self.kind in ("class", "imported_class")


def resolve_type(mm: Metamodel, name: str) -> Optional[TypeRef]:
    if name in mm.primitives:
        return TypeRef("primitive", name, mm.primitives[name].cpp)
    if mm.class_named(name):
        return TypeRef("class", name, f"{mm.package.name}::{name}")
    if mm.value_type_named(name):
        return TypeRef("value_type", name, f"{mm.package.name}::{name}")
    if mm.enum_named(name):
        return TypeRef("enum", name, f"{mm.package.name}::{name}")
    imp = mm.imports.get(name)
    if imp:
        kind = "native" if imp.kind == "native" else f"imported_{imp.kind}"
        return TypeRef(kind, name, imp.cpp)
    return None


# ---------------------------------------------------------------------------
# Keys that follow from others


def derive_unstated(mm: Metamodel) -> None:
    """Fills in what the description may leave out because it follows from the rest:
    comp from the type (a property holding elements is a containment), ord and uniq
    from the value flags, and the index of every stored class property (contiguous in
    table order after the inherited ones). A key that is stated stays as written, for
    the validator to compare with the rule."""
    for p in mm.all_properties():
        if p.comp is None:
            ref = resolve_type(mm, p.type_name)
            p.comp = bool(ref is not None and ref.is_element and not p.is_field)
        want = ORDER_UNIQUE.get(p.flags, (None, None))
        if p.ordered is UNSTATED:
            p.ordered = want[0]
        if p.unique is UNSTATED:
            p.unique = want[1]
    for c in mm.classes:
        if all(p.index is not None or p.derived for p in c.properties):
            continue
        index = _stored_before(mm, c)
        for p in c.properties:
            if p.derived:
                continue
            index += 1
            if p.index is None:
                p.index = index


def _stored_before(mm: Metamodel, cls: ClassDef) -> int:
    """Stored properties the class inherits, counted without their (maybe unstated) indices."""
    chain = base_chain(mm, cls)
    total = sum(1 for base in chain for p in base.properties if not p.derived)
    top = chain[-1] if chain else cls
    imp = mm.imports.get(top.base)
    if imp is not None and imp.indexed_properties:
        total += imp.indexed_properties
    return total


# ---------------------------------------------------------------------------
# Inheritance and indices


def base_chain(mm: Metamodel, cls: ClassDef) -> list[ClassDef]:
    """Package classes above cls, nearest first; stops at a cycle."""
    chain: list[ClassDef] = []
    seen = {cls.name}
    base = mm.class_named(cls.base)
    while base is not None and base.name not in seen:
        chain.append(base)
        seen.add(base.name)
        base = mm.class_named(base.base)
    return chain


def inherited_index_count(mm: Metamodel, cls: ClassDef) -> int:
    """Indexed properties that come before the class's own ones."""
    total = 0
    top = cls
    for base in base_chain(mm, cls):
        total += sum(1 for p in base.properties if p.index is not None)
        top = base
    imp = mm.imports.get(top.base)
    if imp is not None and imp.indexed_properties:
        total += imp.indexed_properties
    return total


def indexed_total(mm: Metamodel, cls: ClassDef) -> int:
    """N: the indexed properties of the class's flat property list."""
    own = sum(1 for p in cls.properties if p.index is not None)
    return inherited_index_count(mm, cls) + own


def flat_properties(mm: Metamodel, cls: ClassDef) -> list[Property]:
    """The package properties of the class, base classes first."""
    result: list[Property] = []
    for base in reversed(base_chain(mm, cls)):
        result.extend(base.properties)
    result.extend(cls.properties)
    return result


def property_kind(p: Property) -> str:
    """How an element class stores the property."""
    if p.is_field:
        return "field"
    if p.derived:
        return "derived_attribute"
    if p.comp:
        return {
            SINGLE: "child",
            SEQUENCE: "child_sequence",
            SET: "child_set",
            MAP: "child_map",
            MULTIMAP: "child_multimap",
        }.get(p.flags, "invalid")
    return {
        OPTIONAL_SINGLE: "optional_attribute",
        SINGLE: "attribute",
        SEQUENCE: "value_sequence",
        SET: "value_set",
    }.get(p.flags, "invalid")


def key_owners(mm: Metamodel, cls: ClassDef, p: Property) -> list[tuple[ClassDef, Property]]:
    """The keyed maps and multimaps that file entries by this attribute, in description order."""
    out = []
    for owner in mm.classes:
        for mp in owner.properties:
            if property_kind(mp) not in ("child_map", "child_multimap") or mp.key != p.name:
                continue
            entry = mm.class_named(mp.type_name)
            if entry is not None and (entry is cls or cls in base_chain(mm, entry)):
                out.append((owner, mp))
    return out


def qualification_unique(p: Property) -> bool:
    """Only a multimap lets several children share one key."""
    return p.flags != MULTIMAP


# ---------------------------------------------------------------------------
# Identities


def qualified_name(mm: Metamodel, *parts: str) -> str:
    return ".".join((mm.package.name, *parts))


def element_uuid(mm: Metamodel, uuid_text: str, *parts: str) -> str:
    """The given uuid, or the one derived from the qualified name."""
    if uuid_text != DERIVED_UUID:
        return uuid_text
    namespace = _uuid.UUID(mm.package.uuid_namespace)
    return str(_uuid.uuid3(namespace, qualified_name(mm, *parts)))


# ---------------------------------------------------------------------------
# Members of the meta package object


@dataclass(frozen=True)
class Member:
    position: int
    kind: str  # package, class, value_type, property, field, operation, argument, primitive, enum, literal
    path: str  # dotted name below the package, "<root>" for the root package
    uuid: Optional[str]

    @property
    def label(self) -> str:
        return f"{self.kind} {self.path}"


def members(mm: Metamodel) -> list[Member]:
    """Every handle of the meta package object, in creation order."""
    out: list[Member] = []

    def add(kind: str, path: str, uuid_text: Optional[str]) -> None:
        out.append(Member(len(out), kind, path, uuid_text))

    add("package", "<root>", mm.package.root_package_uuid)
    add("package", mm.package.name, None)
    for t in mm.types_in_order():
        is_class = isinstance(t, ClassDef)
        add("class" if is_class else "value_type", t.name, element_uuid(mm, t.uuid_text, t.name))
        for p in t.properties:
            add("field" if p.is_field else "property", f"{t.name}.{p.name}",
                element_uuid(mm, p.uuid_text, t.name, p.name))
        if is_class:
            for op in t.operations:
                add("operation", f"{t.name}.{op.name}", element_uuid(mm, op.uuid_text, t.name, op.name))
                for arg in op.arguments:
                    add("argument", f"{t.name}.{op.name}.{arg.name}",
                        element_uuid(mm, arg.uuid_text, t.name, op.name, arg.name))
    for name in mm.package.primitive_members:
        add("primitive", name, None)
    for e in mm.enums_in_order():
        add("enum", e.name, element_uuid(mm, e.uuid_text, e.name))
        for lit in e.literals:
            add("literal", f"{e.name}.{lit.name}", element_uuid(mm, lit.uuid_text, e.name, lit.name))
    return out
