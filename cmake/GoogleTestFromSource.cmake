# GoogleTest built from Debian's sources with the target's own compiler, so that the i386 and
# mingw-w64 builds get a matching library. A host that builds its own GoogleTest keeps it, and
# the tests here use that one.
if(NOT TARGET GTest::gtest_main)
  set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "MATLIGHT_BUILD_TESTS needs the GoogleTest sources, not found in "
      "${GOOGLETEST_SOURCE_DIR}: install googletest (scripts/setup) or set GOOGLETEST_SOURCE_DIR")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  if(MATLIGHT_ARCH STREQUAL "wasm32")
    # wasi-libc has no threads, and no dup or mkstemp for capturing output; Debian's wasm32 C++
    # runtime cannot throw, so GoogleTest is built without exceptions.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(MATLIGHT_ARCH STREQUAL "wasm32")
    foreach(target gtest gtest_main gmock gmock_main)
      get_target_property(flags ${target} COMPILE_FLAGS)
      string(REPLACE "-fexceptions" "-fno-exceptions" flags "${flags}")
      set_target_properties(${target} PROPERTIES COMPILE_FLAGS "${flags}")
      target_compile_definitions(${target} PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
    endforeach()
  endif()
endif()

# Test programs for Windows import only system DLLs, so they run under Wine from the build folder.
function(set_test_program_options target)
  if(MATLIGHT_WINDOWS)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

# Registers a GoogleTest program with ctest, named by the test names alone (the parameter values
# of table tests are long byte dumps). Discovery runs at test time: under Wine the prefix
# may not exist when the build runs, and its first start takes seconds.
function(add_gtest_program target)
  set_test_program_options(${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${ARGN})
endfunction()
