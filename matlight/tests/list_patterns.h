// Index lists shaped to catch a traversal that takes several entries at once and skips a test
// that one entry at a time would make: done and skip flags and repeated indices at every
// position of a pair, of four entries in a row and of the passes around them, lists that wrap
// around the last index, and lists that leave the fast path and come back to it.
#ifndef MATLIGHT_TESTS_LIST_PATTERNS_H
#define MATLIGHT_TESTS_LIST_PATTERNS_H

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

namespace matlight::testing {

struct ListPattern {
    std::string name;
    size_t vertexCount;
    std::vector<uint16_t> list;
    std::vector<std::pair<uint16_t, int32_t>> doneBefore;  // vertex, its non-zero done flag
    std::vector<uint16_t> skipped;                         // vertices whose skip flag is set
};

std::vector<ListPattern> listPatterns();

// What one entry at a time does with a pattern: the done flags afterwards and the vertices
// coloured, in the order of the entries that coloured them.
struct SequentialOutcome {
    std::vector<int32_t> doneFlags;
    std::vector<uint16_t> colouredInOrder;
};

SequentialOutcome colourOneByOne(const ListPattern& pattern, bool honourSkipFlags);

}  // namespace matlight::testing

#endif
