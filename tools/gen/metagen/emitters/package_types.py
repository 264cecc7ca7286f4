"""The package's enumerations and the names the meta registry knows its enumerations
and value types by, for the value layer: one C++ enumeration per [[enum]], the
registry name of each type the value checks look up, and the three text-form
serializers compiled once per enumeration."""

from __future__ import annotations

from pathlib import Path

from .. import model as m
from ..output import write_if_changed
from . import emitter
from .meta_package import GENERATED_NOTE

ENUMERATIONS = "framework/values/enumerations.hpp"
REGISTRY_NAMES = "framework/values/registry_type_names.hpp"
SERIALIZERS = "framework/values/enum_property_serializers.cpp"

SERIALIZER_FORMS = ("EnumPropertySerializerAsName", "EnumPropertySerializerAsValue", "EnumPropertySerializerAsPublicId")


def _outputs(mm: m.Metamodel) -> list[str]:
    return [ENUMERATIONS, REGISTRY_NAMES, SERIALIZERS]


def _qualified(mm: m.Metamodel, name: str) -> str:
    return f"{mm.package.name}::{name}"


def _enumerations(mm: m.Metamodel) -> str:
    pkg = mm.package.name
    blocks = []
    for e in mm.enums_in_order():
        literals = "\n".join(f"    {lit.name} = {lit.value}," for lit in e.literals)
        blocks.append(f"enum class {e.name} : std::int32_t {{\n{literals}\n}};")
    body = "\n\n".join(blocks)
    names = " ||\n    ".join(f"std::is_same_v<T, {_qualified(mm, e.name)}>" for e in mm.enums_in_order())
    return f"""{GENERATED_NOTE}#pragma once
// The package's enumerations. Elements and collections hold their values as 32-bit signed
// integers; a value need not be one of the literals.
#include <cstdint>
#include <type_traits>

namespace {pkg} {{

{body}

}} // namespace {pkg}

namespace qf::zero::values {{

template <class T>
concept PackageEnumeration =
    {names};

}} // namespace qf::zero::values
"""


def _registry_names(mm: m.Metamodel) -> str:
    entries = [(_qualified(mm, e.name), f"{mm.package.name}.{e.name}") for e in mm.enums_in_order()]
    entries += [(_qualified(mm, v.name), f"{mm.package.name}.{v.name}") for v in mm.value_types]
    entries += [(imp.cpp, imp.name) for imp in mm.imports.values() if imp.kind == "enum"]
    specialisations = "\n".join(
        f"template <>\nstruct RegistryTypeName<{cpp}> {{\n    static constexpr const char16_t* value = u\"{name}\";\n}};"
        for cpp, name in entries)
    return f"""{GENERATED_NOTE}#pragma once
// The qualified names under which the meta registry knows the package's enumerations and
// value types, and the imported enumerations the value checks read; the checks look the
// types up by them.
#include "framework/values/enumerations.hpp"
#include "framework/values/rate_info.hpp"
#include "framework/values/service_port_key.hpp"
#include "packages/cvtp_mm/event_scope.hpp"

namespace qf::zero::values {{

// Specialised for every type that is found in the registry by its qualified name.
template <class T>
struct RegistryTypeName;

{specialisations}

template <class T>
concept RegistryType = requires {{ RegistryTypeName<T>::value; }};

}} // namespace qf::zero::values
"""


def _serializers(mm: m.Metamodel) -> str:
    lines = "\n".join(f"template class {form}<{_qualified(mm, e.name)}>;"
                      for e in mm.enums_in_order() for form in SERIALIZER_FORMS)
    return f"""{GENERATED_NOTE}// The three text-form serializers of every enumeration, compiled once here.
#include "framework/values/enum_property_serializers.hpp"

namespace qf::zero::meta {{

{lines}

}} // namespace qf::zero::meta
"""


@emitter("package_types", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    write_if_changed(out_dir / ENUMERATIONS, _enumerations(mm))
    write_if_changed(out_dir / REGISTRY_NAMES, _registry_names(mm))
    write_if_changed(out_dir / SERIALIZERS, _serializers(mm))
