# matlight_header_version(<header> <variable>): sets <variable> to the version that matlight.h
# states ("1.0.0"), from MATLIGHT_VERSION_MAJOR, _MINOR and _PATCH; stops if
# MATLIGHT_VERSION_STRING says otherwise. Used by the build and by the tests of the built library.
function(matlight_header_version header variable)
  file(READ ${header} text)
  set(parts)
  foreach(part MAJOR MINOR PATCH)
    if(NOT text MATCHES "\n#define MATLIGHT_VERSION_${part} ([0-9]+)\n")
      message(FATAL_ERROR "${header} has no MATLIGHT_VERSION_${part}")
    endif()
    list(APPEND parts ${CMAKE_MATCH_1})
  endforeach()
  list(JOIN parts "." version)
  if(NOT text MATCHES "\n#define MATLIGHT_VERSION_STRING \"([^\"]*)\"\n"
     OR NOT CMAKE_MATCH_1 STREQUAL version)
    message(FATAL_ERROR "${header}: MATLIGHT_VERSION_STRING is not \"${version}\"")
  endif()
  set(${variable} ${version} PARENT_SCOPE)
endfunction()
