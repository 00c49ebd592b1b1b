#include "traffic_floor.h"

#include <cstring>

#include "traversals/colour_four_at_a_time.h"
#if defined(__i386__) && defined(__MMX__)
#  include <mmintrin.h>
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

}  // namespace matlight::bench
