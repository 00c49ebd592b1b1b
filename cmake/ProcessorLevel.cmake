# A build for a processor level above the baseline (MATLIGHT_PROCESSOR_LEVEL, x86-64-v3 for the
# native-v3 preset) runs its tests directly where this machine has that level, and under
# MATLIGHT_LEVEL_EMULATOR where it has not, so that every test runs either way. Whether the machine
# has it is the dynamic loader's own answer (`ld.so --help` lists the levels it supports): the one
# that also decides which library of the Debian package a host loads.
# MATLIGHT_FORCE_EMULATOR=ON runs the tests under the emulator all the same.
set(MATLIGHT_PROCESSOR_LEVEL "" CACHE STRING
  "Processor level the compiler flags ask for (x86-64-v3), or empty for the baseline")
set(MATLIGHT_LEVEL_EMULATOR "" CACHE STRING
  "Emulator that runs the tests where this machine lacks MATLIGHT_PROCESSOR_LEVEL")
option(MATLIGHT_FORCE_EMULATOR "Run the tests under MATLIGHT_LEVEL_EMULATOR even where the level is there" OFF)

if(NOT MATLIGHT_PROCESSOR_LEVEL OR CMAKE_CROSSCOMPILING OR NOT MATLIGHT_BUILD_TESTS)
  return()
endif()
set(level_supported FALSE)
find_program(MATLIGHT_DYNAMIC_LOADER NAMES ld-linux-x86-64.so.2
  PATHS /lib64 /lib/x86_64-linux-gnu /usr/lib64 NO_DEFAULT_PATH)
if(MATLIGHT_DYNAMIC_LOADER)
  execute_process(COMMAND ${MATLIGHT_DYNAMIC_LOADER} --help
    OUTPUT_VARIABLE loader_help ERROR_QUIET RESULT_VARIABLE loader_result)
  string(REPLACE "." "\\." level_pattern "${MATLIGHT_PROCESSOR_LEVEL}")
  if(loader_result EQUAL 0 AND loader_help MATCHES "\n +${level_pattern} \\(supported")
    set(level_supported TRUE)
  endif()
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
