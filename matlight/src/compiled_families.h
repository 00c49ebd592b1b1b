// Which kernel families this build compiles, read from the compiler's own macros: a family is
// compiled where the compiler targets its instruction set (-march, -m flags). The portable scalar
// family is always compiled. The table of kernels and the shipped kernel both go by these.
#ifndef MATLIGHT_COMPILED_FAMILIES_H
#define MATLIGHT_COMPILED_FAMILIES_H

#define MATLIGHT_HAS_SCALAR 1

#if defined(__MMX__) && (defined(__i386__) || defined(__x86_64__))
#  define MATLIGHT_HAS_MMX 1
#else
#  define MATLIGHT_HAS_MMX 0
#endif

#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
#  define MATLIGHT_HAS_SSE2 1
#else
#  define MATLIGHT_HAS_SSE2 0
#endif

// x86-64-v3 processors; 64-bit only.
#if defined(__AVX2__) && defined(__x86_64__)
#  define MATLIGHT_HAS_AVX2 1
#else
#  define MATLIGHT_HAS_AVX2 0
#endif

#if defined(__ARM_NEON) && defined(__aarch64__)
#  define MATLIGHT_HAS_NEON 1
#else
#  define MATLIGHT_HAS_NEON 0
#endif

#if defined(__wasm_simd128__)
#  define MATLIGHT_HAS_SIMD128 1
#else
#  define MATLIGHT_HAS_SIMD128 0
#endif

#endif
