// The shipped shader's arithmetic with none of the traversal's memory traffic: for every listed
// index it loads the light and stores the eight bytes to a few fixed slots, reading and writing no
// flag, four entries per pass so that the loop costs next to nothing. On a list where every entry
// is coloured, no kernel built on this shader can be faster than the slower of the best of these
// and the traffic floor: that is the bound the shipped routine is measured against.
#ifndef MATLIGHT_BENCH_SHADING_ALONE_H
#define MATLIGHT_BENCH_SHADING_ALONE_H

#include <matlight/matlight.h>

#include <vector>

namespace matlight::bench {

struct ShadingAlone {
    const char* name;  // "shading:<how>"
    MatlightApplyFunction run;
};

// Every way the shipped shader offers to shade: one vertex at a time, and where it has them, two
// per register and four in a row of the arrays (the lists these rows run on are in order).
std::vector<ShadingAlone> shadingAloneVariants();

}  // namespace matlight::bench

#endif
