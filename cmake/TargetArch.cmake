# Tells the rest of the build which processor family and platform it is building for.
#   MATLIGHT_ARCH: x86_64 or i386
#   MATLIGHT_WINDOWS: TRUE for the mingw-w64 build
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(MATLIGHT_ARCH x86_64)
else()
  set(MATLIGHT_ARCH i386)
endif()
if(WIN32)
  set(MATLIGHT_WINDOWS TRUE)
else()
  set(MATLIGHT_WINDOWS FALSE)
endif()
message(STATUS "Target: ${MATLIGHT_ARCH}, Windows: ${MATLIGHT_WINDOWS}")
