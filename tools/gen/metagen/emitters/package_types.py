"""The package's enumerations and the names the meta registry knows its enumerations
and value types by, for the value layer: one C++ enumeration per [[enum]], the
registry name of each type the value checks look up, and the three text-form
serializers compiled once per enumeration."""

from __future__ import annotations

from pathlib import Path

from .. import model as m
from ..names import ENUM_SERIALIZERS, ENUMERATIONS, GENERATED_NOTE, REGISTRY_NAMES, record_files
from ..output import write_if_changed
from ..templates import render, render_each
from . import emitter

SERIALIZER_FORMS = ("EnumPropertySerializerAsName", "EnumPropertySerializerAsValue", "EnumPropertySerializerAsPublicId")


def _outputs(mm: m.Metamodel) -> list[str]:
    return [ENUMERATIONS, REGISTRY_NAMES, ENUM_SERIALIZERS]


def _qualified(mm: m.Metamodel, name: str) -> str:
    return f"{mm.package.name}::{name}"


def _enumerations(mm: m.Metamodel) -> str:
    blocks = [render("enumeration.hpp.tmpl", name=e.name,
                     literals=render_each("enumeration_literal.hpp.tmpl",
                                          [{"name": lit.name, "value": lit.value} for lit in e.literals]).rstrip("\n"))
              for e in mm.enums_in_order()]
    concept = " ||\n    ".join(f"std::is_same_v<T, {_qualified(mm, e.name)}>" for e in mm.enums_in_order())
    return render("enumerations.hpp.tmpl", note=GENERATED_NOTE, package=mm.package.name,
                  enumerations="\n".join(blocks).rstrip("\n"), concept=concept)


def _registry_names(mm: m.Metamodel) -> str:
    entries = [(_qualified(mm, e.name), f"{mm.package.name}.{e.name}") for e in mm.enums_in_order()]
    entries += [(_qualified(mm, v.name), f"{mm.package.name}.{v.name}") for v in mm.value_types]
    entries += [(imp.cpp, imp.name) for imp in mm.imports.values() if imp.kind == "enum"]
    specialisations = render_each("registry_type_name.hpp.tmpl", [{"cpp": cpp, "name": name} for cpp, name in entries])
    includes = render_each("include.hpp.tmpl", [{"header": record_files(v)[0]}
                                          for v in mm.value_types])
    # The imported enumerations the names stand for are declared in their packages' headers.
    imported = render_each("include.hpp.tmpl", [{"header": imp.header} for imp in mm.imports.values()
                                                if imp.kind == "enum" and imp.header is not None])
    return render("registry_type_names.hpp.tmpl", note=GENERATED_NOTE, record_includes=includes.rstrip("\n"),
                  imported_includes=imported.rstrip("\n"),
                  specialisations=specialisations.rstrip("\n"))


def _serializers(mm: m.Metamodel) -> str:
    instances = render_each("enum_serializer_instance.cpp.tmpl", [{"form": form, "type": _qualified(mm, e.name)}
                                                             for e in mm.enums_in_order() for form in SERIALIZER_FORMS])
    return render("enum_property_serializers.cpp.tmpl", note=GENERATED_NOTE, instances=instances.rstrip("\n"))


@emitter("package_types", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    write_if_changed(out_dir / ENUMERATIONS, _enumerations(mm))
    write_if_changed(out_dir / REGISTRY_NAMES, _registry_names(mm))
    write_if_changed(out_dir / ENUM_SERIALIZERS, _serializers(mm))
