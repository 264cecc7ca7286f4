"""Figures that follow from the description.

The figures are those a meta registry records when the package is created
and woven: elements by kind, setter calls, defaults, value flags, types and
the per-class property counts. They have the shape of the [expect] table of
the description so that the validator can compare the two, and the summary
hands them to the C++ tests, which compare them with a recording registry.

Open groups (texts, flags, type names, kinds) read 0 for a key they lack.
"""

from __future__ import annotations

from collections import Counter

from . import model as m


class Open(Counter):
    """A group of counters in which any key may be asked for."""


def compute(mm: m.Metamodel) -> dict:
    classes = mm.classes
    props = list(mm.all_properties())
    class_props = [p for p in props if not p.is_field]
    fields = [p for p in props if p.is_field]
    ops = [op for c in classes for op in c.operations]
    args = [a for op in ops for a in op.arguments]
    literals = [lit for e in mm.enums for lit in e.literals]
    member_count = len(m.members(mm))
    keyed = [p for p in class_props if p.flags in m.KEYED_FLAGS]
    types = {p.type_name: m.resolve_type(mm, p.type_name) for p in props}

    calls = {
        "createPackage": 1,
        "createClass": len(classes),
        "createDataType": len(mm.value_types),
        "createProperty": len(props),
        "setIsDerived": sum(p.derived for p in props),
        "setIsOrdered": sum(p.ordered is not None for p in props),
        "setIsUnique": sum(p.unique is not None for p in props),
        "setDefaultValue": sum(p.default is not None for p in props),
        "setPropertyIndex": sum(p.index is not None for p in props),
        "createOperation": len(ops),
        "setIsAbstract": len(ops),
        "setIsStatic": len(ops),
        "setIsPublic": len(ops),
        "setIsEvent": len(ops),
        "createArgument": len(args),
        "setIsInput": sum(a.input is not None for a in args),
        "getPrimitiveType": len(mm.package.primitive_members),
        "createEnum": len(mm.enums),
        "createEnumLiteral": len(literals),
        "members_set": member_count - 1,
    }

    defaults = {
        "none": sum(p.default is not None and p.default.text is None for p in props),
        "text": sum(p.default is not None and p.default.text is not None for p in props),
    }
    default_texts = Open(p.default.text for p in props if p.default is not None and p.default.text is not None)

    flags = Open(f"{p.flags}.{_holds(p)}" for p in props)

    by_type: dict[str, Open] = {}
    by_type_kind: dict[str, Open] = {}
    for p in props:
        use = _use(p)
        by_type.setdefault(p.type_name, Open())[use] += 1
        ref = types[p.type_name]
        by_type_kind.setdefault(ref.kind if ref else "unknown", Open())[use] += 1

    weave = _weave(mm, props, ops, args, literals, keyed, types)

    per_class = {
        c.name: {
            "own": len(c.properties),
            "indexed_total": m.indexed_total(mm, c),
            "kinds": Open(m.property_kind(p) for p in c.properties),
        }
        for c in classes
    }

    return {
        "classes": len(classes),
        "abstract_classes": sum(c.abstract for c in classes),
        "value_types": len(mm.value_types),
        "properties": len(props),
        "class_properties": len(class_props),
        "value_type_fields": len(fields),
        "indexed_properties": calls["setPropertyIndex"],
        "derived_properties": calls["setIsDerived"],
        "composite_properties": sum(p.comp for p in props),
        "keyed_containments": len(keyed),
        "operations": len(ops),
        "arguments": len(args),
        "enums": len(mm.enums),
        "literals": len(literals),
        "members": member_count,
        "calls": calls,
        "defaults": defaults,
        "default_texts": default_texts,
        "flags": flags,
        "types": _OpenGroups(by_type),
        "type_kinds": _OpenGroups(by_type_kind),
        "weave": weave,
        "class": per_class,
    }


class _OpenGroups(dict):
    """Groups keyed by name; a missing name is an empty group."""

    def __missing__(self, key):
        return Open()


def _holds(p: m.Property) -> str:
    if p.is_field:
        return "field"
    return "containment" if p.comp else "attribute"


def _use(p: m.Property) -> str:
    if p.is_field:
        return "field"
    if p.derived:
        return "derived"
    if p.flags == m.OPTIONAL_SINGLE:
        return "optional"
    if p.flags == m.SINGLE:
        return "single"
    return "many"


def _weave(mm, props, ops, args, literals, keyed, types) -> dict:
    supers = Open()
    for c in mm.classes:
        if c.base == m.MODEL_ELEMENT:
            supers["model_element"] += 1
        elif mm.class_named(c.base):
            supers["package"] += 1
        else:
            supers["by_name"] += 1

    def looked_up(p: m.Property) -> bool:
        ref = types[p.type_name]
        if ref is None:
            return False
        if ref.kind == "primitive":
            return mm.primitives[ref.name].lookup
        return ref.kind.startswith("imported_")

    type_count = len(mm.classes) + len(mm.value_types) + len(mm.enums)
    return {
        "setParentPackage": 1,
        "setOwningPackage": type_count,
        "setSuperclass": len(mm.classes),
        "superclass_package": supers["package"],
        "superclass_model_element": supers["model_element"],
        "superclass_by_name": supers["by_name"],
        "property_setOwningType": len(props),
        "property_setType": len(props),
        "property_type_lookups": sum(looked_up(p) for p in props),
        "setQualifiedBy": len(keyed),
        "setIsQualificationUnique": len(props),
        "qualification_not_unique": sum(not m.qualification_unique(p) for p in props),
        "operation_setOwningType": len(ops),
        "argument_setOperation": len(args),
        "operation_setType": len(ops) + len(args),
        "setLower": len(ops) + len(args),
        "setUpper": len(ops) + len(args),
        "registerType": type_count,
        "registerType_with_builder": sum(not c.abstract for c in mm.classes),
        "registerTypeNames": type_count,
        "datatype_serializers": len(mm.value_types),
        "setUnderlyingType": len(mm.enums),
        "setParentEnum": len(literals),
        "property_serializers": 3 * len(mm.enums),
    }


def compare(expect: dict, actual: dict, path: str = "expect") -> list[str]:
    """Messages for every figure of expect that actual does not reproduce."""
    errors: list[str] = []
    for key, want in expect.items():
        if path == "expect" and key == "member":
            continue  # member positions are checked against the member list
        where = f"{path}.{_key(key)}"
        if isinstance(actual, (Open, _OpenGroups)):
            have = actual[key]
        elif key in actual:
            have = actual[key]
        else:
            errors.append(f"{where}: no such figure")
            continue
        if isinstance(want, dict):
            if not isinstance(have, dict):
                errors.append(f"{where}: is a single figure, not a group")
            else:
                errors.extend(compare(want, have, where))
        elif isinstance(have, dict):
            errors.append(f"{where}: is a group of figures, not a single one")
        elif type(want) is not int:
            errors.append(f"{where}: expected figure must be an integer, not {want!r}")
        elif want != have:
            errors.append(f"{where}: the description gives {have}, expected {want}")
    return errors


def _key(key: str) -> str:
    return key if key.replace("_", "").isalnum() else f'"{key}"'


def plain(figures: dict) -> dict:
    """The figures as plain dicts, sorted, for writing out."""
    return {k: plain(v) if isinstance(v, dict) else v for k, v in sorted(figures.items())}
