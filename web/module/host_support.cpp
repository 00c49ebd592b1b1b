// What the JavaScript loader needs from the module beside the two routines: the largest listed
// index, so that every call's list is checked against the mesh in one pass over it, and the
// stack pointer, so that a call that trapped (and so never gave its frame back) leaves the stack
// as it found it. Built into both modules, each with its own instruction set.
#include <stdint.h>

#ifdef __wasm_simd128__
#  include <wasm_simd128.h>
#endif

#define HOST_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// The largest of indices[0..count), 0 for an empty list.
HOST_EXPORT(matlightLargestIndex)
uint32_t matlightLargestIndex(const uint16_t* indices, uint32_t count) {
    uint32_t i = 0;
    uint32_t largest = 0;
#ifdef __wasm_simd128__
    if (count >= 8) {
        v128_t lanes = wasm_i16x8_splat(0);
        for (; i + 32 <= count; i += 32) {
            const v128_t a =
                wasm_u16x8_max(wasm_v128_load(indices + i), wasm_v128_load(indices + i + 8));
            const v128_t b =
                wasm_u16x8_max(wasm_v128_load(indices + i + 16), wasm_v128_load(indices + i + 24));
            lanes = wasm_u16x8_max(lanes, wasm_u16x8_max(a, b));
        }
        for (; i + 8 <= count; i += 8) lanes = wasm_u16x8_max(lanes, wasm_v128_load(indices + i));
        // Folded in halves: the largest lane ends in lane 0.
        lanes = wasm_u16x8_max(lanes, wasm_i32x4_shuffle(lanes, lanes, 2, 3, 0, 1));
        lanes = wasm_u16x8_max(lanes, wasm_i32x4_shuffle(lanes, lanes, 1, 0, 3, 2));
        lanes = wasm_u16x8_max(lanes, wasm_u32x4_shr(lanes, 16));
        largest = wasm_u16x8_extract_lane(lanes, 0);
    }
#else
    // Four running maxima, so that no comparison waits for the one before.
    uint32_t a = 0, b = 0, c = 0, d = 0;
    for (; i + 4 <= count; i += 4) {
        a = indices[i] > a ? indices[i] : a;
        b = indices[i + 1] > b ? indices[i + 1] : b;
        c = indices[i + 2] > c ? indices[i + 2] : c;
        d = indices[i + 3] > d ? indices[i + 3] : d;
    }
    a = a > b ? a : b;
    c = c > d ? c : d;
    largest = a > c ? a : c;
#endif
    for (; i < count; ++i) largest = indices[i] > largest ? indices[i] : largest;
    return largest;
}

// The module's stack pointer (the __stack_pointer global): read when nothing runs in the module,
// it is where every call starts.
HOST_EXPORT(matlightStackPointer) uint32_t matlightStackPointer() {
    uint32_t pointer;
    __asm__ volatile(
        ".globaltype __stack_pointer, i32\n"
        "global.get __stack_pointer\n"
        "local.set %0"
        : "=r"(pointer));
    return pointer;
}

HOST_EXPORT(matlightSetStackPointer) void matlightSetStackPointer(uint32_t pointer) {
    __asm__ volatile(
        ".globaltype __stack_pointer, i32\n"
        "local.get %0\n"
        "global.set __stack_pointer"
        :
        : "r"(pointer));
}

// 1 in the SIMD128 module, 0 in the scalar one: tells a loader that was handed a module which
// one it is.
HOST_EXPORT(matlightSimd128) int32_t matlightSimd128() {
#ifdef __wasm_simd128__
    return 1;
#else
    return 0;
#endif
}
