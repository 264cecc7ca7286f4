"""Reads the TOML files of a metamodel folder into model records.

The loader checks the shape of the description only: known keys, required
keys, value types and the default-text notation. What the values mean
together (indices, keys, bases, figures) is the validator's job, so that a
description with several mistakes reports all of them at once.
"""

from __future__ import annotations

import tomllib
from pathlib import Path
from typing import Any, Callable, Optional

from . import model as m


class DescriptionError(Exception):
    """The description is wrong; args[0] is the list of messages."""

    def __init__(self, messages: list[str]):
        super().__init__(messages)
        self.messages = messages

    def __str__(self) -> str:
        return "\n".join(self.messages)


_TOP_LEVEL = ("package", "imported_package", "primitive", "import", "expect", "class", "value_type", "enum")

# key -> (checker, required)
_Keys = dict[str, tuple[Callable[[Any], bool], bool]]


def _is_str(v: Any) -> bool:
    return isinstance(v, str)


def _is_int(v: Any) -> bool:
    return type(v) is int


def _is_bool(v: Any) -> bool:
    return type(v) is bool


def _is_str_list(v: Any) -> bool:
    return isinstance(v, list) and all(isinstance(x, str) for x in v)


def _is_table_list(v: Any) -> bool:
    return isinstance(v, list) and all(isinstance(x, dict) for x in v)


def _is_table(v: Any) -> bool:
    return isinstance(v, dict)


_EXPECTED = {
    _is_str: "a text",
    _is_int: "an integer",
    _is_bool: "true or false",
    _is_str_list: "a list of texts",
    _is_table_list: "a list of tables",
    _is_table: "a table",
}

_PACKAGE: _Keys = {
    "name": (_is_str, True),
    "meta_package": (_is_str, True),
    "host_package": (_is_str, True),
    "root_package_uuid": (_is_str, True),
    "uuid_namespace": (_is_str, True),
    "primitive_members": (_is_str_list, True),
    "schema_uri": (_is_str, True),
}
_IMPORTED_PACKAGE: _Keys = {
    "meta_package": (_is_str, False),
    "header": (_is_str, False),
    "framework": (_is_bool, False),
}
_PRIMITIVE: _Keys = {"name": (_is_str, True), "cpp": (_is_str, True), "lookup": (_is_bool, False)}
_IMPORT: _Keys = {
    "name": (_is_str, True),
    "kind": (_is_str, True),
    "cpp": (_is_str, True),
    "indexed_properties": (_is_int, False),
    "header": (_is_str, False),
    "meta_package": (_is_str, False),
    "query_properties": (_is_table_list, False),
}
_QUERY_PROPERTY: _Keys = {
    "name": (_is_str, True),
    "element": (_is_str, True),
    "handle": (_is_str, True),
}
_CLASS: _Keys = {
    "name": (_is_str, True),
    "position": (_is_int, True),
    "base": (_is_str, True),
    "abstract": (_is_bool, True),
    "host": (_is_str, True),
    "uuid": (_is_str, True),
    "hand_written": (_is_str_list, False),
    "properties": (_is_table_list, False),
    "operation": (_is_table_list, False),
}
_PROPERTY: _Keys = {
    "name": (_is_str, True),
    "flags": (_is_int, True),
    "comp": (_is_bool, False),
    "ord": (_is_bool, False),
    "uniq": (_is_bool, False),
    "default": (_is_str, False),
    "index": (_is_int, False),
    "derived": (_is_bool, False),
    "type": (_is_str, True),
    "key": (_is_str, False),
    "key_type": (_is_str, False),
    "uuid": (_is_str, False),
}
_VALUE_TYPE: _Keys = {
    "name": (_is_str, True),
    "position": (_is_int, True),
    "host": (_is_str, True),
    "uuid": (_is_str, True),
    "fields": (_is_table_list, True),
}
_OPERATION: _Keys = {
    "name": (_is_str, True),
    "uuid": (_is_str, True),
    "result": (_is_str, True),
    "lower": (_is_int, True),
    "upper": (_is_int, True),
    "abstract": (_is_bool, True),
    "static": (_is_bool, True),
    "public": (_is_bool, True),
    "event": (_is_bool, True),
    "arguments": (_is_table_list, True),
}
_ARGUMENT: _Keys = {
    "name": (_is_str, True),
    "type": (_is_str, True),
    "lower": (_is_int, True),
    "upper": (_is_int, True),
    "input": (_is_bool, False),
    "uuid": (_is_str, False),
}
_ENUM: _Keys = {
    "name": (_is_str, True),
    "position": (_is_int, True),
    "host": (_is_str, True),
    "uuid": (_is_str, True),
    "literals": (_is_table_list, True),
}
_LITERAL: _Keys = {
    "name": (_is_str, True),
    "value": (_is_int, True),
    "public_id": (_is_str, False),
    "uuid": (_is_str, False),
}


class _Reader:
    def __init__(self) -> None:
        self.errors: list[str] = []

    def table(self, raw: dict, keys: _Keys, where: str) -> Optional[dict]:
        """The table's values, or None (with errors recorded) when malformed."""
        ok = True
        for key in raw:
            if key not in keys:
                self.errors.append(f"{where}: unknown key '{key}' (known: {', '.join(keys)})")
                ok = False
        for key, (check, required) in keys.items():
            if key not in raw:
                if required:
                    self.errors.append(f"{where}: missing key '{key}'")
                    ok = False
            elif not check(raw[key]):
                self.errors.append(f"{where}: '{key}' must be {_EXPECTED[check]}, not {raw[key]!r}")
                ok = False
        return raw if ok else None

    @staticmethod
    def label(raw: dict) -> str:
        name = raw.get("name")
        return name if isinstance(name, str) else "<unnamed>"


def _parse_default(text: Optional[str]) -> tuple[Optional[m.DefaultValue], Optional[str]]:
    """(value, error) for the default notation: absent, "none" or a quoted text."""
    if text is None:
        return None, None
    if text == "none":
        return m.DefaultValue(None), None
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"' and '"' not in text[1:-1]:
        return m.DefaultValue(text[1:-1]), None
    return None, (f"default {text!r} is neither \"none\" nor a quoted text "
                  "(write a text as '\"false\"', the empty text as '\"\"')")


def _property(r: _Reader, raw: dict, owner: str, is_field: bool, where: str, source: str) -> Optional[m.Property]:
    values = r.table(raw, _PROPERTY, where)
    if values is None:
        return None
    default, error = _parse_default(values.get("default"))
    if error:
        r.errors.append(f"{where}: {error}")
        return None
    return m.Property(
        name=values["name"],
        flags=values["flags"],
        comp=values.get("comp"),
        ordered=values.get("ord", m.UNSTATED),
        unique=values.get("uniq", m.UNSTATED),
        default=default,
        index=values.get("index"),
        derived=values.get("derived", False),
        type_name=values["type"],
        key=values.get("key"),
        key_type=values.get("key_type"),
        uuid_text=values.get("uuid", m.DERIVED_UUID),
        owner=owner,
        is_field=is_field,
        source=source,
    )


def _properties(r: _Reader, raws: list[dict], owner: str, is_field: bool, where: str, source: str) -> list[m.Property]:
    what = "field" if is_field else "property"
    out = []
    for i, raw in enumerate(raws, 1):
        p = _property(r, raw, owner, is_field, f"{where}, {what} {r.label(raw)} (#{i})", source)
        if p is not None:
            out.append(p)
    return out


def _operation(r: _Reader, raw: dict, owner: str, where: str, source: str) -> Optional[m.Operation]:
    values = r.table(raw, _OPERATION, where)
    if values is None:
        return None
    args = []
    for i, a in enumerate(values["arguments"], 1):
        av = r.table(a, _ARGUMENT, f"{where}, argument {r.label(a)} (#{i})")
        if av is not None:
            args.append(m.Argument(av["name"], av["type"], av["lower"], av["upper"], av.get("input"),
                                   av.get("uuid", m.DERIVED_UUID)))
    return m.Operation(values["name"], values["uuid"], values["result"], values["lower"], values["upper"],
                       values["abstract"], values["static"], values["public"], values["event"], args, owner, source)


def load(directory: str | Path) -> m.Metamodel:
    """Loads every *.toml file of the folder; raises DescriptionError."""
    folder = Path(directory)
    files = sorted(folder.glob("*.toml"))
    r = _Reader()
    if not files:
        raise DescriptionError([f"{folder}: no *.toml files"])

    package: Optional[m.PackageInfo] = None
    expect: Optional[dict] = None
    primitives: dict[str, m.Primitive] = {}
    imports: dict[str, m.Import] = {}
    classes: list[m.ClassDef] = []
    value_types: list[m.ValueType] = []
    enums: list[m.EnumDef] = []
    package_files: list[str] = []
    imported_packages: list[m.ImportedPackage] = []
    expect_files: list[str] = []

    for path in files:
        source = path.name
        try:
            with path.open("rb") as f:
                doc = tomllib.load(f)
        except tomllib.TOMLDecodeError as exc:
            r.errors.append(f"{source}: not valid TOML: {exc}")
            continue
        for key in doc:
            if key not in _TOP_LEVEL:
                r.errors.append(f"{source}: unknown table '{key}' (known: {', '.join(_TOP_LEVEL)})")

        if "package" in doc:
            package_files.append(source)
            values = r.table(doc["package"], _PACKAGE, f"{source}: [package]") if _is_table(doc["package"]) else None
            if values is not None:
                package = m.PackageInfo(values["name"], values["meta_package"], values["host_package"],
                                        values["root_package_uuid"], values["uuid_namespace"],
                                        list(values["primitive_members"]), values["schema_uri"])
        if "expect" in doc:
            expect_files.append(source)
            if _is_table(doc["expect"]):
                expect = doc["expect"]
            else:
                r.errors.append(f"{source}: [expect] must be a table")

        for i, raw in enumerate(_list(r, doc, "imported_package", source), 1):
            where = f"{source}: imported package #{i}"
            values = r.table(raw, _IMPORTED_PACKAGE, where)
            if values is None:
                continue
            framework = values.get("framework", False)
            named = "meta_package" in values and "header" in values
            if framework == named or (framework and ("meta_package" in values or "header" in values)):
                r.errors.append(f"{where}: give either meta_package and header, or framework = true")
                continue
            imported_packages.append(m.ImportedPackage(values.get("meta_package"), values.get("header"), framework))
        for raw in _list(r, doc, "primitive", source):
            values = r.table(raw, _PRIMITIVE, f"{source}: primitive {r.label(raw)}")
            if values is not None:
                _add_unique(r, primitives, m.Primitive(values["name"], values["cpp"], values.get("lookup", True)),
                            f"{source}: primitive")
        for raw in _list(r, doc, "import", source):
            values = r.table(raw, _IMPORT, f"{source}: import {r.label(raw)}")
            if values is not None:
                if values["kind"] not in ("class", "enum", "native"):
                    r.errors.append(f"{source}: import {values['name']}: kind must be class, enum or native")
                    continue
                query = None
                if "query_properties" in values:
                    query = []
                    for i, q in enumerate(values["query_properties"], 1):
                        qv = r.table(q, _QUERY_PROPERTY, f"{source}: import {values['name']}, query property "
                                                         f"{r.label(q)} (#{i})")
                        if qv is not None:
                            query.append(m.QueryProperty(qv["name"], qv["element"], qv["handle"]))
                _add_unique(r, imports, m.Import(values["name"], values["kind"], values["cpp"],
                                                 values.get("indexed_properties"), values.get("header"),
                                                 values.get("meta_package"), query, source), f"{source}: import")
        for raw in _list(r, doc, "class", source):
            where = f"{source}: class {r.label(raw)}"
            values = r.table(raw, _CLASS, where)
            if values is None:
                continue
            name = values["name"]
            props = _properties(r, values.get("properties", []), name, False, where, source)
            ops = [op for i, op_raw in enumerate(values.get("operation", []), 1)
                   if (op := _operation(r, op_raw, name, f"{where}, operation {r.label(op_raw)} (#{i})", source))]
            classes.append(m.ClassDef(name, values["position"], values["base"], values["abstract"], values["host"],
                                      values["uuid"], tuple(values.get("hand_written", [])), props, ops, source))
        for raw in _list(r, doc, "value_type", source):
            where = f"{source}: value type {r.label(raw)}"
            values = r.table(raw, _VALUE_TYPE, where)
            if values is None:
                continue
            fields = _properties(r, values["fields"], values["name"], True, where, source)
            value_types.append(m.ValueType(values["name"], values["position"], values["host"], values["uuid"],
                                           fields, source))
        for raw in _list(r, doc, "enum", source):
            where = f"{source}: enum {r.label(raw)}"
            values = r.table(raw, _ENUM, where)
            if values is None:
                continue
            literals = []
            for i, lit in enumerate(values["literals"], 1):
                lv = r.table(lit, _LITERAL, f"{where}, literal {r.label(lit)} (#{i})")
                if lv is not None:
                    literals.append(m.Literal(lv["name"], lv["value"], lv.get("public_id"),
                                              lv.get("uuid", m.DERIVED_UUID)))
            enums.append(m.EnumDef(values["name"], values["position"], values["host"], values["uuid"],
                                   literals, source))

    for table, found in (("[package]", package_files), ("[expect]", expect_files)):
        if len(found) != 1:
            r.errors.append(f"{folder}: {table} must appear in exactly one file, found in "
                            f"{len(found)}{': ' + ', '.join(found) if found else ''}")
    if r.errors:
        raise DescriptionError(r.errors)
    assert package is not None and expect is not None
    package.imported_packages = imported_packages
    mm = m.Metamodel(package, primitives, imports, classes, value_types, enums, expect, [p.name for p in files])
    m.derive_unstated(mm)
    return mm


def _list(r: _Reader, doc: dict, key: str, source: str) -> list[dict]:
    value = doc.get(key, [])
    if not _is_table_list(value):
        r.errors.append(f"{source}: '{key}' must be an array of tables ([[{key}]])")
        return []
    return value


def _add_unique(r: _Reader, into: dict, item: Any, where: str) -> None:
    if item.name in into:
        r.errors.append(f"{where} {item.name}: given twice")
    else:
        into[item.name] = item
