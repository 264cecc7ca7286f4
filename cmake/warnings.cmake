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
function(cv_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main cv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
