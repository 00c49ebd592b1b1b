# What matlight's own targets take from the build they are part of, and what they add so that a
# host's defaults build the same library as the project's presets. Included by the top-level
# CMakeLists.txt after TargetArch, before any target is made; everything here is directory-scoped,
# so a host's own targets keep their flags.

# A single-config build without a build type compiles with no -O at all (CMake's default), which
# made the traversals 18-28 times slower. There matlight compiles as in Release; a build type, a
# multi-config generator's configurations or an -O option in the host's flags is the host's
# choice and is kept. Asked when the build is generated, so a build type set after matlight was
# taken in counts too.
foreach(language C CXX)
  if(NOT " ${CMAKE_${language}_FLAGS} " MATCHES " -O")
    separate_arguments(release_flags NATIVE_COMMAND "${CMAKE_${language}_FLAGS_RELEASE}")
    add_compile_options("$<$<AND:$<CONFIG:>,$<COMPILE_LANGUAGE:${language}>>:${release_flags}>")
  endif()
endforeach()
get_property(matlight_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT matlight_multi_config AND NOT CMAKE_BUILD_TYPE AND NOT " ${CMAKE_CXX_FLAGS} " MATCHES " -O")
  message(STATUS "matlight: no build type; its targets compile as in Release "
    "(${CMAKE_CXX_FLAGS_RELEASE})")
endif()

# A compiler's defaults for 32-bit x86 have no MMX (gcc and clang with -m32 target the i686,
# MinGW-w64's the Pentium Pro), yet the x87 set-up packs with MMX and the i386 library ships the
# MMX kernel. matlight's own sources then compile for the processor the i386 library is made for,
# as the presets' toolchain files do: the Pentium with MMX (whose instructions every processor
# with MMX has), tuned for none in particular. The library is then the presets' own, and the
# kernel checks see MMX too. A host whose flags have MMX keeps them.
if(MATLIGHT_ARCH STREQUAL "i386")
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#ifndef __MMX__\n#error\n#endif\nint main() {}"
    MATLIGHT_COMPILER_HAS_MMX)
  if(NOT MATLIGHT_COMPILER_HAS_MMX)
    add_compile_options(-march=pentium-mmx -mtune=generic)
    string(APPEND CMAKE_REQUIRED_FLAGS " -march=pentium-mmx")
    message(STATUS "matlight: the compiler's flags have no MMX; matlight's sources compile with "
      "-march=pentium-mmx -mtune=generic")
  endif()
endif()
