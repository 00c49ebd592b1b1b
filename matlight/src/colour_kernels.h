// The traversals that colour the listed vertices, one file per instruction set, all giving the
// same bytes. The one the library ships is chosen when it is compiled (nativeKernel), never per
// call; the straightforward one-entry-at-a-time loop of each instruction set stays beside it as
// the yardstick for tests and benchmarks.
#ifndef MATLIGHT_COLOUR_KERNELS_H
#define MATLIGHT_COLOUR_KERNELS_H

#include <matlight/matlight.h>

namespace matlight {

// Colours, in list order, every listed vertex whose done flag is 0 (and, for the skipping form,
// whose skip flag is 0): sets its done flag to 1 and stores its two colours. A kernel that uses
// MMX leaves the MMX state empty on return.
using ColourVerticesFunction = void (*)(const MaterialCoefficients& coefficients,
                                        const VertexLightBuffer& lightBuffer,
                                        const VertexIndexList& indexList,
                                        OutputVertex* outputVertices);

struct ColourKernel {
    const char* name;
    ColourVerticesFunction colourUnlessDone;
    ColourVerticesFunction colourUnlessSkippedOrDone;
};

extern const ColourKernel scalarKernel;
#if defined(__MMX__)
#  define MATLIGHT_HAVE_MMX_KERNEL 1
extern const ColourKernel mmxKernel;
extern const ColourKernel mmxUnrolledKernel;
#endif
#if defined(__SSE2__)
#  define MATLIGHT_HAVE_SSE2_KERNEL 1
extern const ColourKernel sse2Kernel;
extern const ColourKernel sse2UnrolledKernel;
#endif

// The fastest kernel of the widest instruction set the build targets: SSE2 on x86_64, MMX on
// i386.
#if defined(MATLIGHT_HAVE_SSE2_KERNEL)
#  define nativeKernel sse2UnrolledKernel
#elif defined(MATLIGHT_HAVE_MMX_KERNEL)
#  define nativeKernel mmxUnrolledKernel
#else
#  define nativeKernel scalarKernel
#endif

// Every kernel compiled into this build, scalar first.
extern const ColourKernel* const compiledKernels[];
extern const int compiledKernelCount;

// Where a vertex's two colours go: bytes 16-23 of its record.
inline unsigned char* colourSlot(OutputVertex* outputVertices, uint32_t index) {
    return reinterpret_cast<unsigned char*>(outputVertices) + static_cast<uintptr_t>(index) * 32u +
           16u;
}

}  // namespace matlight

#endif
