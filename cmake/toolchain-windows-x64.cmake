# Windows x86_64 with mingw-w64. Every x86_64 processor has SSE2, so the default architecture is
# the target.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake)
