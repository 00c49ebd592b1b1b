#include "launcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "remainder.h"

namespace {

struct Call {
    std::string what;
    const char* first;
    const char* second;
};

// Records every request the launcher makes and answers opens with a fixed shell result.
class FakeDesktop final : public sitelaunch::Desktop {
public:
    explicit FakeDesktop(std::int32_t result) : result_(result) {}
    std::int32_t open(const char* item) override {
        calls.push_back({"open", item, nullptr});
        return result_;
    }
    void warn(const char* message, const char* caption) override {
        calls.push_back({"warn", message, caption});
    }
    std::vector<Call> calls;

private:
    std::int32_t result_;
};

struct ResultCase {
    std::int32_t shellResult;
    int exitCode;
};

class ShellResult : public testing::TestWithParam<ResultCase> {};

TEST_P(ShellResult, DecidesTheExitCodeAfterOneOpenOfTheWholeArgument) {
    const char line[] = "\"C:\\Program Files\\sl.exe\" \"my doc.txt\" two  ";
    const char* argument = sitelaunch::commandLineRemainder(line, nullptr);
    FakeDesktop desktop(GetParam().shellResult);
    EXPECT_EQ(sitelaunch::runLauncher(argument, desktop), GetParam().exitCode);
    ASSERT_EQ(desktop.calls.size(), 1u);
    EXPECT_EQ(desktop.calls[0].what, "open");
    // The very tail of the command line, not a copy and not split.
    EXPECT_EQ(desktop.calls[0].first, line + 26);
}

INSTANTIATE_TEST_SUITE_P(Table, ShellResult,
                         testing::Values(ResultCase{33, 0}, ResultCase{32, 1}, ResultCase{42, 0},
                                         ResultCase{31, 1}, ResultCase{2, 1}, ResultCase{0, 1},
                                         ResultCase{-1, 1},
                                         ResultCase{std::numeric_limits<std::int32_t>::max(), 0},
                                         ResultCase{std::numeric_limits<std::int32_t>::min(), 1},
                                         ResultCase{static_cast<std::int32_t>(0x80000021u), 1}));

TEST(ShellResult, IsTheHandlesLow32BitsReadAsSigned) {
    struct HandleCase {
        std::uint64_t handleBits;
        std::int32_t result;
    };
    const HandleCase cases[] = {
        {42, 42},
        {2, 2},
        {0x80000021u, std::numeric_limits<std::int32_t>::min() + 0x21},
        {0xFFFFFFFFu, -1},
        // 64-bit handles: the upper half is dropped, never folded into the result.
        {0x0000000100000002ull, 2},
        {0xFFFFFFFF00000021ull, 33},
        {0x00000001FFFFFFFFull, -1},
    };
    for (const HandleCase& c : cases)
        EXPECT_EQ(sitelaunch::shellResultFromHandle(c.handleBits), c.result)
            << std::hex << c.handleBits;
}

TEST(Warning, EmptyArgumentShowsTheBoxOnceAndExitsWithOne) {
    for (const char* line :
         {"", "sl.exe", "sl.exe \t ", "\"C:\\a b\\sl.exe\"", "\"unclosed name x"}) {
        FakeDesktop desktop(33);
        EXPECT_EQ(sitelaunch::runLauncher(sitelaunch::commandLineRemainder(line, nullptr), desktop),
                  1)
            << line;
        ASSERT_EQ(desktop.calls.size(), 1u) << line;
        EXPECT_EQ(desktop.calls[0].what, "warn");
        EXPECT_STREQ(
            desktop.calls[0].first,
            "Please supply a command line argument, which is the file you wish to launch.");
        EXPECT_STREQ(desktop.calls[0].second, "Launch");
    }
}

}  // namespace
