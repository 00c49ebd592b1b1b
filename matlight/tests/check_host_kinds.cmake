# Builds the host in host_kinds/, which takes matlight with FetchContent, the way one kind of host
# is configured, runs its program and checks what matlight made of that host's defaults. Every
# kind compiles with the strict warnings of a host that uses -Werror.
#   defaults     the compiler's defaults, no build type, BUILD_SHARED_LIBS=OFF: matlight still
#                compiles with -O, and its archive's external names are the two routines and
#                names in matlight's namespace
#   m32_clang    clang with -m32 in CFLAGS, CXXFLAGS and LDFLAGS alone on an amd64 machine, as
#                the README's i386 line: the i386 library, with the MMX kernel and only the
#                instructions of a Pentium with MMX (as in every i386 kind)
#   m32_install  a host toolchain file with -m32 and CMAKE_SYSTEM_PROCESSOR i686, Debug, an
#                installed program and an exported library that links matlight,
#                MATLIGHT_INSTALL=ON: the installed program runs, the prefix holds matlight's
#                library, header, CMake package and .pc and nothing else of matlight
#   mingw_dll    MinGW-w64 i686 with its own defaults, the host's runtime folder and install
#                rules: matlight.dll lands beside the program, which runs under Wine, and
#                $<TARGET_RUNTIME_DLLS:...> copies it beside a program in another folder
#   mingw_static the same compiler, no build type, BUILD_SHARED_LIBS=OFF: the program links the
#                archive without dllimport and runs under Wine
# Inputs: -DCASE -DSOURCE_DIR (this checkout) -DWORK_DIR -DGENERATOR, and per case
#   -DCXX_COMPILER/-DC_COMPILER (m32_clang, mingw_*), -DRUNNER (mingw_*: runs a Windows program)
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(build ${WORK_DIR}/build)
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

set(warnings "-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wdouble-promotion -Werror")
set(c_flags "${warnings}")
set(cxx_flags "${warnings} -Wold-style-cast")
set(options -DMATLIGHT_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
# Each kind starts from the compiler's defaults: flags in the environment (a package build exports
# its CFLAGS, CXXFLAGS and LDFLAGS) would be read by the host's first configure.
set(clean_environment --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS)
set(environment ${CMAKE_COMMAND} -E env ${clean_environment})
set(program ${build}/bin/host)

if(CASE STREQUAL "defaults")
  list(APPEND options -DBUILD_SHARED_LIBS=OFF)
elseif(CASE STREQUAL "m32_clang")
  # The flags as a user gives them for the README's i386 line: in the environment.
  set(environment ${CMAKE_COMMAND} -E env ${clean_environment} CC=${C_COMPILER} CXX=${CXX_COMPILER}
    "CFLAGS=-m32 ${c_flags}" "CXXFLAGS=-m32 ${cxx_flags}" LDFLAGS=-m32)
  list(APPEND options -DCMAKE_BUILD_TYPE=Release)
  set(c_flags)
elseif(CASE STREQUAL "m32_install")
  file(WRITE ${WORK_DIR}/toolchain.cmake
    "set(CMAKE_SYSTEM_NAME Linux)\nset(CMAKE_SYSTEM_PROCESSOR i686)\n"
    "set(CMAKE_C_FLAGS_INIT \"-m32 ${c_flags}\")\nset(CMAKE_CXX_FLAGS_INIT \"-m32 ${cxx_flags}\")\n"
    "set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)\nset(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)\n")
  set(c_flags)
  list(APPEND options --toolchain ${WORK_DIR}/toolchain.cmake -DCMAKE_BUILD_TYPE=Debug
    -DHOST_INSTALLS=ON -DMATLIGHT_INSTALL=ON -DCMAKE_INSTALL_PREFIX=${prefix})
elseif(CASE MATCHES "^mingw_")
  # MinGW-w64's own defaults: no -march, so no MMX. The host links its C++ runtime in, so that
  # its program needs no DLL but matlight's.
  file(WRITE ${WORK_DIR}/toolchain.cmake
    "set(CMAKE_SYSTEM_NAME Windows)\nset(CMAKE_SYSTEM_PROCESSOR i686)\n"
    "set(CMAKE_C_COMPILER ${C_COMPILER})\nset(CMAKE_CXX_COMPILER ${CXX_COMPILER})\n"
    "set(CMAKE_EXE_LINKER_FLAGS_INIT -static)\n")
  list(APPEND options --toolchain ${WORK_DIR}/toolchain.cmake)
  set(program ${build}/bin/host.exe)
  if(CASE STREQUAL "mingw_dll")
    list(APPEND options -DCMAKE_BUILD_TYPE=Release -DHOST_INSTALLS=ON -DMATLIGHT_INSTALL=ON
      -DCMAKE_INSTALL_PREFIX=${prefix} -DHOST_COPIES_DLLS=ON)
  else()
    list(APPEND options -DBUILD_SHARED_LIBS=OFF)
  endif()
else()
  message(FATAL_ERROR "no host kind ${CASE}")
endif()
if(c_flags)
  list(APPEND options "-DCMAKE_C_FLAGS=${c_flags}" "-DCMAKE_CXX_FLAGS=${cxx_flags}")
endif()

run(${environment} ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/host_kinds -B ${build}
  -G ${GENERATOR} ${options})
set(configure_output "${output}")
run(${CMAKE_COMMAND} --build ${build})
run(${RUNNER} ${program})
if(NOT output MATCHES "^ok\r?\n$")
  message(FATAL_ERROR "the host's program printed: ${output}")
endif()

# What the kinds expect of matlight's configure step, its files and its compile commands.
function(expect what pattern text)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${CASE}: ${what} (no match for '${pattern}' in:\n${text})")
  endif()
endfunction()
file(READ ${build}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(routines_command)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "exported_routines\\.cpp$")
    string(JSON routines_command GET "${commands}" ${i} command)
  endif()
endforeach()

# The host's own binary tools, which read its library.
file(STRINGS ${build}/CMakeCache.txt tool_lines REGEX "^CMAKE_(OBJDUMP|NM):")
foreach(line IN LISTS tool_lines)
  string(REGEX MATCH "^CMAKE_([A-Z]+):[A-Z]+=(.*)$" found "${line}")
  set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
if(OBJDUMP MATCHES "llvm-objdump")
  # The binary check reads GNU objdump's output (as the clang preset does).
  find_program(gnu_objdump objdump REQUIRED)
  set(OBJDUMP ${gnu_objdump})
endif()
if(CASE MATCHES "^m32_|^mingw_")
  expect("matlight's sources compile for the Pentium with MMX" " -march=pentium-mmx( |$)"
    "${routines_command}")
  # The i386 library's own checks: its exports, and no instruction a Pentium with MMX lacks.
  set(library)
  if(CASE STREQUAL "mingw_dll")
    set(library ${build}/bin/matlight.dll)
    set(windows TRUE)
  elseif(CASE MATCHES "^m32_")
    set(library ${build}/lib/libmatlight.so.1.0.0)
    set(windows FALSE)
  endif()
  # The shipped kernel, named in code: its traversals' symbols name the MMX shader.
  if(CASE STREQUAL "mingw_static")
    set(shipped_file ${build}/lib/libmatlight.a)
  else()
    set(shipped_file ${library})
  endif()
  run(${NM} ${shipped_file})
  expect("the i386 library ships the MMX kernel" "MmxShader" "${output}")
  if(library)
    run(${CMAKE_COMMAND} -DLIBRARY=${library} -DWINDOWS=${windows} -DARCH=i386
      -DOBJDUMP=${OBJDUMP} -DNM=${NM} -P ${CMAKE_CURRENT_LIST_DIR}/check_library_binary.cmake)
  endif()
endif()
if(CASE STREQUAL "defaults" OR CASE STREQUAL "mingw_static")
  expect("matlight compiles with -O where the host has no build type" " -O[1-3s]? "
    "${routines_command}")
  # The archive's external names: the two routines (with the i386 Windows underscore) and
  # matlight's own, each defined in the archive.
  file(GLOB archive ${build}/lib/libmatlight.a)
  if(NOT archive)
    message(FATAL_ERROR "${CASE}: no libmatlight.a in the host's archive folder")
  endif()
  run(${NM} -g -P ${archive})
  string(REPLACE "\n" ";" lines "${output}")
  set(defined)
  set(undefined)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ :]+) ([A-Za-z]) ")
      set(name ${CMAKE_MATCH_1})
      string(REGEX REPLACE "^_(_Z|mmx)" "\\1" name "${name}")
      if(CMAKE_MATCH_2 STREQUAL "U")
        list(APPEND undefined ${name})
      elseif(NOT name MATCHES "^(mmxApplyMaterial_|mmxApplyMaterialPerVertex_|_ZN8matlight.*)$")
        message(FATAL_ERROR "${CASE}: libmatlight.a defines ${line}")
      else()
        list(APPEND defined ${name})
      endif()
    endif()
  endforeach()
  list(REMOVE_ITEM undefined ${defined})
  if(undefined)
    message(FATAL_ERROR "${CASE}: libmatlight.a needs names from elsewhere: ${undefined}")
  endif()
  list(REMOVE_DUPLICATES defined)
  list(SORT defined)
  message(STATUS "libmatlight.a defines: ${defined}")
endif()
if(CASE STREQUAL "m32_clang")
  file(READ ${build}/lib/libmatlight.so.1.0.0 elf_class OFFSET 4 LIMIT 1 HEX)
  if(NOT elf_class STREQUAL "01")
    message(FATAL_ERROR "${CASE}: libmatlight.so.1.0.0 is not 32-bit code")
  endif()
endif()
if(CASE STREQUAL "m32_install")
  expect("a Debug host keeps its build type" " -g " "${routines_command}")
  if(routines_command MATCHES " -O[1-3s]? ")
    message(FATAL_ERROR "${CASE}: matlight added -O to a Debug host's build")
  endif()
endif()
if(CASE STREQUAL "mingw_dll")
  if(NOT EXISTS ${build}/bin/matlight.dll)
    message(FATAL_ERROR "${CASE}: matlight.dll is not in the host's runtime folder")
  endif()
  # The program whose DLLs $<TARGET_RUNTIME_DLLS:...> copied beside it.
  run(${RUNNER} ${build}/elsewhere/host_elsewhere.exe)
  if(NOT output MATCHES "^ok\r?\n$")
    message(FATAL_ERROR "${CASE}: host_elsewhere printed: ${output}")
  endif()
endif()

# What an installing host's prefix holds: its own files and matlight's library, header, package
# and .pc; nothing in the prefix's root.
if(CASE STREQUAL "m32_install" OR CASE STREQUAL "mingw_dll")
  run(${CMAKE_COMMAND} --install ${build})
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
  list(SORT installed)
  if(CASE STREQUAL "m32_install")
    set(library lib/libmatlight.so lib/libmatlight.so.1 lib/libmatlight.so.1.0.0)
    set(host_files bin/host lib/libhostlib.a lib/cmake/host/hostTargets-debug.cmake)
  else()
    set(library bin/matlight.dll lib/libmatlight.dll.a lib/matlight.def lib/matlight.lib)
    set(host_files bin/host.exe lib/libhostlib.a lib/cmake/host/hostTargets-release.cmake)
  endif()
  set(expected ${library} ${host_files} include/matlight/matlight.h
    lib/cmake/host/hostTargets.cmake lib/cmake/matlight/matlightConfig.cmake
    lib/cmake/matlight/matlightConfigVersion.cmake lib/cmake/matlight/matlightTargets.cmake
    lib/pkgconfig/matlight.pc)
  if(CASE STREQUAL "m32_install")
    list(APPEND expected lib/cmake/matlight/matlightTargets-debug.cmake)
  else()
    list(APPEND expected lib/cmake/matlight/matlightTargets-release.cmake)
  endif()
  list(SORT expected)
  if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "${CASE}: the host installed\n  ${installed}\nnot\n  ${expected}")
  endif()
  if(CASE STREQUAL "m32_install")
    run(${prefix}/bin/host)
    if(NOT output MATCHES "^ok\n$")
      message(FATAL_ERROR "${CASE}: the installed program printed: ${output}")
    endif()
  endif()
endif()
message(STATUS "${CASE}: the host built and ran its program against matlight::matlight")
