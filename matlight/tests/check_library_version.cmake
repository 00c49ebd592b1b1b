# Checks that the built library carries the version that matlight.h states: on Linux in its file
# name (libmatlight.so.1.0.0; the SONAME keeps the interface's number), on Windows in the DLL's
# version record, whose numbers and texts windres reads back from the DLL.
# Run as: cmake -DHEADER=... -DLIBRARY=... -DWINDOWS=... [-DWINDRES=...] -P this file
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/HeaderVersion.cmake)
matlight_header_version(${HEADER} version)
string(REPLACE "." ", " numbers "${version}")

if(NOT WINDOWS)
  get_filename_component(name ${LIBRARY} NAME)
  if(NOT name STREQUAL "libmatlight.so.${version}")
    message(FATAL_ERROR "the library is ${name}; matlight.h states ${version}")
  endif()
  message(STATUS "${name}: version ${version}, as matlight.h states")
  return()
endif()

execute_process(COMMAND ${WINDRES} -i ${LIBRARY} -O rc OUTPUT_VARIABLE resources
  ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of ${LIBRARY}: ${err}")
endif()
# windres writes each line of the record indented; the numbers in hexadecimal.
string(REPLACE "." "\\." version_pattern "${version}")
set(expected
  "FILEVERSION ${numbers}, 0"
  "PRODUCTVERSION ${numbers}, 0"
  "FILETYPE 0x2"
  "VALUE \"FileVersion\", \"${version_pattern}\""
  "VALUE \"ProductVersion\", \"${version_pattern}\""
  "VALUE \"OriginalFilename\", \"matlight\\.dll\""
  "VALUE \"Translation\", 0x809, 1200")
foreach(line IN LISTS expected)
  if(NOT resources MATCHES "\n[ \t]*${line}\n")
    message(FATAL_ERROR "the DLL's version record lacks '${line}'; windres reads:\n${resources}")
  endif()
endforeach()
string(REGEX MATCHALL "\n[0-9]+ VERSIONINFO\n" records "${resources}")
list(LENGTH records count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the DLL has ${count} version records; want one:\n${resources}")
endif()
message(STATUS "matlight.dll: version record ${version}, as matlight.h states")
