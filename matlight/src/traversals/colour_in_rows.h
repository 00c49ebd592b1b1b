// Fresh rows taken four vertices at a time, with one test of their four flags, where the list
// starts with one (a row: entries n, n+1, n+2, ... of vertices none of which is done); four
// entries per pass, one vertex at a time, elsewhere. For a shader of one vertex per register, which
// gains from a row what the pairs traversal gains from its wider shader: the tests and the address
// arithmetic of one entry at a time.
#ifndef MATLIGHT_TRAVERSALS_COLOUR_IN_ROWS_H
#define MATLIGHT_TRAVERSALS_COLOUR_IN_ROWS_H

#include <string.h>

#include "colour_kernel.h"
#include "shader_traits.h"
#include "traversals/scaled_entries.h"

namespace matlight {

// Entries a fresh row takes per pass: two fours.
constexpr uint32_t kRowPass = 8;

// Whether a row could start at `entry`: its second entry is the first plus one.
inline bool mayStartRow(const uint16_t* entry) {
    return entry[1] == static_cast<uint16_t>(entry[0] + 1);
}

// Four list entries that go on a fresh row: the two 32-bit words of the four entries are the pairs
// (n, n+1) and (n+2, n+3) whose first is `expected`, and none of the four vertices, whose flags
// lie side by side, is done. Then they are four different vertices, all to be coloured, and taking
// them together is the same as taking them one after the other. (Every target is little-endian:
// the first entry of a word is its low half.)
inline __attribute__((always_inline)) bool continuesFreshRow(const uint16_t* entry,
                                                             uint32_t expected,
                                                             const int32_t* flags) {
    uint32_t firstTwo, lastTwo;
    memcpy(&firstTwo, entry, sizeof firstTwo);
    memcpy(&lastTwo, entry + 2, sizeof lastTwo);
    return firstTwo == expected && lastTwo == expected + 0x00020002u &&
           (flags[0] | flags[1] | flags[2] | flags[3]) == 0;
}

template <typename Shader>
inline __attribute__((always_inline)) void colourFourInRow(int32_t* flags, const LaneVector* lights,
                                                           unsigned char* firstSlot,
                                                           const Shader& shader) {
    flags[0] = 1;
    flags[1] = 1;
    flags[2] = 1;
    flags[3] = 1;
    shader.shadeInto(lights[0], firstSlot);
    shader.shadeInto(lights[1], firstSlot + kOutputRecordBytes);
    shader.shadeInto(lights[2], firstSlot + 2 * kOutputRecordBytes);
    shader.shadeInto(lights[3], firstSlot + 3 * kOutputRecordBytes);
}

// Colours the list from `entry` on for as long as it is a fresh row, eight entries per pass, and
// returns the first entry it did not colour. It keeps the word it expects next and pointers into
// the arrays, not indices. It stops short of the last entries of the list that do not fill a
// pass, and of a four that would wrap round from index 65535 to 0: 65533, 65534, 65535, 0 as two
// words is just what a row from 65533 expects.
template <typename Shader>
__attribute__((noinline)) const uint16_t* colourWhileInFreshRow(
    const uint16_t* entry, const uint16_t* end, const MaterialCoefficients& coefficients,
    const VertexLightBuffer& lightBuffer, unsigned char* slots) {
    constexpr uint32_t kPass = kRowPass;
    const uint32_t first = entry[0];
    const uint32_t fitting = (65536 - first) & ~3u;
    const uint32_t listed = static_cast<uint32_t>(end - entry);
    const uint16_t* const stop = entry + ((listed < fitting ? listed : fitting) & ~(kPass - 1));
    const Shader shader(coefficients);
    uint32_t expected = first * 0x00010001u + 0x00010000u;
    int32_t* flags = lightBuffer.doneFlags + first;
    const LaneVector* lights = lightBuffer.lightValues + first;
    unsigned char* slot = slots + uintptr_t{first} * kOutputRecordBytes;
    for (; entry != stop; entry += kPass, expected += kPass * 0x00010001u, flags += kPass,
                          lights += kPass, slot += kPass * kOutputRecordBytes) {
#pragma GCC unroll 4
        for (uint32_t four = 0; four < kPass; four += 4) {
            if (!continuesFreshRow(entry + four, expected + four * 0x00010001u, flags + four))
                return entry + four;
            colourFourInRow(flags + four, lights + four, slot + four * kOutputRecordBytes, shader);
        }
    }
    return entry;
}

// A stretch of the traversal four entries per pass, out of line so that it keeps the registers
// to itself, and leaving the shader's state to the traversal.
template <typename Shader>
__attribute__((noinline)) void colourStretchFourAtATime(const MaterialCoefficients& coefficients,
                                                        const VertexLightBuffer& lightBuffer,
                                                        const VertexIndexList& part,
                                                        OutputVertex* outputVertices) {
    colourFourAtATimeWith<Shader, false>(Shader(coefficients), lightBuffer, part, outputVertices);
}

// Fresh rows taken together while they last; the rest of the list four entries per pass, for a
// stretch of entries after which a row is tried again. Where a row does not even start (the
// second entry is not the first plus one) no try is made. A try, or a place for one, that colours
// less than a pass makes the next stretch eight times longer (up to a limit), so that a list that
// is not in rows (a mesh, a shuffled list, done vertices) pays for a try and for a stretch of its
// own only now and then; a try that colours more starts again from the shortest stretch.
template <typename Shader>
__attribute__((noinline)) void colourLongListInRows(const MaterialCoefficients& coefficients,
                                                    const VertexLightBuffer& lightBuffer,
                                                    const VertexIndexList& indexList,
                                                    OutputVertex* outputVertices) {
    constexpr ptrdiff_t kPass = kRowPass;
    constexpr uint32_t kShortestStretch = 32, kLongestStretch = 4096;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    // A list that does not start with a row goes on for 512 entries before it tries again.
    uint32_t stretch = kLongestStretch / 64;
    while (end - entry >= kPass) {
        const uint16_t* const tried = entry;
        if (mayStartRow(entry)) {
            entry = colourWhileInFreshRow<Shader>(entry, end, coefficients, lightBuffer, slots);
            if (end - entry < kPass) break;
        }
        stretch = entry - tried >= kPass ? kShortestStretch
                                         : (stretch < kLongestStretch ? stretch * 8 : stretch);
        const uint32_t left = static_cast<uint32_t>(end - entry);
        const VertexIndexList part = {entry, stretch < left ? stretch : left};
        colourStretchFourAtATime<Shader>(coefficients, lightBuffer, part, outputVertices);
        entry += part.count;
    }
    if (entry != end) {
        const VertexIndexList rest = {entry, static_cast<uint32_t>(end - entry)};
        colourStretchFourAtATime<Shader>(coefficients, lightBuffer, rest, outputVertices);
    }
    // The parts leave the shader's state in use: one finish for the whole list.
    Shader::finish();
}

// Rows where the list starts with one. A short list gains less from them than the calls cost,
// and a list that does not start with a row (a mesh, a shuffled list) seldom has one later: both
// are coloured four entries per pass right here, as colourFourAtATime does (a jump to it would
// cost as much again as the test, for the arguments the compiler moves on the way). Plain form
// only.
template <typename Shader>
__attribute__((noinline)) void colourInRows(const MaterialCoefficients& coefficients,
                                            const VertexLightBuffer& lightBuffer,
                                            const VertexIndexList& indexList,
                                            OutputVertex* outputVertices) {
    static_assert(kShadesOne<Shader>, "the shader shades one vertex at a time");
    constexpr uint32_t kShortList = 64;
    const uint16_t* const entry = indexList.indices;
    if (indexList.count >= kShortList && mayStartRow(entry)) {
        colourLongListInRows<Shader>(coefficients, lightBuffer, indexList, outputVertices);
        return;
    }
    const Shader shader(coefficients);
    colourFourAtATimeWith<Shader, false>(shader, lightBuffer, indexList, outputVertices);
    Shader::finish();
}

}  // namespace matlight

#endif
