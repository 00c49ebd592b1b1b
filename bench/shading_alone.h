// The shipped shader's arithmetic with none of the traversal's memory traffic: for every listed
// index it loads the light and stores the eight bytes to one small scratch area, reading and
// writing no flag. On a list where every entry is coloured, no kernel built on this shader can
// be faster than the slower of this and the traffic floor.
#ifndef MATLIGHT_BENCH_SHADING_ALONE_H
#define MATLIGHT_BENCH_SHADING_ALONE_H

#include <matlight/matlight.h>

namespace matlight::bench {

void MATLIGHT_CALL shadingAlone(const VertexLightBuffer*, const LightFilter*, const AmbientLevel*,
                                const MaterialColour*, const VertexIndexList*, OutputVertex*,
                                int32_t);

}  // namespace matlight::bench

#endif
