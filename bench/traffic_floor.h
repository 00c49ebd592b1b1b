// The memory traffic of a traversal with none of its arithmetic: it reads the same flags and
// light values and writes the same eight bytes and flag per coloured vertex, walking the list four
// entries per pass, one entry at a time (colourFourAtATime), as the kernels do wherever the list
// is not fresh. No traversal that takes entries one at a time can be faster. On fresh lists whose
// indices run in order, the x86_64 kernel tests and moves four vertices' flags and lights at once
// and can go below it.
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

// The traffic of a fresh list in order, four vertices per pass: where four entries name a row of
// four vertices none of which is done, their four flags are tested as one 16-byte word and set
// with one 16-byte store, and their four lights are copied to their four colour slots; no
// arithmetic. Elsewhere it walks as trafficFloor. On fresh lists in order no kernel can move less
// than this: it is their bound.
void MATLIGHT_CALL trafficFloorInRows(const VertexLightBuffer*, const LightFilter*,
                                      const AmbientLevel*, const MaterialColour*,
                                      const VertexIndexList*, OutputVertex*, int32_t);

}  // namespace matlight::bench

#endif
