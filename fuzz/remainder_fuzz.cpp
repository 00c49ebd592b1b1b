// The launcher's remainder rule on arbitrary bytes, once without lead bytes and once with a
// lead-byte table taken from the input. The argument must start exactly where the rule's steps
// say, inside the string. The line is copied into a buffer that ends with its terminator, so that
// AddressSanitizer reports any read past it.
//
// Input: 32 bytes of lead-byte table (bit b & 7 of byte b >> 3 marks byte b), then the command
// line, which ends at its first NUL.
#include "remainder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kTableBytes = 32;
unsigned char leadTable[kTableBytes];

bool isLeadInTable(unsigned char byte) { return (leadTable[byte >> 3] >> (byte & 7)) & 1; }

// The rule's steps written out over indices, apart from the implementation's pointer walk.
size_t expectedStart(const unsigned char* line, size_t length, sitelaunch::LeadByteTest isLead) {
    size_t i = 0;
    if (length > 0 && line[0] == '"') {
        i = 1;
        while (i < length && line[i] != '"') {
            // A lead byte takes the next byte along unexamined. A lead byte right before the
            // terminator has none: the name then runs to the end of the string.
            i += (isLead != nullptr && isLead(line[i])) ? 2 : 1;
        }
        if (i > length) i = length;
        if (i < length) ++i;  // the closing quote
    } else {
        while (i < length && line[i] > ' ') ++i;
    }
    while (i < length && line[i] <= ' ') ++i;  // no NUL before `length`: bytes 1 to 32
    return i;
}

void check(const char* line, size_t length, sitelaunch::LeadByteTest isLead, const char* mode) {
    const char* argument = sitelaunch::commandLineRemainder(line, isLead);
    const size_t expected =
        expectedStart(reinterpret_cast<const unsigned char*>(line), length, isLead);
    if (argument != line + expected) {
        std::fprintf(stderr,
                     "%s: the argument starts at offset %td, the rule says %zu (length %zu)\n",
                     mode, argument - line, expected, length);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t table = size < kTableBytes ? size : kTableBytes;
    std::memset(leadTable, 0, sizeof leadTable);
    std::memcpy(leadTable, data, table);
    const uint8_t* text = data + table;
    const size_t textSize = size - table;
    const void* nul = std::memchr(text, 0, textSize);
    const size_t length = nul != nullptr ? static_cast<const uint8_t*>(nul) - text : textSize;

    // Exactly the string and its terminator.
    std::unique_ptr<char[]> line(new char[length + 1]);
    std::memcpy(line.get(), text, length);
    line[length] = '\0';
    check(line.get(), length, nullptr, "single-byte code page");
    check(line.get(), length, isLeadInTable, "lead-byte table");
    return 0;
}
