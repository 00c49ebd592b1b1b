// The memory traffic of a traversal with none of its arithmetic: it reads the same flags and
// light values and writes the same eight bytes and flag per coloured vertex, walking the list
// with the shipped traversal. No traversal that colours can be faster, so it is the floor the
// shipped routine is measured against.
#ifndef MATLIGHT_BENCH_TRAFFIC_FLOOR_H
#define MATLIGHT_BENCH_TRAFFIC_FLOOR_H

#include <matlight/matlight.h>

namespace matlight::bench {

void MATLIGHT_CALL trafficFloor(const VertexLightBuffer*, const LightFilter*, const AmbientLevel*,
                                const MaterialColour*, const VertexIndexList*, OutputVertex*,
                                int32_t);
void MATLIGHT_CALL trafficFloorPerVertex(const VertexLightBuffer*, const LightFilter*,
                                         const AmbientLevel*, const MaterialColour*,
                                         const VertexIndexList*, OutputVertex*, int32_t);

}  // namespace matlight::bench

#endif
