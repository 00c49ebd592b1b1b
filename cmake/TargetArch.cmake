# Tells the rest of the build which processor family and platform it is building for.
#   MATLIGHT_ARCH: x86_64, i386, aarch64 or wasm32, from CMAKE_SYSTEM_PROCESSOR (set by the toolchain
#                  file when cross-compiling); in a host's build, i386 where the compiler makes
#                  i386 code on an x86_64 machine (the host's -m32)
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
  # The host's -m32 on an amd64 machine (CMake names the machine, not the compiler's target). In a
  # host's build the compiler decides: its i386 code gets the i386 library. x32 code (-mx32) has
  # 4-byte pointers too but is x86_64, which the compiler's own macro tells apart.
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#ifndef __i386__\n#error\n#endif\nint main() {}"
    MATLIGHT_COMPILER_MAKES_I386)
  if(MATLIGHT_COMPILER_MAKES_I386 AND NOT PROJECT_IS_TOP_LEVEL)
    set(MATLIGHT_ARCH i386)
  elseif(MATLIGHT_COMPILER_MAKES_I386)
    message(FATAL_ERROR "CMAKE_SYSTEM_PROCESSOR is x86_64 but the compiler makes 32-bit code: "
      "build for i386 with cmake/toolchain-linux-x86.cmake (the linux-x86 preset)")
  else()
    message(FATAL_ERROR "The compiler makes x86_64 code with 4-byte pointers (x32), which "
      "matlight does not support: build for x86_64 or, with -m32, for i386")
  endif()
endif()
if(WIN32)
  set(MATLIGHT_WINDOWS TRUE)
else()
  set(MATLIGHT_WINDOWS FALSE)
endif()
message(STATUS "Target: ${MATLIGHT_ARCH}, Windows: ${MATLIGHT_WINDOWS}")
