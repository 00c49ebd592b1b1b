# Tells the rest of the build which processor family and platform it is building for.
#   MATLIGHT_ARCH: x86_64, i386, aarch64 or wasm32, from CMAKE_SYSTEM_PROCESSOR (set by the toolchain
#                  file when cross-compiling), never from the pointer size
#   MATLIGHT_WINDOWS: TRUE for the mingw-w64 builds
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
if(processor MATCHES "^(x86_64|amd64|x64)$")
  set(MATLIGHT_ARCH x86_64)
elseif(processor MATCHES "^(i[3-6]86|x86)$")
  set(MATLIGHT_ARCH i386)
elseif(processor MATCHES "^(aarch64|arm64)$")
  set(MATLIGHT_ARCH aarch64)
elseif(processor STREQUAL "wasm32")
  set(MATLIGHT_ARCH wasm32)
else()
  set(MATLIGHT_ARCH generic)
endif()
if(MATLIGHT_ARCH STREQUAL "x86_64" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "CMAKE_SYSTEM_PROCESSOR is x86_64 but the compiler makes 32-bit code: "
    "build for i386 with cmake/toolchain-linux-x86.cmake (the linux-x86 preset)")
endif()
if(WIN32)
  set(MATLIGHT_WINDOWS TRUE)
else()
  set(MATLIGHT_WINDOWS FALSE)
endif()
message(STATUS "Target: ${MATLIGHT_ARCH}, Windows: ${MATLIGHT_WINDOWS}")
