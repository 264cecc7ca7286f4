# The shipped library: one shared object made of the project's static parts, installed with
# its headers and a CMake package so a consumer can find_package(cv_zodoviro_info).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CV_LIBRARY_PARTS cv_model cv_meta cv_framework_primitives cv_framework_values
                     cv_platform_packages cv_platform_qf0 cv_platform_host cv_platform_foundation)

add_library(cv_zodoviro_info SHARED ${PROJECT_SOURCE_DIR}/cmake/library_anchor.cpp)
add_library(cv_zodoviro_info::cv_zodoviro_info ALIAS cv_zodoviro_info)
# Every object of every part goes in, including the ones only static initialisers use.
set(cv_part_files "")
foreach(part IN LISTS CV_LIBRARY_PARTS)
  list(APPEND cv_part_files $<TARGET_FILE:${part}>)
endforeach()
target_link_libraries(cv_zodoviro_info PRIVATE -Wl,--whole-archive ${cv_part_files} -Wl,--no-whole-archive
                                               ${CV_LIBRARY_PARTS} Threads::Threads)
add_dependencies(cv_zodoviro_info ${CV_LIBRARY_PARTS})
target_include_directories(cv_zodoviro_info INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/cv_zodoviro_info>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/cv_zodoviro_info/platform>)
set_target_properties(cv_zodoviro_info PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

set(CV_INCLUDE_DEST ${CMAKE_INSTALL_INCLUDEDIR}/cv_zodoviro_info)
install(TARGETS cv_zodoviro_info EXPORT cv_zodoviro_info_targets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY framework meta model DESTINATION ${CV_INCLUDE_DEST} FILES_MATCHING PATTERN "*.hpp")
install(DIRECTORY platform DESTINATION ${CV_INCLUDE_DEST} FILES_MATCHING PATTERN "*.hpp")
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/ DESTINATION ${CV_INCLUDE_DEST} FILES_MATCHING PATTERN "*.hpp")
install(EXPORT cv_zodoviro_info_targets NAMESPACE cv_zodoviro_info:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cv_zodoviro_info)

file(WRITE ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfig.cmake.in
  "@PACKAGE_INIT@\ninclude(CMakeFindDependencyMacro)\nfind_dependency(Boost 1.74)\nfind_dependency(Threads)\n"
  "include(\"\${CMAKE_CURRENT_LIST_DIR}/cv_zodoviro_info_targets.cmake\")\n")
configure_package_config_file(${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cv_zodoviro_info)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfig.cmake ${CMAKE_BINARY_DIR}/cv_zodoviro_infoConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/cv_zodoviro_info)
