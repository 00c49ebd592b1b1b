# Runs matlight-demo once and checks how it ended.
#   DEMO           the program; EMULATOR runs it when set (Wine for the Windows build)
#   ARGS           its arguments, separated by '|'
#   EXPECTED_CODE  the exit code it must give
#   STDOUT_REGEX   optional: standard output must match
#   ONE_LINE_ERROR optional: standard error must be exactly one "matlight-demo: ..." line
#   ABSENT         optional: a file that must not exist afterwards, nor any temporary beside it
string(REPLACE "|" ";" args "${ARGS}")
if(ABSENT)
  file(REMOVE "${ABSENT}")
endif()
execute_process(COMMAND ${EMULATOR} "${DEMO}" ${args}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${code}" STREQUAL "${EXPECTED_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_CODE}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  message(FATAL_ERROR "stdout does not match '${STDOUT_REGEX}':\n${out}")
endif()
if(ONE_LINE_ERROR)
  string(REGEX REPLACE "\r" "" err "${err}")
  if(NOT err MATCHES "^matlight-demo: [^\n]+\n$")
    message(FATAL_ERROR "stderr is not one 'matlight-demo: ...' line:\n[${err}]")
  endif()
endif()
if(ABSENT)
  if(EXISTS "${ABSENT}" AND NOT IS_DIRECTORY "${ABSENT}")
    message(FATAL_ERROR "${ABSENT} was written")
  endif()
  # The demo's temporary files are named .matlight-demo-* in the folder of the output.
  get_filename_component(folder "${ABSENT}" DIRECTORY)
  file(GLOB leftovers "${folder}/.matlight-demo-*" "${ABSENT}/.matlight-demo-*")
  if(leftovers)
    message(FATAL_ERROR "temporary files left behind: ${leftovers}")
  endif()
endif()
