# Checks the two modules' code: the scalar module holds no SIMD128 instruction, so that an engine
# without SIMD128 validates it (the SIMD128 module must hold some, or the check would find nothing
# anywhere), and neither calls through a table: the routines reach the shipped kernel directly,
# as matlight_exports checks of the native libraries. The web page's scene module (SCENE) holds
# no SIMD128 instruction either: the page runs where there is none.
# Run as: cmake -DOBJDUMP=... -DSCALAR=... -DSIMD=... -DSCENE=... -P check_module_code.cmake
set(simd_instruction "\t(v128|[if](8x16|16x8|32x4|64x2))\\.[^\n]*")
execute_process(COMMAND ${OBJDUMP} -d ${SCENE} OUTPUT_VARIABLE code RESULT_VARIABLE rc)
string(REGEX MATCHALL "${simd_instruction}" found "${code}")
if(NOT rc EQUAL 0 OR found)
  message(FATAL_ERROR "${SCENE}: not read (${rc}), or it holds SIMD128 instructions:${found}")
endif()
foreach(module SCALAR SIMD)
  execute_process(COMMAND ${OBJDUMP} -d ${${module}} OUTPUT_VARIABLE code RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -d ${${module}} failed")
  endif()
  string(REGEX MATCHALL "${simd_instruction}" found "${code}")
  list(LENGTH found count)
  message(STATUS "${${module}}: ${count} SIMD128 instructions")
  if(module STREQUAL "SCALAR" AND count GREATER 0)
    list(REMOVE_DUPLICATES found)
    message(FATAL_ERROR "the scalar module holds SIMD128 instructions:${found}")
  elseif(module STREQUAL "SIMD" AND count EQUAL 0)
    message(FATAL_ERROR "no SIMD128 instruction found in the SIMD128 module: nothing checked")
  endif()
  if(code MATCHES "\tcall_indirect")
    message(FATAL_ERROR "${${module}} calls through a table (call_indirect)")
  endif()
endforeach()
