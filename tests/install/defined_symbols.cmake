# defined_symbols(<library> <var> [DEMANGLED] [ALL]): the symbols `library` defines, as `nm`
# lists them, demangled when asked: the dynamic ones it exports, or with ALL every one its
# own symbol table holds, hidden ones included.
function(defined_symbols library var)
  set(options --defined-only)
  list(FIND ARGN ALL all)
  if(all EQUAL -1)
    list(APPEND options -D)
  endif()
  list(FIND ARGN DEMANGLED demangled)
  if(NOT demangled EQUAL -1)
    list(APPEND options -C)
  endif()
  execute_process(COMMAND ${NM} ${options} ${library} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the symbols of ${library}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()
