#include "launcher.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "remainder.h"

namespace {

struct Call {
    std::string what;
    std::string first;
    const char* firstAt;  // where the launcher's own text was, for the item
    std::string second;
};

// Records every request the launcher makes and gives every open the same answer.
class FakeDesktop final : public sitelaunch::Desktop {
public:
    explicit FakeDesktop(sitelaunch::OpenAnswer answer) : answer_(std::move(answer)) {}
    sitelaunch::OpenAnswer open(const char* item) override {
        calls.push_back({"open", item, item, ""});
        return answer_;
    }
    void warn(const char* message, const char* caption) override {
        calls.push_back({"warn", message, message, caption});
    }
    void explain(const std::string& line) override {
        calls.push_back({"explain", line, nullptr, ""});
    }
    std::vector<Call> calls;

private:
    sitelaunch::OpenAnswer answer_;
};

struct AnswerCase {
    const char* name;
    sitelaunch::OpenAnswer answer;
    int exitCode;
    const char* explanation;  // the line written after the open, if any
};

std::ostream& operator<<(std::ostream& os, const AnswerCase& c) { return os << c.name; }

class ShellAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(ShellAnswer, DecidesTheExitCodeAndExplanationAfterOneOpenOfTheWholeArgument) {
    const AnswerCase& c = GetParam();
    const char line[] = "\"C:\\Program Files\\sl.exe\" \"my doc.txt\" two  ";
    const char* argument = sitelaunch::commandLineRemainder(line, nullptr);
    FakeDesktop desktop(c.answer);
    EXPECT_EQ(sitelaunch::runLauncher(argument, desktop), c.exitCode);
    ASSERT_EQ(desktop.calls.size(), c.explanation != nullptr ? 2u : 1u);
    EXPECT_EQ(desktop.calls[0].what, "open");
    // The very tail of the command line, not a copy and not split.
    EXPECT_EQ(desktop.calls[0].firstAt, line + 26);
    if (c.explanation != nullptr) {
        EXPECT_EQ(desktop.calls[1].what, "explain");
        EXPECT_EQ(desktop.calls[1].first, c.explanation);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShellAnswer,
    testing::Values(AnswerCase{"Accepted", {true, ""}, 0, nullptr},
                    // A reason that comes with an acceptance is not a refusal to explain.
                    AnswerCase{"AcceptedWithText", {true, "note"}, 0, nullptr},
                    AnswerCase{"RefusedWithoutReason", {false, ""}, 1, nullptr},
                    AnswerCase{"RefusedWithReason",
                               {false, "No application is registered as handling this file"},
                               1,
                               "sitelaunch: No application is registered as handling this file"},
                    AnswerCase{"ReasonOnSeveralLines",
                               {false, "Error opening \u201c/w/a\nb\u201d:\r\nNo such file\n"},
                               1,
                               "sitelaunch: Error opening \u201c/w/a b\u201d:  No such file "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Refusal, ReasonBecomesOneLine) {
    struct LineCase {
        std::string reason;
        std::string line;
    };
    const LineCase cases[] = {
        {"plain text, with \u201cquotes\u201d", "plain text, with \u201cquotes\u201d"},
        {"a\nb\rc\r\nd", "a b c  d"},
        {"\n", " "},
        // A terminal acts on these as well: escape sequences, backspace, vertical moves.
        {"x\x1b[2Jy\bz\vw\fv\x7f", "x [2Jy z w v "},
        // A tab only moves along the line.
        {"name\tvalue", "name\tvalue"},
        // Bytes of other characters are left alone, even where they are not valid UTF-8.
        {"\xc3\xa9\xff\x80", "\xc3\xa9\xff\x80"},
        {"", ""},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(sitelaunch::oneLine(c.reason), c.line) << testing::PrintToString(c.reason);
    }
}

TEST(Warning, EmptyArgumentShowsTheBoxOnceAndExitsWithOne) {
    for (const char* line :
         {"", "sl.exe", "sl.exe \t ", "\"C:\\a b\\sl.exe\"", "\"unclosed name x"}) {
        FakeDesktop desktop({true, ""});
        EXPECT_EQ(sitelaunch::runLauncher(sitelaunch::commandLineRemainder(line, nullptr), desktop),
                  1)
            << line;
        ASSERT_EQ(desktop.calls.size(), 1u) << line;
        EXPECT_EQ(desktop.calls[0].what, "warn");
        EXPECT_EQ(desktop.calls[0].first,
                  "Please supply a command line argument, which is the file you wish to launch.");
        EXPECT_EQ(desktop.calls[0].second, "Launch");
    }
}

}  // namespace
