# Configures, builds and runs the host project in subproject_host/, which takes matlight with
# FetchContent, and checks that matlight kept to its own part of the host's build: only the
# library is built, its switches are prefixed, the host's own switch and GoogleTest are the
# host's, and the library lands in the host's folder for shared libraries.
# Inputs: -DSOURCE_DIR (this checkout) -DWORK_DIR -DGENERATOR -DGOOGLETEST_SOURCE_DIR
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/subproject_host -B ${WORK_DIR} -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=Release -DMATLIGHT_SOURCE_DIR=${SOURCE_DIR}
  -DGOOGLETEST_SOURCE_DIR=${GOOGLETEST_SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${WORK_DIR})
run(${WORK_DIR}/bin/host_tests)

file(STRINGS ${WORK_DIR}/CMakeCache.txt cache)
foreach(line IN LISTS cache)
  if(line MATCHES "^(BUILD_[A-Z_]+):")
    set(name ${CMAKE_MATCH_1})
    if(NOT name STREQUAL "BUILD_TESTING" AND NOT name STREQUAL "BUILD_GMOCK"
       AND NOT name STREQUAL "BUILD_SHARED_LIBS")
      message(FATAL_ERROR "matlight left an unprefixed switch in the host's cache: ${line}")
    endif()
  endif()
endforeach()
if(NOT "BUILD_TESTING:BOOL=ON" IN_LIST cache)
  message(FATAL_ERROR "the host's BUILD_TESTING was changed")
endif()

# What the host's build made of matlight: the library alone, in matlight's own build folder.
run(${CMAKE_COMMAND} --build ${WORK_DIR} --target help)
foreach(unwanted sitelaunch matlight-demo matlight_tests matlight_bench sitelaunch.1)
  if(output MATCHES "(^|\n)${unwanted}[:\n ]")
    message(FATAL_ERROR "a subproject build of matlight makes ${unwanted}")
  endif()
endforeach()
# The host names its folders for programs and shared libraries: the library goes where the
# host's own would, named and versioned as when installed (so that the host's program needs
# libmatlight.so.1), and nothing else of matlight's goes there.
file(GLOB stray ${WORK_DIR}/bin/*matlight* ${WORK_DIR}/lib/*matlight*)
list(REMOVE_ITEM stray ${WORK_DIR}/lib/libmatlight.so ${WORK_DIR}/lib/libmatlight.so.1
  ${WORK_DIR}/lib/libmatlight.so.1.0.0)
if(stray)
  message(FATAL_ERROR "matlight wrote more than its library into the host's folders: ${stray}")
endif()
if(NOT EXISTS ${WORK_DIR}/lib/libmatlight.so.1.0.0)
  message(FATAL_ERROR "no libmatlight.so.1.0.0 in the host's folder for shared libraries")
endif()
message(STATUS "the host built and ran its test against matlight::matlight")
