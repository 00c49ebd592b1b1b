# WebAssembly (wasm32-wasi) with Debian's clang 14, wasi-libc and the wasm32 libc++; programs run
# under Node's WASI (cmake/wasi_run.mjs). The SIMD128 and non-trapping conversion instructions are
# the preset's choice (CMAKE_C_FLAGS, CMAKE_CXX_FLAGS), and so is -fno-exceptions: Debian's wasm32
# C++ runtime cannot throw (it has no __cxa_throw).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(triple wasm32-wasi)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
# Debian's clang finds wasi-libc and libc++ in /usr/{include,lib}/wasm32-wasi by itself.
# wasm-ld reads only an archive index made by LLVM's tools, not GNU ar's.
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_NM llvm-nm-14 CACHE FILEPATH "")
set(CMAKE_OBJDUMP llvm-objdump-14 CACHE FILEPATH "")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH /usr/lib/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
find_program(MATLIGHT_NODE node REQUIRED)
# V8 without background threads: Node 20's platform can deadlock at the end of a program that
# compiled WebAssembly, when a compile task finishes while the main thread waits for it (5 hangs
# in 160 runs of the module's tests here, none with the option).
set(MATLIGHT_NODE_COMMAND ${MATLIGHT_NODE} --single-threaded)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MATLIGHT_NODE_COMMAND} --experimental-wasi-unstable-preview1
  --no-warnings ${CMAKE_CURRENT_LIST_DIR}/wasi_run.mjs)
