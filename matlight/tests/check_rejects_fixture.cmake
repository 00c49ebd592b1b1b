# Runs check_library_binary.cmake on a library that holds instructions a Pentium with MMX lacks
# and expects it to fail, naming every one of them (EXPECTED) and none of those it has (ALLOWED).
# Run as: cmake -DCHECK=... -DLIBRARY=... -DOBJDUMP=... -DNM=... -DEXPECTED=a|b -DALLOWED=c|d -P
execute_process(
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=${LIBRARY} -DWINDOWS=FALSE -DARCH=i386 -DOBJDUMP=${OBJDUMP}
          -DNM=${NM} -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check accepted the fixture:\n${out}")
endif()
string(REPLACE "|" ";" expected "${EXPECTED}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
# The check lists each instruction as "address: bytes mnemonic operands".
foreach(mnemonic IN LISTS expected)
  if(NOT out MATCHES "\n *[0-9a-f]+: [0-9a-f ]+ ${mnemonic}( [^\n]*)?\n")
    message(FATAL_ERROR "the check did not name ${mnemonic}:\n${out}")
  endif()
endforeach()
foreach(mnemonic IN LISTS allowed)
  if(out MATCHES "\n *[0-9a-f]+: [0-9a-f ]+ ${mnemonic}( [^\n]*)?\n")
    message(FATAL_ERROR "the check named ${mnemonic}, which a Pentium with MMX has:\n${out}")
  endif()
endforeach()
message(STATUS "the check named each newer instruction of the fixture, and none of the others")
