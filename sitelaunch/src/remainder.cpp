#include "remainder.h"

namespace sitelaunch {

const char* commandLineRemainder(const char* commandLine, LeadByteTest isLeadByte) {
    // Every byte is compared as unsigned, so bytes from 0x80 up are never mistaken for blanks.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(commandLine);
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') {
            // A trail byte may have any value, a quote included, so it is stepped over unexamined.
            // A lead byte right before the end has no trail byte: stepping over the NUL would run
            // the scan off the end of the string, so the scan stops there instead.
            if (isLeadByte != nullptr && isLeadByte(*p) && p[1] != '\0') {
                ++p;
            }
            ++p;
        }
        if (*p == '"') {
            ++p;
        }
    } else {
        while (*p > ' ') {
            ++p;
        }
    }
    while (*p != '\0' && *p <= ' ') {
        ++p;
    }
    return reinterpret_cast<const char*>(p);
}

}  // namespace sitelaunch
