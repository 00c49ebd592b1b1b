# Checks the built library's boundary: exactly the two routines exported (on Windows with
# ordinals 1 and 2 and module name matlight), no runtime DLL imported, no start-up code that
# touches the x87 unit, and on i386 no instruction that a Pentium with MMX lacks.
# Run as: cmake -DLIBRARY=... -DWINDOWS=... -DARCH=... -DOBJDUMP=... -DNM=... -P this file

function(run_tool out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(expected_names "mmxApplyMaterialPerVertex_;mmxApplyMaterial_")

if(WINDOWS)
  run_tool(headers ${OBJDUMP} -p ${LIBRARY})
  # PE32 for i386, PE32+ for x86_64. The entry point is DllMain, whose 32-bit name stdcall
  # decorates; should the linker not find the name it only warns and leaves the entry point 0.
  if(ARCH STREQUAL "i386")
    set(format "pei-i386")
    set(magic "010b\t\\(PE32\\)")
    set(entry_symbol "_DllMain@12")
  else()
    set(format "pei-x86-64")
    set(magic "020b\t\\(PE32\\+\\)")
    set(entry_symbol "DllMain")
  endif()
  if(NOT headers MATCHES "file format ${format}\n" OR NOT headers MATCHES "\nMagic\t+${magic}\n")
    message(FATAL_ERROR "the library is not a ${format} image")
  endif()
  string(REGEX MATCH "\nAddressOfEntryPoint[ \t]+([0-9a-f]+)\n" found "${headers}")
  set(entry "0x${CMAKE_MATCH_1}")
  string(REGEX MATCH "\nImageBase[ \t]+([0-9a-f]+)\n" found "${headers}")
  set(image_base "0x${CMAKE_MATCH_1}")
  run_tool(symbols ${NM} ${LIBRARY})
  if(NOT symbols MATCHES "(^|\n)([0-9a-f]+) T ${entry_symbol}\n")
    message(FATAL_ERROR "no ${entry_symbol} in the library's symbols")
  endif()
  math(EXPR entry_rva "${entry}")
  math(EXPR entry_address "${entry} + ${image_base}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR dll_main_address "0x${CMAKE_MATCH_2}" OUTPUT_FORMAT HEXADECIMAL)
  if(entry_rva EQUAL 0 OR NOT entry_address STREQUAL dll_main_address)
    message(FATAL_ERROR "the entry point is RVA ${entry} (${entry_address}), not ${entry_symbol} at "
                        "${dll_main_address}")
  endif()
  if(NOT headers MATCHES "Name[ \t]+[0-9a-f]+ matlight\\.dll")
    message(FATAL_ERROR "export table does not name the module matlight")
  endif()
  if(NOT headers MATCHES "Ordinal Base[ \t]+1\n")
    message(FATAL_ERROR "ordinal base is not 1")
  endif()
  if(NOT headers MATCHES "Export Address Table[ \t]+00000002")
    message(FATAL_ERROR "the export address table does not hold exactly two entries")
  endif()
  # "[Ordinal/Name Pointer] Table" rows: [index] name, ordinal = index + base.
  string(REGEX MATCHALL "\t\\[ +[0-9]+\\] [A-Za-z_0-9@]+\n" rows "${headers}")
  set(found "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "\t\\[ +([0-9]+)\\] ([A-Za-z_0-9@]+)\n" "\\2=\\1" pair "${row}")
    list(APPEND found ${pair})
  endforeach()
  list(SORT found)
  if(NOT found STREQUAL "mmxApplyMaterialPerVertex_=1;mmxApplyMaterial_=0")
    message(FATAL_ERROR "exports are ${found}; want mmxApplyMaterial_ at ordinal 1 and "
                        "mmxApplyMaterialPerVertex_ at ordinal 2, nothing else")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(imports)
    message(FATAL_ERROR "the DLL imports ${imports}; it needs no DLL at all")
  endif()
  if(NOT headers MATCHES "Entry 9 0+ 0+ Thread Storage Directory")
    message(FATAL_ERROR "the DLL has thread-attach callbacks")
  endif()
  message(STATUS "${format}, entry point ${entry_symbol}; exports: mmxApplyMaterial_ @1, "
                 "mmxApplyMaterialPerVertex_ @2; imports: none")
else()
  run_tool(symbols ${NM} -D --defined-only ${LIBRARY})
  string(REGEX MATCHALL "[^ \n]+\n" lines "${symbols}")
  set(found "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    list(APPEND found ${name})
  endforeach()
  list(SORT found)
  if(NOT found STREQUAL expected_names)
    message(FATAL_ERROR "the library exports ${found}; want exactly ${expected_names}")
  endif()
  message(STATUS "exports: ${found}")
endif()

run_tool(code ${OBJDUMP} -d ${LIBRARY})
if(code MATCHES "\tfninit")
  message(FATAL_ERROR "the library resets the x87 unit (fninit)")
endif()
# The routines reach the shipped kernel directly: the choice is made when the library is built, and
# a call through a register would only cost a short call its prediction.
foreach(routine IN LISTS expected_names)
  if(WINDOWS AND ARCH STREQUAL "i386")
    set(routine _${routine})
  endif()
  run_tool(routine_code ${OBJDUMP} -d --disassemble=${routine} ${LIBRARY})
  if(NOT routine_code MATCHES "<${routine}>:\n")
    message(FATAL_ERROR "objdump found no code for ${routine}")
  endif()
  string(REGEX MATCHALL "\n *[0-9a-f]+:\t[0-9a-f ]+\t(call[lqw]? +\\*|blr\t)[^\n]*" indirect
    "${routine_code}")
  if(indirect)
    string(REPLACE ";" "\n" indirect "${indirect}")
    message(FATAL_ERROR "${routine} calls through a register:${indirect}")
  endif()
endforeach()
if(ARCH STREQUAL "i386")
  # The i386 library is held to the instruction set of a Pentium with MMX. An instruction line of
  # objdump is "address:\tbytes\tmnemonic operands", the operands (and the space before them)
  # absent for instructions such as endbr32; the bytes column is hex digits only, so a tab
  # followed by one of these words is the mnemonic.
  set(newer_instructions
    # P6 and later: conditional moves, flag-setting compares, multi-byte NOPs, fast system calls.
    "cmov[a-z]+" "fcmov[a-z]+" "fu?comip?" "nop[wlq]" "nop +[^ \n][^\n]*" "sysenter" "sysexit"
    "fxsave[a-z0-9]*" "fxrstor[a-z0-9]*"
    # SSE and what it added for the MMX registers and the memory system.
    "ldmxcsr" "stmxcsr" "pshufw" "pavg[bw]" "pextrw" "pinsrw" "pmaxsw" "pmaxub" "pminsw" "pminub"
    "pmovmskb" "pmulhuw" "psadbw" "maskmovq" "movntq" "movnti" "prefetch[a-z0-9]*" "[slm]fence"
    "clflush[a-z]*" "clwb"
    # SSE2 and SSSE3 forms on MMX registers, SSE3's fisttp and monitor.
    "paddq" "psubq" "pmuludq" "movq2dq" "movdq2q" "pshufb" "phadd[a-z]*" "phsub[a-z]*"
    "pmaddubsw" "pmulhrsw" "psign[bwd]" "pabs[bwd]" "palignr" "fisttp[a-z]*" "monitor" "mwait"
    # 3DNow!, never on an Intel processor.
    "femms" "pavgusb" "pf[a-z0-9]+" "pi2f[dw]" "pmulhrw" "pswapd"
    # Later general-purpose additions.
    "popcnt" "lzcnt" "tzcnt" "movbe" "crc32[a-z]*" "rdrand" "rdseed" "rdtscp" "rdpid" "adcx"
    "adox" "andn" "bextr" "blsi" "blsmsk" "blsr" "bzhi" "mulx" "pdep" "pext" "rorx" "sarx"
    "shlx" "shrx" "xgetbv" "xsave[a-z0-9]*" "xrstor[a-z0-9]*" "xbegin" "xend" "xabort" "xtest"
    "xacquire" "xrelease" "vzeroupper" "vzeroall"
    # The hint-NOP space: control-flow enforcement and bounds checking.
    "endbr32" "endbr64" "notrack" "bnd[a-z]*" "rdssp[dq]" "incssp[dq]" "saveprevssp" "rstorssp"
    "wru?ss[dq]" "setssbsy" "clrssbsy")
  list(JOIN newer_instructions "|" mnemonics)
  set(prefixes "((lock|rep[a-z]*|data16|addr32|[c-gs]s) +)*")
  # Every line between two newlines of its own, so that each match can take both.
  string(REPLACE "\n" "\n\n" lines "\n${code}\n")
  set(line_start "\n *[0-9a-f]+:\t[0-9a-f ]+\t")
  string(REGEX MATCHALL "${line_start}${prefixes}(${mnemonics})( [^\n]*)?\n" found "${lines}")
  # XMM, YMM, ZMM and mask registers, whatever the mnemonic.
  string(REGEX MATCHALL "${line_start}[^\n]*%([xyz]mm[0-9]+|k[0-7])[^\n]*\n" registers "${lines}")
  list(APPEND found ${registers})
  string(REGEX MATCHALL "${line_start}[^\n]+" instructions "${lines}")
  list(LENGTH instructions instruction_count)
  if(found)
    list(REMOVE_DUPLICATES found)
    string(REGEX REPLACE "[ \t\n]+" " " found "${found}")
    string(REPLACE ";" "\n " found "${found}")
    message(FATAL_ERROR "instructions that a Pentium with MMX does not have:\n${found}")
  endif()
  if(instruction_count LESS 100)
    message(FATAL_ERROR "objdump showed only ${instruction_count} instructions: nothing checked")
  endif()
  message(STATUS "${instruction_count} instructions, all of a Pentium with MMX")
endif()
