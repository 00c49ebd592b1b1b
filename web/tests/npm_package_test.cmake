# Packs the npm package twice and compares the tarballs, checks its file list, installs it into a
# scratch project (from the file, no registry) and runs the README's example from there with
# the SIMD128 module and with the scalar one.
# Run as: cmake -DNPM=... -DNODE=... -DPACKAGE_DIR=... -DWORK_DIR=... -DEXAMPLE=... -P this file
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/first ${WORK_DIR}/second ${WORK_DIR}/project ${WORK_DIR}/cache)
# npm's cache and its settings stay in the scratch folder.
set(ENV{npm_config_cache} ${WORK_DIR}/cache)
set(ENV{npm_config_userconfig} ${WORK_DIR}/npmrc)
set(ENV{npm_config_update_notifier} false)

function(run)
  cmake_parse_arguments(PARSE_ARGV 0 r "" "DIR" "COMMAND")
  execute_process(COMMAND ${r_COMMAND} WORKING_DIRECTORY ${r_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    string(JOIN " " command ${r_COMMAND})
    message(FATAL_ERROR "failed (${code}): ${command}\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

foreach(pass first second)
  run(DIR ${PACKAGE_DIR} COMMAND ${NPM} pack --pack-destination ${WORK_DIR}/${pass} --json)
  set(pack_json_${pass} "${output}")
endforeach()
file(GLOB tarballs RELATIVE ${WORK_DIR}/first ${WORK_DIR}/first/*.tgz)
list(LENGTH tarballs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "npm pack made ${tarballs}")
endif()
file(SHA256 ${WORK_DIR}/first/${tarballs} first)
file(SHA256 ${WORK_DIR}/second/${tarballs} second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two packs of the same files differ: ${first} and ${second}")
endif()
message(STATUS "${tarballs}: sha256 ${first}")

string(JSON entries LENGTH "${pack_json_first}" 0 files)
set(files)
math(EXPR last "${entries} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${pack_json_first}" 0 files ${i} path)
  string(JSON mode GET "${pack_json_first}" 0 files ${i} mode)
  list(APPEND files ${name})
  message(STATUS "  ${name} (mode ${mode})")
endforeach()
list(SORT files)
set(expected LICENSE README.md core.mjs matlight-scalar.wasm matlight.d.ts matlight.mjs
  matlight.node.mjs matlight.wasm package.json)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds ${files}; want ${expected}")
endif()

file(WRITE ${WORK_DIR}/project/package.json
  "{\"name\": \"scratch-host\", \"version\": \"0.0.0\", \"private\": true, \"type\": \"module\"}\n")
run(DIR ${WORK_DIR}/project COMMAND ${NPM} install --offline --no-audit --no-fund
  ${WORK_DIR}/first/${tarballs})
file(COPY ${EXAMPLE} DESTINATION ${WORK_DIR}/project)
get_filename_component(example_name ${EXAMPLE} NAME)
set(expected_colours
  "0: lit fff7af35 highlight fe000000\n1: lit ff175f65 highlight fe000032\n2: lit 00170f05 highlight 00000000\n")
foreach(module simd128 scalar)
  run(DIR ${WORK_DIR}/project COMMAND ${NODE} ${example_name} ${module})
  if(NOT output STREQUAL "${expected_colours}${module}\n")
    message(FATAL_ERROR "the example with the ${module} module printed:\n${output}")
  endif()
  message(STATUS "example, ${module} module:\n${output}")
endforeach()
