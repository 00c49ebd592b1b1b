# Windows i686 with mingw-w64: the MMX kernel and the x87 set-up.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-march=pentium-mmx -mtune=generic")
set(CMAKE_CXX_FLAGS_INIT "-march=pentium-mmx -mtune=generic")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake)
