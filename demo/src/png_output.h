// PNG encoding and an all-or-nothing file write.
#ifndef MATLIGHT_DEMO_PNG_OUTPUT_H
#define MATLIGHT_DEMO_PNG_OUTPUT_H

#include "raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// An RGB PNG with no time or text chunks, so equal pixels give equal bytes.
std::vector<uint8_t> encodePng(const Image& image);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that `path`
// either gets the whole file or is left as it was. On failure returns false and sets `error`.
bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace demo

#endif
