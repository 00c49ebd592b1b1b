# Fails unless FILE has the SHA-256 digest EXPECTED.
file(SHA256 "${FILE}" actual)
if(NOT actual STREQUAL EXPECTED)
  message(FATAL_ERROR "${FILE}: SHA-256 ${actual}, expected ${EXPECTED}")
endif()
message(STATUS "${FILE}: SHA-256 ${actual}")
