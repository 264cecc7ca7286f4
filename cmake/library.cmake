# The shipped libraries, each one shared object made of the project's static parts:
#
#   libcv_zodoviro_info.so    the package: its meta package, framework templates and bindings
#   libcv_platform_standin.so the stand-ins of the platform the package runs on
#
# The package only links against the stand-ins, so a real platform that provides the same
# interface can take their place at link time. Both install with their headers and one CMake
# package, find_package(cv_zodoviro_info [COMPONENTS standin]), the stand-ins as the
# component "standin".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CV_INCLUDE_DEST ${CMAKE_INSTALL_INCLUDEDIR}/cv_zodoviro_info)
set(CV_PACKAGE_DEST ${CMAKE_INSTALL_LIBDIR}/cmake/cv_zodoviro_info)

# The host bindings stand on everything else, so they are added last, with the library.
add_subdirectory(${PROJECT_SOURCE_DIR}/bindings ${CMAKE_BINARY_DIR}/bindings)

# Parts of the package library; a part that a checkout does not build yet is left out.
set(CV_PACKAGE_PARTS cv_meta cv_meta_weaving cv_bindings cv_model cv_framework_element cv_framework_collections cv_framework_primitives cv_framework_values)
set(CV_STANDIN_PARTS cv_platform_corvel cv_platform_packages cv_platform_qf0 cv_platform_host cv_platform_foundation)

# The package library exports its API and nothing else: its parts compile with hidden
# visibility, and what a program, the host or a platform reaches across the library's
# boundary is marked CV_API (framework/api.hpp). The tests reach the internals by linking
# the static parts themselves, so an internal function needs no mark. Where the tests share one
# library of the parts instead, its internals must be visible to them, so nothing is hidden.
if(NOT CV_TESTS_SHARE_PARTS)
  foreach(part IN LISTS CV_PACKAGE_PARTS)
    if(TARGET ${part})
      set_target_properties(${part} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
  endforeach()
endif()

# Adds shared library `name` holding every object of every static part, including the ones
# only static initialisers use. The parts' own link dependencies are not followed, so a
# part's use of another library stays an undefined symbol that `LINK` resolves.
function(cv_add_shared_from_parts name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PARTS;LINK")
  set(parts "")
  set(files "")
  foreach(part IN LISTS ARG_PARTS)
    if(TARGET ${part})
      list(APPEND parts ${part})
      list(APPEND files $<TARGET_FILE:${part}>)
    endif()
  endforeach()
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/library_anchor.cpp)
  target_compile_definitions(${name} PRIVATE CV_LIBRARY_NAME=${name})
  add_library(cv_zodoviro_info::${name} ALIAS ${name})
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive -Wl,--no-undefined
                                        ${ARG_LINK})
  add_dependencies(${name} ${parts})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

cv_add_shared_from_parts(cv_platform_standin PARTS ${CV_STANDIN_PARTS} LINK Threads::Threads)
target_include_directories(cv_platform_standin INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/platform>
  $<INSTALL_INTERFACE:${CV_INCLUDE_DEST}/platform>)
target_link_libraries(cv_platform_standin INTERFACE Boost::headers Threads::Threads)

cv_add_shared_from_parts(cv_zodoviro_info PARTS ${CV_PACKAGE_PARTS} LINK cv_platform_standin Threads::Threads)
# The library's calls of its own exported functions, its vtables' slots among them, bind inside
# it when it is linked rather than by name when it is loaded: nothing outside replaces a function
# of the package. Its data, the process-wide variables among it, stays bound by name.
target_link_options(cv_zodoviro_info PRIVATE -Wl,-Bsymbolic-functions)
target_include_directories(cv_zodoviro_info INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
  $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/generated>
  $<INSTALL_INTERFACE:${CV_INCLUDE_DEST}>)
# Installed beside the stand-ins (or whatever takes their place in the same prefix), it finds
# them through a run path relative to itself, so a program that uses only the package's API
# starts without LD_LIBRARY_PATH.
set_target_properties(cv_zodoviro_info PROPERTIES INSTALL_RPATH "$ORIGIN")
# Its headers include the platform's and Boost's.
target_link_libraries(cv_zodoviro_info INTERFACE cv_platform_standin Boost::headers)
# A consumer in the same build compiles against generated headers.
add_dependencies(cv_zodoviro_info cv_generated)

install(TARGETS cv_zodoviro_info EXPORT cv_zodoviro_info_targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
install(DIRECTORY framework meta model bindings DESTINATION ${CV_INCLUDE_DEST} COMPONENT library FILES_MATCHING PATTERN "*.hpp")
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/ DESTINATION ${CV_INCLUDE_DEST} COMPONENT library
        FILES_MATCHING PATTERN "*.hpp")
install(EXPORT cv_zodoviro_info_targets NAMESPACE cv_zodoviro_info:: DESTINATION ${CV_PACKAGE_DEST} COMPONENT library)

install(TARGETS cv_platform_standin EXPORT cv_platform_standin_targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT standin)
install(DIRECTORY platform DESTINATION ${CV_INCLUDE_DEST} COMPONENT standin FILES_MATCHING PATTERN "*.hpp")
install(EXPORT cv_platform_standin_targets NAMESPACE cv_zodoviro_info:: DESTINATION ${CV_PACKAGE_DEST}
        COMPONENT standin)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/cv_zodoviro_infoConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfig.cmake INSTALL_DESTINATION ${CV_PACKAGE_DEST})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfig.cmake ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfigVersion.cmake
        DESTINATION ${CV_PACKAGE_DEST} COMPONENT library)
# Optimised builds weigh size against speed by part. The generated classes are most of the
# package's code and little of it is hot: they compile at -O2, while the framework templates the
# hot paths run (setters, the row walkers, the collection cores) are made in the framework's own
# objects at the build type's level. The host bindings and the meta package run once per process
# (registration, building the package): they compile for size. Each function and datum gets a
# section of its own, so the link drops what nothing reaches.
set(cv_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
target_compile_options(cv_model PRIVATE $<${cv_optimised}:-O2>)
foreach(part cv_bindings cv_meta cv_meta_weaving)
  target_compile_options(${part} PRIVATE $<${cv_optimised}:-Os>)
endforeach()
foreach(part IN LISTS CV_PACKAGE_PARTS)
  if(TARGET ${part})
    target_compile_options(${part} PRIVATE $<${cv_optimised}:-ffunction-sections -fdata-sections>)
  endif()
endforeach()
target_link_options(cv_zodoviro_info PRIVATE $<${cv_optimised}:-Wl,--gc-sections>
                    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/package_exports.map)
set_property(TARGET cv_zodoviro_info APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/package_exports.map)
