// The traversals of an index list, shared by every instruction set. A Shader holds one
// call's coefficients in the form its instruction set wants (registers, for the vector kernels)
// and offers:
//   explicit Shader(const MaterialCoefficients&);
//   void shadeInto(const LaneVector& light, unsigned char* slot) const;  // the eight output bytes
//   void finish() const;                                                 // once, after the list
#ifndef MATLIGHT_COLOUR_TRAVERSAL_H
#define MATLIGHT_COLOUR_TRAVERSAL_H

#include <string.h>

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

// Four list entries, in list order: each sees the flags that the ones before it set.
template <typename Shader, bool honourSkipFlags>
inline __attribute__((always_inline)) void colourFourScaledEntries(
    const uint16_t* entry, const VertexLightBuffer& lightBuffer, unsigned char* slots,
    const Shader& shader) {
    colourScaledEntry<Shader, honourSkipFlags>(entry[0], lightBuffer, slots, shader);
    colourScaledEntry<Shader, honourSkipFlags>(entry[1], lightBuffer, slots, shader);
    colourScaledEntry<Shader, honourSkipFlags>(entry[2], lightBuffer, slots, shader);
    colourScaledEntry<Shader, honourSkipFlags>(entry[3], lightBuffer, slots, shader);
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
// four vertices; a done flag set by one entry is seen by the next, as in the plain loop. The
// shader's state is left to the caller.
template <typename Shader, bool honourSkipFlags>
inline __attribute__((always_inline)) void colourFourAtATimeWith(
    const Shader& shader, const VertexLightBuffer& hostBuffer, const VertexIndexList& indexList,
    OutputVertex* outputVertices) {
    const VertexLightBuffer lightBuffer = hostBuffer;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    const uint16_t* const blocksEnd = entry + (indexList.count & ~3u);
    for (; entry != blocksEnd; entry += 4)
        colourFourScaledEntries<Shader, honourSkipFlags>(entry, lightBuffer, slots, shader);
    for (; entry != end; ++entry)
        colourScaledEntry<Shader, honourSkipFlags>(*entry, lightBuffer, slots, shader);
}

template <typename Shader, bool honourSkipFlags>
void colourFourAtATime(const MaterialCoefficients& coefficients,
                       const VertexLightBuffer& hostBuffer, const VertexIndexList& indexList,
                       OutputVertex* outputVertices) {
    const Shader shader(coefficients);
    colourFourAtATimeWith<Shader, honourSkipFlags>(shader, hostBuffer, indexList, outputVertices);
    shader.finish();
}

// Two list entries whose vertices are both to be coloured and are two different vertices: then
// taking them together is the same as taking them one after the other. Both flags are read
// before either is set, so the test of the distinct indices is what stands for the second entry
// seeing the flag that the first one sets. Returns false, and does nothing, otherwise.
template <typename PairShader>
inline __attribute__((always_inline)) bool colourPairIfFresh(const uint16_t* entry,
                                                             const VertexLightBuffer& lightBuffer,
                                                             unsigned char* slots,
                                                             const PairShader& shader) {
    uintptr_t first = uintptr_t{entry[0]} * 4, second = uintptr_t{entry[1]} * 4;
    __asm__("" : "+r"(first), "+r"(second));
    int32_t* const firstFlag = byteOffset(lightBuffer.doneFlags, first);
    int32_t* const secondFlag = byteOffset(lightBuffer.doneFlags, second);
    // Laid out for the fresh list, the case pairs are for.
    if (__builtin_expect((*firstFlag | *secondFlag) != 0 || first == second, 0)) return false;
    *firstFlag = 1;
    *secondFlag = 1;
    shader.shadePairInto(*byteOffset(lightBuffer.lightValues, first * 2),
                         *byteOffset(lightBuffer.lightValues, second * 2), slots + first * 8,
                         slots + second * 8);
    return true;
}

// Four list entries that name four vertices in a row (n, n+1, n+2, n+3), none of them done:
// four different vertices, all to be coloured, whose flags and lights lie side by side.
template <typename PairShader>
inline __attribute__((always_inline)) bool colourFourInRowIfFresh(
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
    shader.shadeFourInRowInto(lightBuffer.lightValues + first, slots + first * 32);
    return true;
}

// Two vertices per register while the list is fresh (every vertex new, none repeated soon):
// four entries at a time where they name four vertices in a row, else pairs, as long as each
// group is fresh. At the first that is not, the entries go one at a time, four per pass as in
// colourFourAtATime, for a run of entries, and then the fresh mode is tried again. A try that
// colours fewer than kFreshEnough entries makes the next run four times longer (up to a limit),
// so that a list of repeated or done vertices pays for a try, and the branch it mispredicts, only
// now and then; a try that colours more starts again from the shortest run.
// The PairShader offers shadeInto, and
//   void shadePairInto(const LaneVector& first, const LaneVector& second,
//                      unsigned char* firstSlot, unsigned char* secondSlot) const;
//   void shadeFourInRowInto(const LaneVector* lights, unsigned char* firstSlot) const;
template <typename PairShader>
void colourInPairs(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                   const VertexIndexList& indexList, OutputVertex* outputVertices) {
    constexpr uint32_t kShortestRun = 32, kLongestRun = 2048;
    constexpr ptrdiff_t kFreshEnough = 8;
    const PairShader shader(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    // Pairs and runs of four-entry passes keep the distance from the start even.
    const uint16_t* const pairsEnd = entry + (indexList.count & ~1u);
    uint32_t run = kShortestRun / 2;
    for (;;) {
        const uint16_t* const tried = entry;
        for (;;) {
            if (pairsEnd - entry >= 4 && colourFourInRowIfFresh(entry, lightBuffer, slots, shader))
                entry += 4;
            else if (entry != pairsEnd && colourPairIfFresh(entry, lightBuffer, slots, shader))
                entry += 2;
            else
                break;
        }
        if (entry == pairsEnd) break;
        run = entry - tried >= kFreshEnough ? kShortestRun : (run < kLongestRun ? run * 4 : run);
        const uint32_t passesLeft = static_cast<uint32_t>(end - entry) / 4;
        if (passesLeft == 0) break;
        const uint32_t thisRun = run / 4 < passesLeft ? run : passesLeft * 4;
        for (const uint16_t* const runEnd = entry + thisRun; entry != runEnd; entry += 4)
            colourFourScaledEntries<PairShader, false>(entry, lightBuffer, slots, shader);
    }
    for (; entry != end; ++entry)
        colourScaledEntry<PairShader, false>(*entry, lightBuffer, slots, shader);
    shader.finish();
}

// Entries a fresh run takes per pass: two fours.
constexpr uint32_t kRunPass = 8;

// Whether a run could start at `entry`: its second entry is the first plus one.
inline bool mayStartRun(const uint16_t* entry) {
    return entry[1] == static_cast<uint16_t>(entry[0] + 1);
}

// Four list entries that go on a run of vertices in a row: the two 32-bit words of the four
// entries are the pairs (n, n+1) and (n+2, n+3) whose first is `expected`, and none of the four
// vertices, whose flags lie side by side, is done. Then they are four different vertices, all to
// be coloured, and taking them together is the same as taking them one after the other. (Every
// target is little-endian: the first entry of a word is its low half.)
inline __attribute__((always_inline)) bool continuesFreshRun(const uint16_t* entry,
                                                             uint32_t expected,
                                                             const int32_t* flags) {
    uint32_t firstTwo, lastTwo;
    memcpy(&firstTwo, entry, sizeof firstTwo);
    memcpy(&lastTwo, entry + 2, sizeof lastTwo);
    return firstTwo == expected && lastTwo == expected + 0x00020002u &&
           (flags[0] | flags[1] | flags[2] | flags[3]) == 0;
}

template <typename Shader>
inline __attribute__((always_inline)) void colourFourInRun(int32_t* flags, const LaneVector* lights,
                                                           unsigned char* firstSlot,
                                                           const Shader& shader) {
    flags[0] = 1;
    flags[1] = 1;
    flags[2] = 1;
    flags[3] = 1;
    shader.shadeInto(lights[0], firstSlot);
    shader.shadeInto(lights[1], firstSlot + 32);
    shader.shadeInto(lights[2], firstSlot + 64);
    shader.shadeInto(lights[3], firstSlot + 96);
}

// Colours the list from `entry` on for as long as it is a fresh run (entries n, n+1, n+2, ... of
// vertices none of which is done), eight entries per pass, and returns the first entry it did not
// colour. It keeps the word it expects next and pointers into the arrays, not indices, which
// leaves out the tests and the address arithmetic of one entry at a time. It stops short of the
// last entries of the list that do not fill a pass, and of a four that would wrap round from
// index 65535 to 0: 65533, 65534, 65535, 0 as two words is just what a run from 65533 expects.
template <typename Shader>
__attribute__((noinline)) const uint16_t* colourWhileInFreshRun(
    const uint16_t* entry, const uint16_t* end, const MaterialCoefficients& coefficients,
    const VertexLightBuffer& lightBuffer, unsigned char* slots) {
    constexpr uint32_t kPass = kRunPass;
    const uint32_t first = entry[0];
    const uint32_t fitting = (65536 - first) & ~3u;
    const uint32_t listed = static_cast<uint32_t>(end - entry);
    const uint16_t* const stop = entry + ((listed < fitting ? listed : fitting) & ~(kPass - 1));
    const Shader shader(coefficients);
    uint32_t expected = first * 0x00010001u + 0x00010000u;
    int32_t* flags = lightBuffer.doneFlags + first;
    const LaneVector* lights = lightBuffer.lightValues + first;
    unsigned char* slot = slots + uintptr_t{first} * 32;
    for (; entry != stop; entry += kPass, expected += kPass * 0x00010001u, flags += kPass,
                          lights += kPass, slot += kPass * 32) {
#pragma GCC unroll 4
        for (uint32_t four = 0; four < kPass; four += 4) {
            if (!continuesFreshRun(entry + four, expected + four * 0x00010001u, flags + four))
                return entry + four;
            colourFourInRun(flags + four, lights + four, slot + four * 32, shader);
        }
    }
    return entry;
}

// A stretch of a longer traversal four entries per pass, out of line so that it keeps the
// registers to itself, and leaving the shader's state to the traversal.
template <typename Shader>
__attribute__((noinline)) void colourStretchFourAtATime(const MaterialCoefficients& coefficients,
                                                        const VertexLightBuffer& lightBuffer,
                                                        const VertexIndexList& part,
                                                        OutputVertex* outputVertices) {
    colourFourAtATimeWith<Shader, false>(Shader(coefficients), lightBuffer, part, outputVertices);
}

// Fresh runs taken together while they last; the rest of the list four entries per pass
// (colourFourAtATime), for a stretch of entries after which a run is tried again. Where a run
// does not even start (the second entry is not the first plus one) no try is made. A try, or a
// place for one, that colours less than a pass makes the next stretch eight times longer (up to a
// limit), so that a list that is not in runs (a mesh, a shuffled list, done vertices) pays for a
// try and for a stretch of its own only now and then; a try that colours more starts again from
// the shortest stretch.
template <typename Shader>
__attribute__((noinline)) void colourLongListInRuns(const MaterialCoefficients& coefficients,
                                                    const VertexLightBuffer& lightBuffer,
                                                    const VertexIndexList& indexList,
                                                    OutputVertex* outputVertices) {
    constexpr ptrdiff_t kPass = kRunPass;
    constexpr uint32_t kShortestStretch = 32, kLongestStretch = 4096;
    unsigned char* const slots = colourSlot(outputVertices, 0);
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    // A list that does not start with a run goes on for 512 entries before it tries again.
    uint32_t stretch = kLongestStretch / 64;
    while (end - entry >= kPass) {
        const uint16_t* const tried = entry;
        if (mayStartRun(entry)) {
            entry = colourWhileInFreshRun<Shader>(entry, end, coefficients, lightBuffer, slots);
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
    Shader(coefficients).finish();
}

// Runs where the list starts with one. A short list gains less from them than the calls cost,
// and a list that does not start with a run (a mesh, a shuffled list) seldom has one later: both
// are coloured four entries per pass right here, as colourFourAtATime does (a jump to it would
// cost as much again as the test, for the arguments the compiler moves on the way).
template <typename Shader>
void colourInRuns(const MaterialCoefficients& coefficients, const VertexLightBuffer& lightBuffer,
                  const VertexIndexList& indexList, OutputVertex* outputVertices) {
    constexpr uint32_t kShortList = 64;
    const uint16_t* const entry = indexList.indices;
    if (indexList.count >= kShortList && mayStartRun(entry)) {
        colourLongListInRuns<Shader>(coefficients, lightBuffer, indexList, outputVertices);
        return;
    }
    const Shader shader(coefficients);
    colourFourAtATimeWith<Shader, false>(shader, lightBuffer, indexList, outputVertices);
    shader.finish();
}

}  // namespace matlight

#endif
