# Linux i386 as in toolchain-linux-x86.cmake, built by Debian's clang 14 (the fuzz-x86 preset,
# whose libFuzzer comes with clang).
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-x86.cmake)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
