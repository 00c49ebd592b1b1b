// The steps of taking list entries one vertex at a time with the index scaled once, four entries
// per pass: the four-at-a-time traversal is made of them, and every traversal that takes vertices
// together falls back on them where the list is not fresh.
#ifndef MATLIGHT_TRAVERSALS_SCALED_ENTRIES_H
#define MATLIGHT_TRAVERSALS_SCALED_ENTRIES_H

#include "colour_kernel.h"

namespace matlight {

// One list entry, with the index scaled once, to its flag's byte offset, from which the light and
// the colour slot are addressed directly.
template <typename Shader, bool skipping>
inline __attribute__((always_inline)) void colourScaledEntry(uint32_t index,
                                                             const VertexLightBuffer& lightBuffer,
                                                             unsigned char* slots,
                                                             const Shader& shader) {
    uintptr_t flagOffset = uintptr_t{index} * sizeof(int32_t);
    // Left to itself the compiler folds the scaling back into three address computations.
    __asm__("" : "+r"(flagOffset));
    if (skipping && *byteOffset(lightBuffer.skipFlags, flagOffset) != 0) return;
    int32_t* const doneFlag = byteOffset(lightBuffer.doneFlags, flagOffset);
    if (*doneFlag != 0) return;
    *doneFlag = 1;
    shader.shadeInto(*byteOffset(lightBuffer.lightValues, flagOffset * kLightBytesPerFlagByte),
                     slots + flagOffset * kRecordBytesPerFlagByte);
}

// Four list entries, in list order: each sees the flags that the ones before it set.
template <typename Shader, bool skipping>
inline __attribute__((always_inline)) void colourFourScaledEntries(
    const uint16_t* entry, const VertexLightBuffer& lightBuffer, unsigned char* slots,
    const Shader& shader) {
    colourScaledEntry<Shader, skipping>(entry[0], lightBuffer, slots, shader);
    colourScaledEntry<Shader, skipping>(entry[1], lightBuffer, slots, shader);
    colourScaledEntry<Shader, skipping>(entry[2], lightBuffer, slots, shader);
    colourScaledEntry<Shader, skipping>(entry[3], lightBuffer, slots, shader);
}

// The whole list four entries per pass, the last few one by one. The shader's state is left to
// the caller.
template <typename Shader, bool skipping>
inline __attribute__((always_inline)) void colourFourAtATimeWith(
    const Shader& shader, const VertexLightBuffer& hostBuffer, const VertexIndexList& indexList,
    OutputVertex* outputVertices) {
    const VertexLightBuffer lightBuffer = hostBuffer;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    const uint16_t* const blocksEnd = entry + (indexList.count & ~3u);
    for (; entry != blocksEnd; entry += 4)
        colourFourScaledEntries<Shader, skipping>(entry, lightBuffer, slots, shader);
    for (; entry != end; ++entry)
        colourScaledEntry<Shader, skipping>(*entry, lightBuffer, slots, shader);
}

}  // namespace matlight

#endif
