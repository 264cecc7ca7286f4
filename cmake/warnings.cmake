# One place for the compile flags every target of the project shares.
add_library(cv_warnings INTERFACE)
target_compile_options(cv_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(CV_WERROR)
  target_compile_options(cv_warnings INTERFACE -Werror)
endif()
if(CV_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined" (clang has it in): named for both, so a
  # number converted to an integer it does not fit is a report under either compiler.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Relative relocations, one per vtable slot and pointer in a constant table of every position
# independent program and library, are stored packed where the linker and C library can: the
# loader reads less, and a test program that links the package's parts is a third smaller.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" CV_LINKER_PACKS_RELATIVE_RELOCS)
if(CV_LINKER_PACKS_RELATIVE_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()
# The debug information of what is linked is stored compressed: a build tree of test programs,
# each holding the package's parts, takes a third of the disk, and debuggers read it as it is.
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" CV_LINKER_COMPRESSES_DEBUG)
if(CV_LINKER_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Adds one GoogleTest executable for a tested folder and registers its cases with CTest.
#
# With CV_TESTS_SHARE_PARTS a program that tests the package as a whole (its classes, meta
# package or bindings) links the tests' shared library of the parts first, so every symbol it
# needs is found there and no member of the static parts is taken in; those still give their
# include paths and build order. A sanitizer build of those dozen programs, each otherwise
# holding the whole package, then takes a fraction of the disk. The tests of one layer keep
# linking its archives, so they start without loading the package.
function(cv_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(libs ${ARG_LIBS})
  set(whole_package ${libs})
  list(FILTER whole_package INCLUDE REGEX "^cv_(model|meta|meta_weaving|bindings)$")
  if(CV_TESTS_SHARE_PARTS AND whole_package)
    # A part forced in whole would be a second copy of what the shared library holds.
    list(FILTER libs EXCLUDE REGEX "^-Wl,--(no-)?whole-archive$|^\\$<TARGET_FILE:")
    list(PREPEND libs cv_test_parts)
  endif()
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gtest_main cv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
