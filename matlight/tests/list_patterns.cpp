#include "list_patterns.h"

namespace matlight::testing {
namespace {

std::vector<uint16_t> inRow(uint32_t first, uint32_t count) {
    std::vector<uint16_t> list;
    for (uint32_t i = 0; i < count; ++i) list.push_back(static_cast<uint16_t>(first + i));
    return list;
}

std::vector<uint16_t> joined(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> list;
    for (const auto& part : parts) list.insert(list.end(), part.begin(), part.end());
    return list;
}

// Positions covering both entries of a pair, all four of a group in a row, both ends of a pass
// of four and of eight, also of a pass of eight that follows a first four (11, 12, 27, 28),
// entries after the first return to the fast path, and the last ones. The row is long enough for
// a traversal that leaves short lists to the plain loop to take it in runs.
const uint32_t kPositions[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 14, 15,
                               16, 17, 27, 28, 31, 32, 33, 46, 47, 63, 64, 65, 94, 95};
constexpr uint32_t kRowLength = 96;

}  // namespace

std::vector<ListPattern> listPatterns() {
    std::vector<ListPattern> patterns = {
        {"OneIndexTwiceAsAPair", 16, {7, 7}, {}, {}},
        {"OneIndexTwiceThenARow", 16, {7, 7, 8, 9, 10, 11}, {}, {}},
        {"APairRepeatsTheOneBefore", 16, {0, 1, 0, 1, 2, 3}, {}, {}},
        {"APairSwapsTheOneBefore", 16, {0, 1, 1, 0, 2, 3}, {}, {}},
        {"ARowTwice", 16, joined({inRow(0, 8), inRow(0, 8)}), {}, {}},
        {"ARowRepeatsItsFirstAtTheSecond", 16, {4, 4, 6, 7, 8, 9, 10, 11}, {}, {}},
        {"ARowRepeatsItsFirstAtTheThird", 16, {4, 5, 4, 7, 8, 9, 10, 11}, {}, {}},
        {"ARowRepeatsItsFirstAtTheFourth", 16, {4, 5, 6, 4, 8, 9, 10, 11}, {}, {}},
        {"ARowRepeatsItsSecondAtTheFourth", 16, {4, 5, 6, 5, 8, 9, 10, 11}, {}, {}},
        {"AlmostARowOneStepShort", 16, {4, 5, 6, 6, 8, 9, 10, 11}, {}, {}},
        {"DescendingRow", 16, {11, 10, 9, 8, 7, 6, 5, 4}, {}, {}},
        // Four in a row of the list that are not in a row of the arrays: past the last index the
        // next one is 0.
        {"WrapsFromTheLastIndexToTheFirst", 65536, {65533, 65534, 65535, 0, 1, 2, 3, 4}, {}, {}},
        {"EndsAtTheLastIndex", 65536, {65532, 65533, 65534, 65535, 0, 1, 2, 3}, {{65535, 2}}, {}},
        // Runs long enough to be taken together that reach the last index and go on from 0: the
        // last four of a run ends there, or the wrap falls within a pass or within a four.
        {"ARunEndsAtTheLastIndex", 65536, joined({inRow(65472, 64), inRow(0, 16)}), {}, {}},
        {"ARunWrapsWithinAPass", 65536, joined({inRow(65500, 36), inRow(0, 44)}), {}, {}},
        {"ARunWrapsWithinAFour", 65536, joined({inRow(65534, 2), inRow(0, 78)}), {}, {}},
        // 65533, 65534, 65535, 0 as two words is exactly what a run from 65533 expects when the
        // words wrap round with the indices.
        {"ARunWrapsAtTheLastOfAFour", 65536, joined({inRow(65533, 3), inRow(0, 77)}), {}, {}},
        {"ARunWrapsAtTheLastOfAFourLater", 65536, joined({inRow(65469, 67), inRow(0, 13)}), {}, {}},
        // A first four and then a pass of eight that ends at the last index, or that would go
        // past it.
        {"EightAfterAFourEndAtTheLastIndex",
         65536,
         joined({inRow(65524, 12), inRow(0, 12)}),
         {},
         {}},
        {"EightAfterAFourWouldWrap", 65536, joined({inRow(65526, 10), inRow(0, 14)}), {}, {}},
        {"ARunOfLastIndicesAfterAFresh",
         65536,
         joined({inRow(100, 64), inRow(65528, 8), inRow(0, 8)}),
         {{65531, 2}},
         {}},
        {"ARunWithAGapThenAnother", 4096, joined({inRow(0, 40), inRow(1000, 56)}), {}, {}},
        {"EverySecondIndex",
         256,
         [] {
             std::vector<uint16_t> list;
             for (uint16_t i = 0; i < 192; i += 2) list.push_back(i);
             return list;
         }(),
         {},
         {}},
        {"Empty", 4, {}, {}, {}},
        {"One", 4, {3}, {}, {}},
        {"Three", 4, {0, 1, 2}, {}, {}},
        {"Five", 8, inRow(0, 5), {}, {}},
        {"Seven", 8, inRow(0, 7), {}, {}},
        {"Nine", 16, inRow(0, 9), {}, {}},
        {"ShuffledFresh",
         64,
         {17, 3,  40, 22, 9,  61, 0,  35, 12, 50, 27, 6,  44, 31, 58, 19, 2,  47, 25, 11, 63, 38,
          14, 55, 8,  29, 42, 1,  53, 20, 36, 5,  60, 16, 33, 48, 10, 57, 24, 4,  45, 30, 13, 62,
          39, 21, 7,  52, 28, 15, 43, 59, 34, 18, 49, 26, 56, 41, 23, 32, 54, 46, 37, 51},
         {},
         {}},
        // Fresh, then done, then fresh again: the traversal leaves the fast path and has to come
        // back to it, and the vertices coloured before must stay as they are.
        {"FreshThenRepeatedThenFresh",
         512,
         joined({inRow(0, 100), inRow(0, 60), inRow(100, 300), inRow(90, 20), inRow(400, 112)}),
         {{450, 2}, {451, -1}},
         {}},
        {"FreshThenDoneForLongThenFresh",
         4096,
         joined({inRow(0, 64), inRow(0, 64), inRow(0, 64), inRow(0, 64), inRow(0, 64),
                 inRow(64, 3000), inRow(3000, 8), inRow(3064, 1000)}),
         {{2000, 2}},
         {}},
    };

    // A done flag at each position of a fresh row, with the values a host may have left.
    for (uint32_t p : kPositions) {
        patterns.push_back({"DoneAt" + std::to_string(p),
                            kRowLength,
                            inRow(0, kRowLength),
                            {{static_cast<uint16_t>(p), p % 2 == 0 ? 2 : -1}},
                            {}});
    }
    // Two done flags side by side, so that both entries of a pair or half of a row are taken.
    for (uint32_t p : {0u, 1u, 2u, 6u, 15u}) {
        patterns.push_back({"TwoDoneFrom" + std::to_string(p),
                            kRowLength,
                            inRow(0, kRowLength),
                            {{static_cast<uint16_t>(p), 2}, {static_cast<uint16_t>(p + 1), 3}},
                            {}});
    }
    // Each position repeats the entry just before it, or the first one of the list.
    for (uint32_t p : kPositions) {
        if (p == 0) continue;
        std::vector<uint16_t> previous = inRow(0, kRowLength);
        previous[p] = previous[p - 1];
        patterns.push_back(
            {"RepeatsThePreviousAt" + std::to_string(p), kRowLength, previous, {}, {}});
        std::vector<uint16_t> first = inRow(0, kRowLength);
        first[p] = 0;
        patterns.push_back({"RepeatsTheFirstAt" + std::to_string(p), kRowLength, first, {}, {}});
    }
    // A skip flag at each position (only the skipping routine honours it).
    for (uint32_t p : kPositions) {
        patterns.push_back({"SkippedAt" + std::to_string(p),
                            kRowLength,
                            inRow(0, kRowLength),
                            {},
                            {static_cast<uint16_t>(p)}});
    }
    // A small indexed mesh, each inner vertex listed six times.
    std::vector<uint16_t> mesh;
    constexpr uint16_t kSide = 6;
    for (uint16_t y = 0; y + 1 < kSide; ++y) {
        for (uint16_t x = 0; x + 1 < kSide; ++x) {
            const uint16_t a = y * kSide + x, c = a + kSide;
            mesh.insert(mesh.end(),
                        {a, c, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), c,
                         static_cast<uint16_t>(c + 1)});
        }
    }
    patterns.push_back({"Mesh", kSide * kSide, mesh, {{8, 2}}, {}});
    return patterns;
}

SequentialOutcome colourOneByOne(const ListPattern& pattern, bool honourSkipFlags) {
    SequentialOutcome outcome{std::vector<int32_t>(pattern.vertexCount, 0), {}};
    std::vector<bool> skip(pattern.vertexCount, false);
    for (const auto& [vertex, flag] : pattern.doneBefore) outcome.doneFlags[vertex] = flag;
    for (uint16_t vertex : pattern.skipped) skip[vertex] = true;
    for (uint16_t index : pattern.list) {
        if (honourSkipFlags && skip[index]) continue;
        if (outcome.doneFlags[index] != 0) continue;
        outcome.doneFlags[index] = 1;
        outcome.colouredInOrder.push_back(index);
    }
    return outcome;
}

}  // namespace matlight::testing
