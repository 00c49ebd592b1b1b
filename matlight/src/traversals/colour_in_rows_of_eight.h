// Four vertices per register while the list is fresh: once a row of four vertices in order has
// been coloured, the rows that follow go eight entries per pass, with one test of their eight
// index words and one of their eight done flags; everything else as the pairs traversal does it
// (a row of four, a pair, and stretches of four entries per pass, one vertex at a time), so that
// lists that are not in rows, such as meshes, pay nothing for the rows.
#ifndef MATLIGHT_TRAVERSALS_COLOUR_IN_ROWS_OF_EIGHT_H
#define MATLIGHT_TRAVERSALS_COLOUR_IN_ROWS_OF_EIGHT_H

#include <string.h>

#include "colour_kernel.h"
#include "shader_traits.h"
#include "traversals/colour_in_pairs.h"

namespace matlight {

// Eight flags side by side, as four 64-bit words.
inline __attribute__((always_inline)) bool anyOfEightSet(const int32_t* flags) {
    uint64_t first, second, third, fourth;
    memcpy(&first, flags, sizeof first);
    memcpy(&second, flags + 2, sizeof second);
    memcpy(&third, flags + 4, sizeof third);
    memcpy(&fourth, flags + 6, sizeof fourth);
    return (first | second | third | fourth) != 0;
}

inline __attribute__((always_inline)) void setEight(int32_t* flags) {
    static constexpr int32_t kSet[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    memcpy(flags, kSet, sizeof kSet);
}

// Colours the list from `entry` on, up to `end` (eight entries or more further on), for as long
// as it is a fresh row, eight entries per pass, and returns the first entry it did not colour. A
// pass takes eight entries whose indices are n, n+1, ..., n+7 (n being the first entry's, read as
// two 64-bit words) and whose eight vertices, with their flags side by side, are none of them done:
// eight different vertices, all to be coloured, so that taking them together is the same as taking
// them one after the other. It stops short of a pass that would wrap round from index 65535 to 0,
// and of the last entries that do not fill a pass. (Every target is little-endian: the first entry
// of a word is its lowest quarter.)
template <typename Shader>
inline __attribute__((always_inline)) const uint16_t* colourWhileInFreshRowsOfEight(
    const uint16_t* entry, const uint16_t* end, const VertexLightBuffer& lightBuffer,
    unsigned char* slots, const Shader& shader) {
    constexpr uint32_t kPass = 8;
    const uint64_t first = entry[0];
    const uint32_t fitting = static_cast<uint32_t>(65536 - first) & ~(kPass - 1);
    const uint32_t listed = static_cast<uint32_t>(end - entry);
    const uint16_t* const stop = entry + ((listed < fitting ? listed : fitting) & ~(kPass - 1));
    uint64_t expectedLow = first * 0x0001000100010001u + 0x0003000200010000u;
    uint64_t expectedHigh = expectedLow + 0x0004000400040004u;
    int32_t* flags = lightBuffer.doneFlags + first;
    const LaneVector* lights = lightBuffer.lightValues + first;
    unsigned char* slot = slots + first * kOutputRecordBytes;
    for (; entry != stop; entry += kPass, expectedLow += kPass * 0x0001000100010001u,
                          expectedHigh += kPass * 0x0001000100010001u, flags += kPass,
                          lights += kPass, slot += kPass * kOutputRecordBytes) {
        uint64_t low, high;
        memcpy(&low, entry, sizeof low);
        memcpy(&high, entry + 4, sizeof high);
        if (__builtin_expect(((low ^ expectedLow) | (high ^ expectedHigh)) != 0, 0)) break;
        if (__builtin_expect(anyOfEightSet(flags), 0)) break;
        setEight(flags);
        shader.shadeEightInRowInto(lights, slot);
    }
    return entry;
}

// After a row of four, rows of eight while there is room for one.
struct ThenRowsOfEight {
    static constexpr bool kRowsOfEight = true;
    template <typename Shader>
    static constexpr bool kShaderFits = kShadesOne<Shader>&& kShadesPairs<Shader>&&
        kShadesFourInRow<Shader>&& kShadesEightInRow<Shader>;
    template <typename Shader>
    static inline __attribute__((always_inline)) const uint16_t* colourRows(
        const uint16_t* entry, const uint16_t* pairsEnd, const VertexLightBuffer& lightBuffer,
        unsigned char* slots, const Shader& shader) {
        return colourWhileInFreshRowsOfEight(entry, pairsEnd, lightBuffer, slots, shader);
    }
};

// As colourInPairs, with the rows of eight after every row of four. Plain form only.
template <typename Shader>
constexpr ColourVerticesFunction colourInRowsOfEight = colourFreshGroups<Shader, ThenRowsOfEight>;

}  // namespace matlight

#endif
