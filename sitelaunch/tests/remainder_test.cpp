#include "remainder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using sitelaunch::commandLineRemainder;
using sitelaunch::LeadByteTest;

// Lead bytes of Shift-JIS (code page 932), a real double-byte ANSI code page.
bool shiftJisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

struct RemainderCase {
    const char* name;
    std::string line;  // may hold bytes past its NUL, which the scan must never reach
    LeadByteTest isLeadByte;
    std::size_t argumentOffset;  // where the argument starts; strlen(line) when it is empty
};

std::ostream& operator<<(std::ostream& os, const RemainderCase& c) { return os << c.name; }

class Remainder : public testing::TestWithParam<RemainderCase> {};

TEST_P(Remainder, PointsIntoTheLineAtTheArgument) {
    const RemainderCase& c = GetParam();
    const char* line = c.line.c_str();
    const char* argument = commandLineRemainder(line, c.isLeadByte);
    EXPECT_EQ(argument - line, static_cast<std::ptrdiff_t>(c.argumentOffset))
        << "argument seen: \"" << std::string(argument, std::strlen(argument)) << "\"";
}

using namespace std::string_literals;  // for lines that hold bytes past their NUL

const RemainderCase kSingleByteCases[] = {
    {"EmptyLine", "", nullptr, 0},
    {"NameOnly", "sitelaunch.exe", nullptr, 14},
    {"NameAndTrailingBlanks", "sitelaunch.exe   ", nullptr, 17},
    {"QuotedNameOnly", "\"C:\\Program Files\\sitelaunch.exe\"", nullptr, 33},
    {"QuotedNameAndTrailingBlanks", "\"C:\\Program Files\\sl.exe\" \t ", nullptr, 28},
    {"UnclosedQuoteTakesTheRest", "\"C:\\Program Files\\sl.exe https://x.org", nullptr, 38},
    {"EmptyQuotedName", "\"\"", nullptr, 2},
    {"EmptyQuotedNameThenArgument", "\"\" x", nullptr, 3},
    {"QuoteFollowedDirectlyByBytes", "\"sl.exe\"https://x.org", nullptr, 8},
    {"QuoteFollowedDirectlyByQuotedArgument", "\"sl.exe\"\"a b\"", nullptr, 8},
    {"BlanksInsideQuotesBelongToTheName", "\"my  sl.exe \" doc.txt", nullptr, 14},
    {"BackslashBeforeQuoteEscapesNothing", "\"C:\\dir\\\" rest of it", nullptr, 10},
    {"DoubleBackslashBeforeQuote", "\"C:\\dir\\\\\"x", nullptr, 10},
    {"QuoteInsideUnquotedName", "sl\"a b\" c", nullptr, 5},
    {"LeadingBlankMeansEmptyName", "  https://x.org/ a", nullptr, 2},
    {"LeadingTab", "\thttps://x.org", nullptr, 1},
    {"TabSeparatesNameAndArgument", "sl.exe\tdoc", nullptr, 7},
    {"ControlBytesAreSkippedLikeBlanks", "sl.exe\x01\x1f \x0b\x7f", nullptr, 10},
    {"DeleteByteIsNotABlank", "sl\x7f.exe x", nullptr, 8},
    {"HighByteBeginsTheArgument", "sl.exe \x80rest", nullptr, 7},
    {"ByteFFBeginsTheArgument", "sl.exe \t\xff", nullptr, 8},
    {"HighBytesBelongToAnUnquotedName", "sl\xa0\xff.exe x", nullptr, 9},
    {"QuotedArgumentKeepsItsQuotes", "sl.exe \"C:\\a b\\c.txt\"", nullptr, 7},
    {"SeveralWordsAndTrailingBlanksKept", "sl.exe  one two  three  ", nullptr, 8},
    {"AddressWithShellCharacters", "sl.exe https://example.org/a?b=1&c=2|%PATH%", nullptr, 7},
    {"QuoteEndsQuotedNameWithoutLeadByteTest", "\"\x81\" rest", nullptr, 4},
    {"StopsAtTheNulNotAtWhatFollows", "sl.exe\0 hidden"s, nullptr, 6},
};

INSTANTIATE_TEST_SUITE_P(SingleByte, Remainder, testing::ValuesIn(kSingleByteCases),
                         [](const auto& info) { return std::string(info.param.name); });

const RemainderCase kDoubleByteCases[] = {
    {"PairInQuotedName", "\"\x83\x5c.exe\" x", shiftJisLeadByte, 9},
    {"TrailByteQuoteDoesNotEndName", "\"\x81\"\" x", shiftJisLeadByte, 5},
    {"TrailByteQuoteKeepsBlanksInName", "\"\x81\" x\" y", shiftJisLeadByte, 7},
    {"TrailByteQuoteRunsToTheEnd", "\"\x83\" rest", shiftJisLeadByte, 8},
    {"TrailByteBlankIsPassedOver", "\"\x81 name\" z", shiftJisLeadByte, 9},
    {"TrailByteCanBeALeadByteValue", "\"\x81\x81\" x", shiftJisLeadByte, 5},
    {"SecondPairAfterFirst", "\"\xe0\x40\x9f\"\" arg", shiftJisLeadByte, 7},
    {"SingleByteKatakanaIsNoLeadByte", "\"\xb1\" x", shiftJisLeadByte, 4},
    {"UnquotedNameMakesNoLeadByteTest", "\x81 x", shiftJisLeadByte, 2},
    {"ArgumentMayHoldDoubleByteText", "\"sl.exe\" \x83\x5c\x81\x40", shiftJisLeadByte, 9},
    // A lead byte right before the end has no trail byte: the scan ends at the NUL, and the
    // bytes planted after it must never be reached.
    {"LeadByteBeforeNulAfterName", "\"ab\x81\0\" planted"s, shiftJisLeadByte, 4},
    {"LeadByteBeforeNulAlone", "\"\x81\0 planted"s, shiftJisLeadByte, 2},
    {"LeadByteBeforeNulAfterPair", "\"\x81\x40\xfc\0\"x"s, shiftJisLeadByte, 4},
};

INSTANTIATE_TEST_SUITE_P(DoubleByte, Remainder, testing::ValuesIn(kDoubleByteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
