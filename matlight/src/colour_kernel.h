// The record of one colouring kernel, and what every kernel shares. Each instruction set's
// kernels live in arch/<family>/ and are listed, by name, in kernel_table.cpp.
#ifndef MATLIGHT_COLOUR_KERNEL_H
#define MATLIGHT_COLOUR_KERNEL_H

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

// Where a vertex's two colours go: bytes 16-23 of its record.
inline unsigned char* colourSlot(OutputVertex* outputVertices, uint32_t index) {
    return reinterpret_cast<unsigned char*>(outputVertices) + static_cast<uintptr_t>(index) * 32u +
           16u;
}

}  // namespace matlight

#endif
