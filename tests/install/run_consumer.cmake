# Steps of the install_consumer test; any failing step fails the test.
function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/defined_symbols.cmake)

file(REMOVE_RECURSE ${PREFIX} ${CONSUMER_BUILD})
step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

# The package library holds none of the stand-ins: the platform's entry points are defined
# by the stand-in library only.
file(GLOB package_library ${PREFIX}/lib*/libcv_zodoviro_info.so)
file(GLOB standin_library ${PREFIX}/lib*/libcv_platform_standin.so)
if(NOT package_library OR NOT standin_library)
  message(FATAL_ERROR "the install lacks libcv_zodoviro_info.so or libcv_platform_standin.so")
endif()
defined_symbols(${package_library} package_symbols)
defined_symbols(${standin_library} standin_symbols)
set(platform_entry _ZN2qf4zero4meta12MetaRegistry11getInstanceEv)
string(FIND "${package_symbols}" "${platform_entry}" in_package)
string(FIND "${standin_symbols}" "${platform_entry}" in_standin)
if(NOT in_package EQUAL -1 OR in_standin EQUAL -1)
  message(FATAL_ERROR "the meta registry's entry must be defined by the stand-in library only")
endif()

# The package library finds the stand-in library beside it, wherever the prefix is.
file(READ_ELF ${package_library} RUNPATH package_runpath RPATH package_rpath)
if(NOT "${package_runpath};${package_rpath}" MATCHES "\\$ORIGIN")
  message(FATAL_ERROR "the installed package library has no run path relative to itself "
                      "(RUNPATH '${package_runpath}', RPATH '${package_rpath}')")
endif()

step(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD} -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
     -DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS})
step(${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
step(${CONSUMER_BUILD}/consumer)
