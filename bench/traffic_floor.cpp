#include "traffic_floor.h"

#include <cstring>
#if defined(__i386__) && defined(__MMX__)
#include <mmintrin.h>
#endif

namespace matlight::bench {
namespace {

// Eight bytes in one load and one store, as the kernels move them: on i386 that takes an MMX
// register, since a general register holds only four.
#if defined(__i386__) && defined(__MMX__)
// Written out, since the compiler turns a plain __m64 copy back into two general-register moves.
inline void copyEightBytes(void* to, const void* from) {
    struct Eight { unsigned char bytes[8]; };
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

template <bool honourSkipFlags>
void moveTheBytes(const VertexLightBuffer* lightBuffer, const VertexIndexList* indexList, OutputVertex* out) {
    const LaneVector* const lights = lightBuffer->lightValues;
    int32_t* const done = lightBuffer->doneFlags;
    const uint16_t* const indices = indexList->indices;
    const uint32_t count = indexList->count;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = indices[k];
        if (honourSkipFlags && lightBuffer->skipFlags[index] != 0) continue;
        if (done[index] != 0) continue;
        done[index] = 1;
        copyEightBytes(reinterpret_cast<unsigned char*>(out + index) + 16, &lights[index]);
    }
    finishCopies();
}

}  // namespace

void MATLIGHT_CALL trafficFloor(const VertexLightBuffer* b, const LightFilter*, const AmbientLevel*,
                                const MaterialColour*, const VertexIndexList* l, OutputVertex* o, int32_t) {
    moveTheBytes<false>(b, l, o);
}

void MATLIGHT_CALL trafficFloorPerVertex(const VertexLightBuffer* b, const LightFilter*, const AmbientLevel*,
                                         const MaterialColour*, const VertexIndexList* l, OutputVertex* o, int32_t) {
    moveTheBytes<true>(b, l, o);
}

}  // namespace matlight::bench
