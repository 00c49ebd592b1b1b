// Writing the output file all or nothing.
#ifndef MATLIGHT_DEMO_OUTPUT_FILE_H
#define MATLIGHT_DEMO_OUTPUT_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// Writes `bytes` to a new temporary file in the folder of the file that `path` names and moves it
// over that file, so that it either gets the whole of `bytes` or is left as it was, and nothing
// else is left behind. A link is followed: a link to a file has its target replaced, a link to a
// directory is refused as a directory is, and so is anything that is not a regular file. The
// replaced file keeps its permissions. On failure returns false and sets `error` to the reason.
bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace demo

#endif
