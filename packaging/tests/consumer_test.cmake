# Builds a small host against an installed matlight twice, through find_package(matlight CONFIG)
# and through pkg-config, and runs both. Checks the installed library's names on the way: the
# file libmatlight.so.1.0.0 with the SONAME libmatlight.so.1, libmatlight.so.1 and libmatlight.so
# leading to it, and hosts that ask for libmatlight.so.1.
#
# The installed tree is either BUILD_DIR, installed first into WORK_DIR/prefix, or PREFIX, one
# installed already (/usr, or the usr folder of a root the Debian packages were unpacked into).
# LIBDIR is the library folder under it (lib/x86_64-linux-gnu).
# PKG_CONFIG_LIBDIR, when given, is where pkg-config looks instead of its own folders (as the
# README tells i386 consumers to do); otherwise the tree's pkgconfig folder is searched first.
# Also: WORK_DIR, CONSUMER_SOURCE, GENERATOR, and optionally TOOLCHAIN, C_FLAGS, CXX_FLAGS,
# LINKER_FLAGS, ENV_FLAGS (given to the configure step as CFLAGS, CXXFLAGS and LDFLAGS, as
# README.md tells i386 consumers), CMAKE_ARGS (more -D options, a list), OBJDUMP, and EMULATOR,
# which runs the hosts where the build's processor is not this one (qemu).
# STATIC (wasm32, which has no shared libraries): the tree holds libmatlight.a instead, linked into
# the hosts, whose names end in EXECUTABLE_SUFFIX (.wasm).
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "failed (${code}): ${command}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

if(DEFINED PREFIX)
  set(prefix ${PREFIX})
else()
  set(prefix ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()
foreach(file include/matlight/matlight.h ${LIBDIR}/cmake/matlight/matlightConfig.cmake
             ${LIBDIR}/pkgconfig/matlight.pc)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

if(NOT OBJDUMP)
  find_program(OBJDUMP objdump REQUIRED)
endif()
function(dynamic_section file out)
  run(${OBJDUMP} -p ${file})
  string(REGEX MATCHALL "\n +(SONAME|NEEDED) +[^\n]+" entries "${output}")
  string(REGEX REPLACE "\n +([A-Z]+) +" "\\1=" entries "${entries}")
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

if(STATIC)
  if(NOT EXISTS ${prefix}/${LIBDIR}/libmatlight.a)
    message(FATAL_ERROR "not installed: ${LIBDIR}/libmatlight.a")
  endif()
else()
  set(library ${prefix}/${LIBDIR}/libmatlight.so.1.0.0)
  if(NOT EXISTS ${library} OR IS_SYMLINK ${library})
    message(FATAL_ERROR "not installed as a file: ${LIBDIR}/libmatlight.so.1.0.0")
  endif()
  foreach(link libmatlight.so.1 libmatlight.so)
    file(REAL_PATH ${prefix}/${LIBDIR}/${link} target)
    if(NOT IS_SYMLINK ${prefix}/${LIBDIR}/${link} OR NOT target STREQUAL library)
      message(FATAL_ERROR "${LIBDIR}/${link} is not a link to libmatlight.so.1.0.0")
    endif()
  endforeach()
  dynamic_section(${library} entries)
  list(FILTER entries INCLUDE REGEX "^SONAME=")
  if(NOT entries STREQUAL "SONAME=libmatlight.so.1")
    message(FATAL_ERROR "libmatlight.so.1.0.0 has ${entries}; want SONAME=libmatlight.so.1")
  endif()
endif()

set(configure_args -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix} ${CMAKE_ARGS})
foreach(flags C_FLAGS CXX_FLAGS LINKER_FLAGS)
  if(DEFINED ${flags})
    string(REPLACE "LINKER" "EXE_LINKER" variable CMAKE_${flags})
    list(APPEND configure_args "-D${variable}=${${flags}}")
  endif()
endforeach()
if(DEFINED ENV_FLAGS)
  foreach(variable CFLAGS CXXFLAGS LDFLAGS)
    set(ENV{${variable}} "${ENV_FLAGS}")
  endforeach()
endif()
if(TOOLCHAIN)
  list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
if(PKG_CONFIG_LIBDIR)
  set(ENV{PKG_CONFIG_LIBDIR} ${PKG_CONFIG_LIBDIR})
  unset(ENV{PKG_CONFIG_PATH})
else()
  # The toolchain may set PKG_CONFIG_LIBDIR to the system's folders; this path comes first.
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
endif()
run(${CMAKE_COMMAND} ${configure_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
foreach(host host_via_cmake_package host_cxx_via_cmake_package host_via_pkg_config)
  if(NOT STATIC)
    dynamic_section(${WORK_DIR}/build/${host} entries)
    list(FILTER entries INCLUDE REGEX "^NEEDED=libmatlight")
    if(NOT entries STREQUAL "NEEDED=libmatlight.so.1")
      message(FATAL_ERROR "${host} needs ${entries}; want libmatlight.so.1 only")
    endif()
  endif()
  run(${EMULATOR} ${WORK_DIR}/build/${host}${EXECUTABLE_SUFFIX})
  message(STATUS "${host}: built against ${prefix}, runs")
endforeach()
