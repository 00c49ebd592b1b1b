// The record of one kernel, and the layout every kernel addresses the host's arrays by.
// A kernel is a traversal of the index list (traversals/) over a shader, the per-vertex arithmetic
// in one instruction set (arch/<cpu>/shader_<family>*.h); a family is one instruction set's
// kernels, whose records are in arch/<cpu>/kernels_<family>.h.
#ifndef MATLIGHT_COLOUR_KERNEL_H
#define MATLIGHT_COLOUR_KERNEL_H

#include <matlight/matlight.h>

#include <stddef.h>

namespace matlight {

// The host's output record: a vertex's two colours go to bytes 16-23 of its 32 bytes.
constexpr uintptr_t kOutputRecordBytes = sizeof(OutputVertex);
constexpr uintptr_t kColourSlotOffset = offsetof(OutputVertex, litColour);
static_assert(kOutputRecordBytes == 32 && kColourSlotOffset == 16, "the host's record layout");

// Colours, in list order, every listed vertex whose done flag is 0 (and, in the skipping form,
// whose skip flag is 0): sets its done flag to 1 and stores its two colours. A kernel that uses
// MMX leaves the MMX state empty on return.
// A traversal is a function of its own, never inlined into its caller: the exported routines call
// it directly, and its code, on a cache line of its own, does not change with the routine's.
using ColourVerticesFunction = void (*)(const MaterialCoefficients& coefficients,
                                        const VertexLightBuffer& lightBuffer,
                                        const VertexIndexList& indexList,
                                        OutputVertex* outputVertices);

// The plain form serves mmxApplyMaterial_, the skipping form mmxApplyMaterialPerVertex_.
struct ColourKernel {
    const char* name;  // "<family><Traversal>"; a family's one-at-a-time kernel bears its name
    ColourVerticesFunction plain;
    ColourVerticesFunction skipping;
};

// The traversals that scale an index once, to its done flag's byte offset, address the light and
// the record from that offset by these factors.
constexpr uintptr_t kLightBytesPerFlagByte = sizeof(LaneVector) / sizeof(int32_t);
constexpr uintptr_t kRecordBytesPerFlagByte = kOutputRecordBytes / sizeof(int32_t);

template <typename T>
inline T* byteOffset(T* base, uintptr_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// Where a vertex's two colours go.
inline unsigned char* colourSlot(OutputVertex* outputVertices, uint32_t index) {
    return reinterpret_cast<unsigned char*>(outputVertices) +
           static_cast<uintptr_t>(index) * kOutputRecordBytes + kColourSlotOffset;
}

}  // namespace matlight

#endif
