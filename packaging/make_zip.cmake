# Makes the Windows zip from a built tree: installs it with the programs stripped into STAGE_DIR,
# then zips that folder in name order with every time stamp at SOURCE_DATE_EPOCH, so that one
# commit always gives the same bytes.
# Run as: cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DCHANGELOG=... -DOUTPUT=... -P make_zip.cmake

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND dpkg-parsechangelog -l ${CHANGELOG} -STimestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "set SOURCE_DATE_EPOCH, or install dpkg-dev to read ${CHANGELOG}")
  endif()
endif()

file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR} --strip
  OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} failed")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE_DIR} ${STAGE_DIR}/*)
list(SORT files)
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE ${OUTPUT})
# Every file at the one time stamp; zip writes it as local time, so in UTC whatever the machine's
# zone. -X leaves out the owner's user and group ids, -D the folder entries.
execute_process(COMMAND touch --no-dereference -d @${epoch} ${files}
  WORKING_DIRECTORY ${STAGE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "setting the time stamps in ${STAGE_DIR} failed")
endif()
string(JOIN "\n" names ${files})
file(WRITE ${STAGE_DIR}.list "${names}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D ${OUTPUT} -@
  INPUT_FILE ${STAGE_DIR}.list WORKING_DIRECTORY ${STAGE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zipping ${STAGE_DIR} failed")
endif()
message(STATUS "${OUTPUT}")
