// The two traversals of an index list, shared by every instruction set. A Shader holds one
// call's coefficients in the form its instruction set wants (registers, for the vector kernels)
// and offers:
//   explicit Shader(const MaterialCoefficients&);
//   void shadeInto(const LaneVector& light, unsigned char* slot) const;  // the eight output bytes
//   void finish() const;                                                 // once, after the list
#ifndef MATLIGHT_COLOUR_TRAVERSAL_H
#define MATLIGHT_COLOUR_TRAVERSAL_H

#include "colour_kernel.h"

namespace matlight {

template <typename T>
inline T* byteOffset(T* base, uintptr_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// One list entry: colour the vertex unless it is skipped or done.
template <typename Shader, bool honourSkipFlags>
inline __attribute__((always_inline)) void colourEntry(uint32_t index,
                                                       const VertexLightBuffer& lightBuffer,
                                                       OutputVertex* outputVertices,
                                                       const Shader& shader) {
    if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) return;
    if (lightBuffer.doneFlags[index] != 0) return;
    lightBuffer.doneFlags[index] = 1;
    shader.shadeInto(lightBuffer.lightValues[index], colourSlot(outputVertices, index));
}

// The same for the unrolled loop, with the index scaled once, to its flag's byte offset, from
// which the light (twice as far) and the colour slot (eight times) are addressed directly.
template <typename Shader, bool honourSkipFlags>
inline __attribute__((always_inline)) void colourScaledEntry(uint32_t index,
                                                             const VertexLightBuffer& lightBuffer,
                                                             unsigned char* slots,
                                                             const Shader& shader) {
    uintptr_t flagOffset = uintptr_t{index} * 4;
    // Left to itself the compiler folds the scaling back into three address computations.
    __asm__("" : "+r"(flagOffset));
    if (honourSkipFlags && *byteOffset(lightBuffer.skipFlags, flagOffset) != 0) return;
    int32_t* const doneFlag = byteOffset(lightBuffer.doneFlags, flagOffset);
    if (*doneFlag != 0) return;
    *doneFlag = 1;
    shader.shadeInto(*byteOffset(lightBuffer.lightValues, flagOffset * 2), slots + flagOffset * 8);
}

// One entry at a time. The host's records are copied first: a done-flag store could otherwise
// alias them and force them to be reloaded for every entry.
template <typename Shader, bool honourSkipFlags>
void colourOneAtATime(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                      const VertexIndexList& hostList, OutputVertex* outputVertices) {
    const Shader shader(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    const VertexIndexList indexList = hostList;
    for (uint32_t k = 0; k < indexList.count; ++k)
        colourEntry<Shader, honourSkipFlags>(indexList.indices[k], lightBuffer, outputVertices,
                                             shader);
    shader.finish();
}

// Four entries per pass, in list order, so that the loop's own bookkeeping is paid once for
// four vertices; a done flag set by one entry is seen by the next, as in the plain loop.
template <typename Shader, bool honourSkipFlags>
void colourFourAtATime(const MaterialCoefficients& coefficients,
                       const VertexLightBuffer& hostBuffer, const VertexIndexList& indexList,
                       OutputVertex* outputVertices) {
    const Shader shader(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    const uint16_t* const blocksEnd = entry + (indexList.count & ~3u);
    for (; entry != blocksEnd; entry += 4) {
        colourScaledEntry<Shader, honourSkipFlags>(entry[0], lightBuffer, slots, shader);
        colourScaledEntry<Shader, honourSkipFlags>(entry[1], lightBuffer, slots, shader);
        colourScaledEntry<Shader, honourSkipFlags>(entry[2], lightBuffer, slots, shader);
        colourScaledEntry<Shader, honourSkipFlags>(entry[3], lightBuffer, slots, shader);
    }
    for (; entry != end; ++entry)
        colourScaledEntry<Shader, honourSkipFlags>(*entry, lightBuffer, slots, shader);
    shader.finish();
}

}  // namespace matlight

#endif
