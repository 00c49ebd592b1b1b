// The checksum of the reference's bytes in each seeded round of the differential test.
#ifndef MATLIGHT_TESTS_DIFFERENTIAL_GOLDEN_H
#define MATLIGHT_TESTS_DIFFERENTIAL_GOLDEN_H

#include <stdint.h>

namespace matlight::testing {

extern const uint32_t kRoundChecksums[400];

}  // namespace matlight::testing

#endif
