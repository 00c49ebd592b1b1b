/*
 * Gathers the kernels of the compiled families into one list, searches it by name, and runs a
 * given colouring function on one call's inputs. The same macros choose the family headers and the
 * arrays added below, so a new family needs both conditions.
 */
#include "kernel_table.h"

#include <string.h>

#include <iterator>

#include "coefficients.h"
#include "compiled_families.h"
#include "fpu.h"

// The family headers of every family this compiler targets.
#include "arch/generic/kernels_scalar.h"
#if MATLIGHT_HAS_MMX
#  include "arch/x86/kernels_mmx.h"
#endif
#if MATLIGHT_HAS_SSE2
#  include "arch/x86/kernels_sse2.h"
#endif
#if MATLIGHT_HAS_AVX2
#  include "arch/x86/kernels_avx2.h"
#endif
#if MATLIGHT_HAS_NEON
#  include "arch/arm/kernels_neon.h"
#endif
#if MATLIGHT_HAS_SIMD128
#  include "arch/wasm/kernels_simd128.h"
#endif

namespace matlight {

const std::vector<const ColourKernel*>& compiledKernels() {
    // Filled by the lambda on the first call only; later calls return the same vector.
    static const std::vector<const ColourKernel*> kernels = [] {
        std::vector<const ColourKernel*> all;
        // Taking the family by reference keeps an array's length, which std::end needs.
        const auto add = [&all](const auto& family) {
            all.insert(all.end(), std::begin(family), std::end(family));
        };
        add(scalarFamily);
#if MATLIGHT_HAS_MMX
        add(mmxFamily);
#endif
#if MATLIGHT_HAS_SSE2
        add(sse2Family);
#endif
#if MATLIGHT_HAS_AVX2
        add(avx2Family);
#endif
#if MATLIGHT_HAS_NEON
        add(neonFamily);
#endif
#if MATLIGHT_HAS_SIMD128
        add(simd128Family);
#endif
        return all;
    }();
    return kernels;
}

const ColourKernel* findKernel(const char* name) {
    // Scalar kernels come first, and the first match wins.
    for (const ColourKernel* kernel : compiledKernels())
        if (strcmp(kernel->name, name) == 0) return kernel;
    return nullptr;
}

void applyKernel(ColourVerticesFunction colourVertices, const VertexLightBuffer* lightBuffer,
                 const LightFilter* filter, const AmbientLevel* ambient,
                 const MaterialColour* material, const VertexIndexList* indexList,
                 OutputVertex* outputVertices) {
    // Declared first and so destroyed last: the set-up and the traversal both run before the
    // caller's floating-point state returns.
    FloatingPointGuard guard;
    const MaterialCoefficients coefficients = prepareCoefficients(*filter, *ambient, *material);
    colourVertices(coefficients, *lightBuffer, *indexList, outputVertices);
}

}  // namespace matlight
