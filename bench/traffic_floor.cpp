#include "traffic_floor.h"

#include <cstring>

#include "traversals/colour_four_at_a_time.h"
#if defined(__i386__) && defined(__MMX__)
#  include <mmintrin.h>
#endif
#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace matlight::bench {
namespace {

// Eight bytes in one load and one store, as the kernels move them: on i386 that takes an MMX
// register, since a general register holds only four.
#if defined(__i386__) && defined(__MMX__)
// Written out, since the compiler turns a plain __m64 copy back into two general-register moves.
inline void copyEightBytes(void* to, const void* from) {
    struct Eight {
        unsigned char bytes[8];
    };
    __asm__("movq %1, %%mm0\n\tmovq %%mm0, %0"
            : "=m"(*static_cast<Eight*>(to))
            : "m"(*static_cast<const Eight*>(from))
            : "mm0");
}
inline void finishCopies() { _mm_empty(); }
#else
inline void copyEightBytes(void* to, const void* from) { std::memcpy(to, from, 8); }
inline void finishCopies() {}
#endif

// A shader that computes nothing: the light's eight bytes go to the colour slot as they are.
// Through the four-at-a-time traversal, so that the floor walks the list as the kernels do one
// entry at a time.
struct CopyingShader {
    explicit CopyingShader(const MaterialCoefficients&) {}
    void shadeInto(const LaneVector& light, unsigned char* slot) const {
        copyEightBytes(slot, &light);
    }
    static void finish() { finishCopies(); }
};

const MaterialCoefficients unused{};

// Four flags side by side: tested and set as one 16-byte word where there are 16-byte registers.
#if defined(__SSE2__)
inline bool anyOfFourSet(const int32_t* flags) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_setzero_si128())) != 0xFFFF;
}
inline void setFour(int32_t* flags) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(flags), _mm_set1_epi32(1));
}
#else
inline bool anyOfFourSet(const int32_t* flags) {
    uint64_t firstTwo, lastTwo;
    std::memcpy(&firstTwo, flags, sizeof firstTwo);
    std::memcpy(&lastTwo, flags + 2, sizeof lastTwo);
    return (firstTwo | lastTwo) != 0;
}
inline void setFour(int32_t* flags) {
    const int32_t set[4] = {1, 1, 1, 1};
    std::memcpy(flags, set, sizeof set);
}
#endif

// Four entries that name a fresh row n..n+3: flags, lights and colours moved four at a time.
// Returns false, and moves nothing, otherwise.
inline bool copyFreshRowOfFour(const uint16_t* entry, const VertexLightBuffer& lightBuffer,
                               unsigned char* slots) {
    const uint64_t first = entry[0];
    uint64_t four;
    std::memcpy(&four, entry, sizeof four);
    if (four != first * 0x0001000100010001u + 0x0003000200010000u || first > 65532) return false;
    int32_t* const flags = lightBuffer.doneFlags + first;
    if (anyOfFourSet(flags)) return false;
    setFour(flags);
    const LaneVector* const lights = lightBuffer.lightValues + first;
    unsigned char* const slot = slots + first * kOutputRecordBytes;
    for (int i = 0; i < 4; ++i) copyEightBytes(slot + i * kOutputRecordBytes, lights + i);
    return true;
}

}  // namespace

void MATLIGHT_CALL trafficFloor(const VertexLightBuffer* b, const LightFilter*, const AmbientLevel*,
                                const MaterialColour*, const VertexIndexList* l, OutputVertex* o,
                                int32_t) {
    colourFourAtATime<CopyingShader, false>(unused, *b, *l, o);
}

void MATLIGHT_CALL trafficFloorPerVertex(const VertexLightBuffer* b, const LightFilter*,
                                         const AmbientLevel*, const MaterialColour*,
                                         const VertexIndexList* l, OutputVertex* o, int32_t) {
    colourFourAtATime<CopyingShader, true>(unused, *b, *l, o);
}

void MATLIGHT_CALL trafficFloorInRows(const VertexLightBuffer* b, const LightFilter*,
                                      const AmbientLevel*, const MaterialColour*,
                                      const VertexIndexList* l, OutputVertex* o, int32_t) {
    const CopyingShader shader(unused);
    const VertexLightBuffer lightBuffer = *b;
    unsigned char* const slots = colourSlot(o, 0);
    const uint16_t* entry = l->indices;
    const uint16_t* const end = entry + l->count;
    const uint16_t* const blocksEnd = entry + (l->count & ~3u);
    for (; entry != blocksEnd; entry += 4)
        if (!copyFreshRowOfFour(entry, lightBuffer, slots))
            colourFourScaledEntries<CopyingShader, false>(entry, lightBuffer, slots, shader);
    for (; entry != end; ++entry)
        colourScaledEntry<CopyingShader, false>(*entry, lightBuffer, slots, shader);
    CopyingShader::finish();
}

}  // namespace matlight::bench
