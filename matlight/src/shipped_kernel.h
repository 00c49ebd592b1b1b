// The kernel this build ships: the widest family the compiler targets, rising by level, the last
// one that applies wins. A build that wants another family defines one of MATLIGHT_SHIP_SCALAR,
// MATLIGHT_SHIP_MMX, MATLIGHT_SHIP_SSE2, MATLIGHT_SHIP_AVX2, MATLIGHT_SHIP_NEON or
// MATLIGHT_SHIP_SIMD128 (CMake: -DMATLIGHT_FAMILY=<family>).
//
// Defines kShippedKernel, whose traversals the exported routines call directly, and
// ShippedShader, the shader of its plain form.
#ifndef MATLIGHT_SHIPPED_KERNEL_H
#define MATLIGHT_SHIPPED_KERNEL_H

#include "compiled_families.h"

#if !defined(MATLIGHT_SHIP_SCALAR) && !defined(MATLIGHT_SHIP_MMX) && \
    !defined(MATLIGHT_SHIP_SSE2) && !defined(MATLIGHT_SHIP_AVX2) &&  \
    !defined(MATLIGHT_SHIP_NEON) && !defined(MATLIGHT_SHIP_SIMD128)
#  if MATLIGHT_HAS_SIMD128
#    define MATLIGHT_SHIP_SIMD128
#  elif MATLIGHT_HAS_NEON
#    define MATLIGHT_SHIP_NEON
#  elif MATLIGHT_HAS_AVX2
#    define MATLIGHT_SHIP_AVX2
#  elif MATLIGHT_HAS_SSE2
#    define MATLIGHT_SHIP_SSE2
#  elif MATLIGHT_HAS_MMX
#    define MATLIGHT_SHIP_MMX
#  else
#    define MATLIGHT_SHIP_SCALAR
#  endif
#endif

#if defined(MATLIGHT_SHIP_SIMD128)
#  if !MATLIGHT_HAS_SIMD128
#    error "MATLIGHT_SHIP_SIMD128: the compiler does not target SIMD128 (-msimd128)"
#  endif
#  include "arch/wasm/kernels_simd128.h"
namespace matlight {
inline constexpr const ColourKernel& kShippedKernel = simd128PairsKernel;
using ShippedShader = Simd128PairShader;
}  // namespace matlight

#elif defined(MATLIGHT_SHIP_NEON)
#  if !MATLIGHT_HAS_NEON
#    error "MATLIGHT_SHIP_NEON: the compiler does not target NEON on aarch64"
#  endif
#  include "arch/arm/kernels_neon.h"
namespace matlight {
inline constexpr const ColourKernel& kShippedKernel = neonFourAtATimeKernel;
using ShippedShader = NeonShader;
}  // namespace matlight

#elif defined(MATLIGHT_SHIP_AVX2)
#  if !MATLIGHT_HAS_AVX2
#    error "MATLIGHT_SHIP_AVX2: the compiler does not target AVX2 on x86_64 (-march=x86-64-v3)"
#  endif
#  include "arch/x86/kernels_avx2.h"
namespace matlight {
inline constexpr const ColourKernel& kShippedKernel = avx2RowsKernel;
using ShippedShader = Avx2Shader;
}  // namespace matlight

#elif defined(MATLIGHT_SHIP_SSE2)
#  if !MATLIGHT_HAS_SSE2
#    error "MATLIGHT_SHIP_SSE2: the compiler does not target SSE2 (-msse2, or any x86_64)"
#  endif
#  include "arch/x86/kernels_sse2.h"
namespace matlight {
inline constexpr const ColourKernel& kShippedKernel = sse2PairsKernel;
using ShippedShader = Sse2PairShader;
}  // namespace matlight

#elif defined(MATLIGHT_SHIP_MMX)
#  if !MATLIGHT_HAS_MMX
#    error "MATLIGHT_SHIP_MMX: the compiler does not target MMX (-march=pentium-mmx or -mmmx)"
#  endif
#  include "arch/x86/kernels_mmx.h"
namespace matlight {
inline constexpr const ColourKernel& kShippedKernel = mmxRowsKernel;
using ShippedShader = MmxShader;
}  // namespace matlight

#else
#  include "arch/generic/kernels_scalar.h"
namespace matlight {
inline constexpr const ColourKernel& kShippedKernel = scalarKernel;
using ShippedShader = ScalarShader;
}  // namespace matlight
#endif

#endif
