// Two vertices per register while the list is fresh (every vertex new, none repeated soon): four
// entries at a time where they name a row of four vertices, else pairs; four entries per pass,
// one vertex at a time, elsewhere.
#ifndef MATLIGHT_TRAVERSALS_COLOUR_IN_PAIRS_H
#define MATLIGHT_TRAVERSALS_COLOUR_IN_PAIRS_H

#include <string.h>

#include "colour_kernel.h"
#include "shader_traits.h"
#include "traversals/scaled_entries.h"

namespace matlight {

// Two list entries whose vertices are both to be coloured and are two different vertices: then
// taking them together is the same as taking them one after the other. Both flags are read
// before either is set, so the test of the distinct indices is what stands for the second entry
// seeing the flag that the first one sets. Returns false, and does nothing, otherwise.
template <typename PairShader>
inline __attribute__((always_inline)) bool colourPairIfFresh(const uint16_t* entry,
                                                             const VertexLightBuffer& lightBuffer,
                                                             unsigned char* slots,
                                                             const PairShader& shader) {
    uintptr_t first = uintptr_t{entry[0]} * sizeof(int32_t);
    uintptr_t second = uintptr_t{entry[1]} * sizeof(int32_t);
    __asm__("" : "+r"(first), "+r"(second));
    int32_t* const firstFlag = byteOffset(lightBuffer.doneFlags, first);
    int32_t* const secondFlag = byteOffset(lightBuffer.doneFlags, second);
    // Laid out for the fresh list, the case pairs are for.
    if (__builtin_expect((*firstFlag | *secondFlag) != 0 || first == second, 0)) return false;
    *firstFlag = 1;
    *secondFlag = 1;
    shader.shadePairInto(*byteOffset(lightBuffer.lightValues, first * kLightBytesPerFlagByte),
                         *byteOffset(lightBuffer.lightValues, second * kLightBytesPerFlagByte),
                         slots + first * kRecordBytesPerFlagByte,
                         slots + second * kRecordBytesPerFlagByte);
    return true;
}

// Four list entries that name a fresh row: four vertices in a row (n, n+1, n+2, n+3), none of
// them done, so four different vertices, all to be coloured, whose flags and lights lie side by
// side.
template <typename PairShader>
inline __attribute__((always_inline)) bool colourFreshRowOfFour(
    const uint16_t* entry, const VertexLightBuffer& lightBuffer, unsigned char* slots,
    const PairShader& shader) {
    const uint64_t first = entry[0];
    uint64_t four;
    memcpy(&four, entry, sizeof four);
    // The four lanes n, n+1, n+2, n+3. From n = 65533 on the lanes would wrap around to index 0,
    // which is no longer in a row.
    if (__builtin_expect(four != first * 0x0001000100010001u + 0x0003000200010000u, 0) ||
        __builtin_expect(first > 65532, 0))
        return false;
    int32_t* const flags = lightBuffer.doneFlags + first;
    uint64_t firstTwo, lastTwo;
    memcpy(&firstTwo, flags, sizeof firstTwo);
    memcpy(&lastTwo, flags + 2, sizeof lastTwo);
    if (__builtin_expect((firstTwo | lastTwo) != 0, 0)) return false;
    const uint64_t bothSet = 0x0000000100000001u;
    memcpy(flags, &bothSet, sizeof bothSet);
    memcpy(flags + 2, &bothSet, sizeof bothSet);
    shader.shadeFourInRowInto(lightBuffer.lightValues + first, slots + first * kOutputRecordBytes);
    return true;
}

// The policy of the pairs traversal: what it takes together is a pair or a row of four, and after
// a fresh row of four it goes on as before. The rows of eight have one of their own
// (colour_in_rows_of_eight.h), which goes on with rows of eight: kRowsOfEight, and colourRows
// from the entry after the row of four, which returns the first entry it did not colour.
struct RowsOfFourOnly {
    static constexpr bool kRowsOfEight = false;
    template <typename Shader>
    static constexpr bool kShaderFits =
        kShadesOne<Shader>&& kShadesPairs<Shader>&& kShadesFourInRow<Shader>;
};

// The loop the pairs traversal and the rows of eight share. At the first group that is not fresh,
// the entries go four per pass, one vertex at a time, for a stretch of entries, and then the fresh
// mode is tried again. A try that colours fewer than kFreshEnough entries makes the next stretch
// four times longer (up to a limit), so that a list of repeated or done vertices pays for a try,
// and the branch it mispredicts, only now and then; a try that colours more starts again from the
// shortest stretch. Plain form only: a skip flag would be one more test in every group.
// Each policy makes a traversal of its own (colourInPairs, colourInRowsOfEight), with the
// registers to itself.
template <typename Shader, typename AfterRow>
__attribute__((noinline)) void colourFreshGroups(const MaterialCoefficients& coefficients,
                                                 const VertexLightBuffer& hostBuffer,
                                                 const VertexIndexList& indexList,
                                                 OutputVertex* outputVertices) {
    static_assert(AfterRow::template kShaderFits<Shader>,
                  "the shader shades one vertex, a pair and a row of four, and for the rows of "
                  "eight a row of eight");
    constexpr uint32_t kShortestStretch = 32, kLongestStretch = 2048;
    constexpr ptrdiff_t kFreshEnough = 8;
    const Shader shader(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    // Rows, pairs and stretches of four-entry passes keep the distance from the start even.
    const uint16_t* const pairsEnd = entry + (indexList.count & ~1u);
    uint32_t stretch = kShortestStretch / 2;
    for (;;) {
        const uint16_t* const tried = entry;
        for (;;) {
            if (pairsEnd - entry >= 4 && colourFreshRowOfFour(entry, lightBuffer, slots, shader)) {
                entry += 4;
                if constexpr (AfterRow::kRowsOfEight)
                    if (pairsEnd - entry >= 8)
                        entry = AfterRow::colourRows(entry, pairsEnd, lightBuffer, slots, shader);
            } else if (entry != pairsEnd && colourPairIfFresh(entry, lightBuffer, slots, shader))
                entry += 2;
            else
                break;
        }
        if (entry == pairsEnd) break;
        stretch = entry - tried >= kFreshEnough
                      ? kShortestStretch
                      : (stretch < kLongestStretch ? stretch * 4 : stretch);
        const uint32_t passesLeft = static_cast<uint32_t>(end - entry) / 4;
        if (passesLeft == 0) break;
        const uint32_t thisStretch = stretch / 4 < passesLeft ? stretch : passesLeft * 4;
        for (const uint16_t* const stretchEnd = entry + thisStretch; entry != stretchEnd;
             entry += 4)
            colourFourScaledEntries<Shader, false>(entry, lightBuffer, slots, shader);
    }
    for (; entry != end; ++entry)
        colourScaledEntry<Shader, false>(*entry, lightBuffer, slots, shader);
    Shader::finish();
}

template <typename PairShader>
constexpr ColourVerticesFunction colourInPairs = colourFreshGroups<PairShader, RowsOfFourOnly>;

}  // namespace matlight

#endif
