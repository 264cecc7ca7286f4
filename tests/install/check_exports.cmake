# The package library exports its API only: no symbol of a namespace or class that holds the
# library's internals may be in its dynamic symbol table. A symbol is of a scope when its
# qualified name starts there, so an exported member whose parameters or template arguments
# merely name an internal type is not one.
include(${CMAKE_CURRENT_LIST_DIR}/defined_symbols.cmake)

defined_symbols(${PACKAGE} package_symbols DEMANGLED)

# The walkers and rows behind the element classes, the meta package's tables, start-up and
# weaving, the host classes and the host bindings' machinery (all of ::tvi but the lookups
# below; the host finds the module by its C entry points), and the framework's private helpers.
set(internal_scopes
  "cv::element::"
  "ZodovIroInfoRepo::meta_tables::"
  "ZodovIroInfoRepo::meta_handles::"
  "ZodovIroInfoRepo::start_up::"
  "ZodovIroInfoRepo::weaving::"
  "ZodovIroInfoRepo::value_type_meta::"
  "ZodovIroInfoRepo::tvi::"
  "tvi::"
  "qf::zero::internal::"
  "qf::zero::meta::internal::"
  # The rows tables of the element classes: members of exported classes, yet read only by the
  # class sources that define them.
  "ZodovIroInfoRepo::[A-Za-z0-9_]+::Impl::Table::")
# What of those a program reaches all the same: the lookups of the element host that the
# installed self-resolution templates (handleFromInterface, handleFromHostArray) call.
set(reached_by_installed_templates
  "tvi::element_host::boundElement\\("
  "tvi::element_host::internedHostName\\(")
# What a symbol's name may start with before the entity it belongs to.
set(entity_prefix "((typeinfo|typeinfo name|vtable|VTT|construction vtable|guard variable|non-virtual thunk|virtual thunk|covariant return thunk) (for|to) )*")

list(JOIN internal_scopes "|" internal_regex)
list(JOIN reached_by_installed_templates "|" reached_regex)
string(REPLACE "\n" ";" lines "${package_symbols}")
set(faults "")
foreach(line IN LISTS lines)
  # nm prints "<address> <kind> <name>".
  if(line MATCHES "^[0-9a-f]* [A-Za-z] ${entity_prefix}(${internal_regex})"
     AND NOT line MATCHES "^[0-9a-f]* [A-Za-z] (${reached_regex})")
    string(APPEND faults "\n  ${line}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the package library exports internals:${faults}")
endif()
