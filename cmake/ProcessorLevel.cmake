# A build for a processor level above the baseline (MATLIGHT_PROCESSOR_LEVEL, x86-64-v3 for the
# native-v3 preset) runs its tests directly where this machine has that level, and under
# MATLIGHT_LEVEL_EMULATOR where it has not, so that every test runs either way. Whether the machine
# has it is the dynamic loader's own answer (`ld.so --help` lists the levels it supports), asked by
# scripts/machine: the one that also decides which library of the Debian package a host loads.
# MATLIGHT_FORCE_EMULATOR=ON runs the tests under the emulator all the same.
set(MATLIGHT_PROCESSOR_LEVEL "" CACHE STRING
  "Processor level the compiler flags ask for (x86-64-v3), or empty for the baseline")
set(MATLIGHT_LEVEL_EMULATOR "" CACHE STRING
  "Emulator that runs the tests where this machine lacks MATLIGHT_PROCESSOR_LEVEL")
option(MATLIGHT_FORCE_EMULATOR "Run the tests under MATLIGHT_LEVEL_EMULATOR even where the level is there" OFF)

if(NOT MATLIGHT_PROCESSOR_LEVEL OR CMAKE_CROSSCOMPILING OR NOT MATLIGHT_BUILD_TESTS)
  return()
endif()
# scripts/machine asks the loader, for this build as for the benchmark and the packaging.
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/machine has-level
    ${MATLIGHT_PROCESSOR_LEVEL}
  RESULT_VARIABLE level_result OUTPUT_QUIET ERROR_VARIABLE level_error)
if(level_result EQUAL 0)
  set(level_supported TRUE)
elseif(level_result EQUAL 1)
  set(level_supported FALSE)
else()
  message(FATAL_ERROR "MATLIGHT_PROCESSOR_LEVEL '${MATLIGHT_PROCESSOR_LEVEL}': ${level_error}")
endif()
if(level_supported AND NOT MATLIGHT_FORCE_EMULATOR)
  message(STATUS "Tests: run directly (this processor is ${MATLIGHT_PROCESSOR_LEVEL})")
  return()
endif()
if(NOT MATLIGHT_LEVEL_EMULATOR)
  message(FATAL_ERROR "This processor is not ${MATLIGHT_PROCESSOR_LEVEL} and no "
    "MATLIGHT_LEVEL_EMULATOR is set to run the tests")
endif()
list(GET MATLIGHT_LEVEL_EMULATOR 0 emulator_program)
find_program(MATLIGHT_EMULATOR_PATH ${emulator_program} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MATLIGHT_LEVEL_EMULATOR})
if(level_supported)
  message(STATUS "Tests: under ${MATLIGHT_LEVEL_EMULATOR} (MATLIGHT_FORCE_EMULATOR)")
else()
  message(STATUS "Tests: under ${MATLIGHT_LEVEL_EMULATOR} (this processor is not "
    "${MATLIGHT_PROCESSOR_LEVEL})")
endif()
