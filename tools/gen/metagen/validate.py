"""Checks that a loaded description is consistent and complete.

validate() returns every message it finds; check() raises them together.
Each message names the file and the element (class, property, ...) at fault,
so a mistake in the description is found without reading generated code.
"""

from __future__ import annotations

import re
import uuid as _uuid
from typing import Iterable, Optional

from . import counts
from . import model as m
from .loader import DescriptionError

_IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
_UUID_TEXT = re.compile(r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\Z")

# The calls of setIsOrdered and setIsUnique that each value flag implies.
_ORDER_UNIQUE = m.ORDER_UNIQUE

_INT_RANGES = {
    "Integer": (-(2**31), 2**31 - 1),
    "UnlimitedNatural": (0, 2**32 - 1),
    "UInteger64": (0, 2**64 - 1),
}


def check(mm: m.Metamodel) -> None:
    errors = validate(mm)
    if errors:
        raise DescriptionError(errors)


def validate(mm: m.Metamodel) -> list[str]:
    errors: list[str] = []
    _check_package(mm, errors)
    _check_names(mm, errors)
    _check_positions(mm, errors)
    bases_ok = _check_bases(mm, errors)
    _check_hosts(mm, errors)
    _check_uuids(mm, errors)
    for p in mm.all_properties():
        _check_property(mm, p, errors)
    if bases_ok:
        _check_inherited_names(mm, errors)
        _check_indices(mm, errors)
        _check_keys(mm, errors)
    _check_operations(mm, errors)
    _check_enums(mm, errors)
    errors.extend(counts.compare(mm.expect, counts.compute(mm)))
    _check_members(mm, errors)
    return errors


# ---------------------------------------------------------------------------


def _check_package(mm: m.Metamodel, errors: list[str]) -> None:
    pkg = mm.package
    for name in pkg.primitive_members:
        if name not in mm.primitives:
            errors.append(f"[package]: primitive member '{name}' is no [[primitive]]")
    if not _valid_uuid_text(pkg.root_package_uuid):
        errors.append(f"[package]: root_package_uuid '{pkg.root_package_uuid}' is no version-3 uuid text")
    try:
        _uuid.UUID(pkg.uuid_namespace)
    except ValueError:
        errors.append(f"[package]: uuid_namespace '{pkg.uuid_namespace}' is no uuid")
    headers = {p.meta_package: p.header for p in pkg.imported_packages if not p.framework}
    for imp in mm.imports.values():
        if imp.meta_package is not None and imp.meta_package not in headers:
            errors.append(f"{imp.source}: import {imp.name}: meta_package '{imp.meta_package}' is no [[imported_package]]")
        if imp.query_properties and imp.meta_package is None:
            errors.append(f"{imp.source}: import {imp.name}: query_properties need the meta_package that holds their handles")
    clash = set(mm.primitives) & set(mm.imports)
    for name in sorted(clash):
        errors.append(f"[package]: '{name}' is both a primitive and an import")


def _check_names(mm: m.Metamodel, errors: list[str]) -> None:
    types = [*mm.classes, *mm.value_types, *mm.enums]
    for t in types:
        if not _IDENTIFIER.match(t.name):
            errors.append(f"{t.where}: the name is no identifier")
        if t.name in mm.primitives or t.name in mm.imports:
            errors.append(f"{t.where}: the name is also that of a primitive or an import")
    _no_clashes(((t.name, t.where) for t in types), "", "type", errors)

    for t in [*mm.classes, *mm.value_types]:
        what = "field" if isinstance(t, m.ValueType) else "property"
        for p in t.properties:
            if not _IDENTIFIER.match(p.name):
                errors.append(f"{p.where}: the name is no identifier")
        names = [(p.name, f"{what} {p.name}") for p in t.properties]
        if isinstance(t, m.ClassDef):
            names += [(op.name, f"operation {op.name}") for op in t.operations]
            seen: set[str] = set()
            for member in t.hand_written:
                if member in seen:
                    errors.append(f"{t.where}: hand-written member '{member}' is named twice")
                seen.add(member)
        _no_clashes(names, t.where, "member", errors)
        if isinstance(t, m.ClassDef):
            for op in t.operations:
                for a in op.arguments:
                    if not _IDENTIFIER.match(a.name):
                        errors.append(f"{op.where}, argument {a.name}: the name is no identifier")
                _no_clashes(((a.name, f"argument {a.name}") for a in op.arguments), op.where, "argument", errors)

    for e in mm.enums:
        for lit in e.literals:
            if not _IDENTIFIER.match(lit.name):
                errors.append(f"{e.where}, literal {lit.name}: the name is no identifier")
        _no_clashes(((lit.name, f"literal {lit.name}") for lit in e.literals), e.where, "literal", errors)


def _no_clashes(names: Iterable[tuple[str, str]], scope: str, what: str, errors: list[str]) -> None:
    """Names of one scope must differ by more than case."""
    seen: dict[str, tuple[str, str]] = {}
    for name, label in names:
        folded = name.casefold()
        if folded in seen:
            other_name, other_label = seen[folded]
            if not scope:
                again = "is also" if other_name == name else "differs only by case from"
                errors.append(f"{label}: the name {again} that of {other_label}")
            elif other_name == name:
                errors.append(f"{scope}: {label} is given twice")
            else:
                errors.append(f"{scope}: {other_label} and {label} differ only by case")
        else:
            seen[folded] = (name, label)


def _check_positions(mm: m.Metamodel, errors: list[str]) -> None:
    _positions_run(mm.types_in_order(), "classes and value types", errors)
    _positions_run(mm.enums_in_order(), "enums", errors)


def _positions_run(items: list, what: str, errors: list[str]) -> None:
    by_pos: dict[int, list] = {}
    for item in items:
        by_pos.setdefault(item.position, []).append(item)
    for pos, group in sorted(by_pos.items()):
        if len(group) > 1:
            errors.append(f"{what}: position {pos} is held by " + " and ".join(g.where for g in group))
    missing = sorted(set(range(1, len(items) + 1)) - set(by_pos))
    outside = sorted(p for p in by_pos if p < 1 or p > len(items))
    if missing or outside:
        errors.append(f"{what}: positions must run 1 to {len(items)} without gaps"
                      + (f"; missing {missing}" if missing else "")
                      + (f"; out of range {outside}" if outside else ""))


def _check_bases(mm: m.Metamodel, errors: list[str]) -> bool:
    before = len(errors)
    for c in mm.classes:
        if c.base == m.MODEL_ELEMENT or mm.class_named(c.base):
            continue
        imp = mm.imports.get(c.base)
        if imp is not None:
            if imp.kind != "class":
                errors.append(f"{c.where}: base '{c.base}' is an imported {imp.kind}, not a class")
            elif imp.indexed_properties is None:
                errors.append(f"{c.where}: imported base '{c.base}' states no indexed_properties")
            elif imp.query_properties is None:
                errors.append(f"{c.where}: imported base '{c.base}' states no query_properties")
        elif mm.value_type_named(c.base) or mm.enum_named(c.base):
            errors.append(f"{c.where}: base '{c.base}' is no class")
        else:
            errors.append(f"{c.where}: base '{c.base}' is neither a class of the package, "
                          f"{m.MODEL_ELEMENT} nor an imported class")
    reported: set[frozenset] = set()
    for c in mm.classes:
        path = [c.name]
        base = mm.class_named(c.base)
        while base is not None:
            if base.name in path:
                cycle = path[path.index(base.name):] + [base.name]
                key = frozenset(cycle)
                if key not in reported:
                    reported.add(key)
                    errors.append(f"{mm.class_named(cycle[0]).where}: inheritance cycle "
                                  + " -> ".join(cycle))
                break
            path.append(base.name)
            base = mm.class_named(base.base)
    return len(errors) == before


def _check_hosts(mm: m.Metamodel, errors: list[str]) -> None:
    for t in [*mm.classes, *mm.value_types, *mm.enums]:
        want = f"{mm.package.host_package}.{t.name}"
        if t.host != want:
            errors.append(f"{t.where}: host '{t.host}', expected '{want}'")


def _valid_uuid_text(text: str) -> bool:
    if not _UUID_TEXT.match(text):
        return False
    u = _uuid.UUID(text)
    return u.version == 3 and u.variant == _uuid.RFC_4122


def _check_uuids(mm: m.Metamodel, errors: list[str]) -> None:
    """Given uuids are well formed; no element shares its uuid with another.

    Derived uuids differ whenever qualified names differ, and equal qualified
    names are reported as name clashes, so only given uuids can collide here.
    """
    elements: list[tuple[str, str, tuple[str, ...]]] = []  # uuid text, where, qualified parts
    for t in [*mm.classes, *mm.value_types, *mm.enums]:
        elements.append((t.uuid_text, t.where, (t.name,)))
    for p in mm.all_properties():
        elements.append((p.uuid_text, p.where, (p.owner, p.name)))
    for c in mm.classes:
        for op in c.operations:
            elements.append((op.uuid_text, op.where, (c.name, op.name)))
            elements.extend((a.uuid_text, f"{op.where}, argument {a.name}", (c.name, op.name, a.name))
                            for a in op.arguments)
    for e in mm.enums:
        elements.extend((lit.uuid_text, f"{e.where}, literal {lit.name}", (e.name, lit.name))
                        for lit in e.literals)
    well_formed = True
    for text, where, _ in elements:
        if text != m.DERIVED_UUID and not _valid_uuid_text(text):
            errors.append(f"{where}: uuid '{text}' is neither \"derived\" nor a lower-case version-3 uuid text")
            well_formed = False
    try:
        _uuid.UUID(mm.package.uuid_namespace)
    except ValueError:
        well_formed = False
    if not well_formed:
        return
    given = {mm.package.root_package_uuid: "[package]: root package"}
    derived: dict[str, str] = {}
    for text, where, parts in elements:
        if text == m.DERIVED_UUID:
            derived.setdefault(m.element_uuid(mm, text, *parts), where)
        elif text in given:
            errors.append(f"{where}: uuid {text} is also that of {given[text]}")
        else:
            given[text] = where
    for text, where in given.items():
        if text in derived:
            errors.append(f"{where}: uuid {text} is also the one derived for {derived[text]}")


# ---------------------------------------------------------------------------
# Properties


def _check_property(mm: m.Metamodel, p: m.Property, errors: list[str]) -> None:
    where = p.where
    if p.flags not in m.VALUE_FLAGS:
        errors.append(f"{where}: flags {p.flags} is no value flag (0, 1, 2, 4, 5, 6)")
        return

    for setter, value in (("setIsOrdered", p.ordered), ("setIsUnique", p.unique)):
        if value is False:
            errors.append(f"{where}: {setter} is never called with false; leave the key out instead")
    want = _ORDER_UNIQUE[p.flags]
    have = (p.ordered, p.unique)
    if have != want and False not in have:
        errors.append(f"{where}: flags {p.flags} take {_calls(want)}, the description has {_calls(have)}")

    ref = m.resolve_type(mm, p.type_name)
    if ref is None:
        errors.append(f"{where}: type '{p.type_name}' is no primitive, package type or import")
    elif ref.kind == "native":
        errors.append(f"{where}: type '{p.type_name}' is a native type, which only operations take")

    if p.is_field:
        _check_field(p, ref, errors)
        return

    if ref is not None and ref.kind != "native":
        if ref.is_element and not p.comp:
            errors.append(f"{where}: type {p.type_name} is an element class, so comp must be true "
                          "(every element-valued property is a containment)")
        if p.comp and not ref.is_element:
            errors.append(f"{where}: comp = true, but type {p.type_name} holds no elements")
    if p.comp and p.flags == m.OPTIONAL_SINGLE:
        errors.append(f"{where}: flags 0 (optional single value) cannot be a containment")
    if p.flags in m.KEYED_FLAGS:
        if not p.comp:
            errors.append(f"{where}: flags {p.flags} (keyed) need a containment (comp = true)")
        if p.key is None or p.key_type is None:
            errors.append(f"{where}: a keyed containment names its key and key_type")
    elif p.key is not None or p.key_type is not None:
        errors.append(f"{where}: key and key_type belong only to keyed containments (flags 5 or 6)")

    if p.derived:
        if p.index is not None:
            errors.append(f"{where}: a derived property has no index")
        if p.flags not in m.SINGLE_FLAGS or p.comp:
            errors.append(f"{where}: a derived property is a single-valued attribute")
    elif p.index is None:
        errors.append(f"{where}: index missing (only derived properties have none)")

    attribute = not p.comp and not (ref is not None and ref.is_element)
    wants_default = (p.flags in m.SINGLE_FLAGS and attribute and not p.derived
                     and not (ref is not None and ref.kind == "value_type"))
    if wants_default and p.default is None:
        errors.append(f"{where}: a single-valued attribute takes a default (\"none\" or a quoted text)")
    elif not wants_default and p.default is not None:
        errors.append(f"{where}: takes no default; setDefaultValue is called only for single-valued "
                      "attributes that are neither derived nor of a value type")
    if p.default is not None and p.default.text is not None and ref is not None:
        _check_default_text(mm, p, ref, errors)


def _calls(pair: tuple[Optional[bool], Optional[bool]]) -> str:
    parts = [name for name, value in zip(("ord", "uniq"), pair) if value]
    return " and ".join(f"{x} = true" for x in parts) if parts else "neither ord nor uniq"


def _check_field(p: m.Property, ref: Optional[m.TypeRef], errors: list[str]) -> None:
    where = p.where
    if p.index is not None or p.derived:
        errors.append(f"{where}: a value-type field has neither index nor derived mark")
    if p.flags != m.SINGLE or p.comp:
        errors.append(f"{where}: a value-type field is a single value (flags 1, comp = false)")
    if ref is not None and ref.kind != "primitive":
        errors.append(f"{where}: a value-type field is typed by a primitive, not {p.type_name}")
    if p.key is not None or p.key_type is not None:
        errors.append(f"{where}: a value-type field has no key")
    if p.default is None:
        errors.append(f"{where}: a value-type field takes a default (\"none\" or a quoted text)")


def _check_default_text(mm: m.Metamodel, p: m.Property, ref: m.TypeRef, errors: list[str]) -> None:
    text = p.default.text
    bad = None
    if ref.kind == "primitive":
        if ref.name == "Boolean" and text not in ("true", "false"):
            bad = "a Boolean default is \"true\" or \"false\""
        elif ref.name in _INT_RANGES:
            low, high = _INT_RANGES[ref.name]
            if not re.fullmatch(r"-?[0-9]+", text) or not low <= int(text) <= high:
                bad = f"a default of type {ref.name} is a decimal integer from {low} to {high}"
        elif ref.name == "Real":
            try:
                float(text)
            except ValueError:
                bad = "a Real default is a decimal number"
        elif ref.name == "KyArray":
            bad = "a host array takes no default text"
    elif ref.kind == "enum":
        enum = mm.enum_named(ref.name)
        if text not in {lit.name for lit in enum.literals}:
            bad = f"the default of an enumeration is the name of one of its literals ({ref.name})"
    if bad:
        errors.append(f"{p.where}: default text {text!r}: {bad}")


def _check_inherited_names(mm: m.Metamodel, errors: list[str]) -> None:
    for c in mm.classes:
        inherited: dict[str, tuple[str, str]] = {}
        for base in m.base_chain(mm, c):
            for p in base.properties:
                inherited.setdefault(p.name.casefold(), (p.name, base.name))
        for p in c.properties:
            hit = inherited.get(p.name.casefold())
            if hit:
                errors.append(f"{p.where}: clashes with property {hit[0]} inherited from {hit[1]} "
                              "(names of one class must differ by more than case)")


def _check_indices(mm: m.Metamodel, errors: list[str]) -> None:
    for c in mm.types_in_order():
        if not isinstance(c, m.ClassDef):
            continue
        start = m.inherited_index_count(mm, c)
        expected = start + 1
        for p in c.properties:
            if p.index is None:
                continue
            if p.index != expected:
                if start:
                    base = c.base if c.base in mm.imports else m.base_chain(mm, c)[0].name
                    after = f"indices continue after the {start} indexed properties inherited from {base}"
                else:
                    after = "indices start at 1"
                errors.append(f"{p.where}: index {p.index}, expected {expected} "
                              f"(contiguous in table order, derived properties skipped; {after})")
            expected += 1


def _check_keys(mm: m.Metamodel, errors: list[str]) -> None:
    for c in mm.classes:
        for p in c.properties:
            if p.flags not in m.KEYED_FLAGS or p.key is None:
                continue
            child = mm.class_named(p.type_name)
            if child is None:
                errors.append(f"{p.where}: a keyed containment holds a class of the package, not {p.type_name}")
                continue
            key = next((k for k in m.flat_properties(mm, child) if k.name == p.key), None)
            if key is None:
                errors.append(f"{p.where}: key '{p.key}' is no property of {child.name}")
                continue
            if key.flags != m.SINGLE or key.comp or key.derived:
                errors.append(f"{p.where}: key {child.name}.{key.name} must be a stored single-valued "
                              "attribute (flags 1, comp = false)")
            if p.key_type != key.type_name:
                errors.append(f"{p.where}: key_type {p.key_type}, but key {child.name}.{key.name} "
                              f"is of type {key.type_name}")


# ---------------------------------------------------------------------------


def _check_operations(mm: m.Metamodel, errors: list[str]) -> None:
    for c in mm.classes:
        for op in c.operations:
            for label, type_name, lower, upper in (
                ("result", op.result, op.lower, op.upper),
                *((f"argument {a.name}", a.type_name, a.lower, a.upper) for a in op.arguments),
            ):
                ref = m.resolve_type(mm, type_name)
                if ref is None:
                    errors.append(f"{op.where}: {label} type '{type_name}' is no primitive, package type or import")
                if not 0 <= lower <= upper:
                    errors.append(f"{op.where}: {label} bounds {lower}..{upper} are no multiplicity")


def _check_enums(mm: m.Metamodel, errors: list[str]) -> None:
    for e in mm.enums:
        if not e.literals:
            errors.append(f"{e.where}: an enumeration has at least one literal")
        for i, lit in enumerate(e.literals):
            if lit.value != i:
                errors.append(f"{e.where}, literal {lit.name}: value {lit.value}, expected {i} "
                              "(values run 0, 1, 2, ... in table order)")


def _check_members(mm: m.Metamodel, errors: list[str]) -> None:
    anchors = mm.expect.get("member", [])
    if not isinstance(anchors, list) or not all(isinstance(a, dict) for a in anchors):
        errors.append("expect.member: must be an array of tables ([[expect.member]])")
        return
    listed = m.members(mm)
    for anchor in anchors:
        pos, want = anchor.get("position"), anchor.get("member")
        if type(pos) is not int or not isinstance(want, str) or set(anchor) != {"position", "member"}:
            errors.append(f"expect.member: {anchor!r} must hold exactly an integer position and a member text")
        elif not 0 <= pos < len(listed):
            errors.append(f"expect.member {pos}: the description has only {len(listed)} members")
        elif listed[pos].label != want:
            errors.append(f"expect.member {pos}: the description gives '{listed[pos].label}', expected '{want}'")
