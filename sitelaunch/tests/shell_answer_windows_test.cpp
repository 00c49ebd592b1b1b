// How the Windows launcher reads ShellExecute's answer, for every value that the handle can carry.
#include "shell_answer_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

namespace {

struct AnswerCase {
    std::uint64_t handleBits;
    bool accepted;
};

TEST(ShellExecuteAnswer, AcceptedWhenTheHandlesLow32BitsReadAsSignedAreAbove32) {
    const AnswerCase cases[] = {
        {33, true},
        {32, false},
        {42, true},
        {31, false},
        {2, false},
        {0, false},
        {0x7FFFFFFFu, true},
        // The top bit of the low half makes the value negative: a refusal.
        {0xFFFFFFFFu, false},
        {0x80000000u, false},
        {0x80000021u, false},
        // 64-bit handles: the upper half is dropped, never folded into the answer.
        {0x0000000100000002ull, false},
        {0xFFFFFFFF00000021ull, true},
        {0x00000001FFFFFFFFull, false},
        {0x0000000100000000ull, false},
        {0x000000017FFFFFFFull, true},
    };
    for (const AnswerCase& c : cases)
        EXPECT_EQ(sitelaunch::shellAccepted(c.handleBits), c.accepted) << std::hex << c.handleBits;
}

}  // namespace
