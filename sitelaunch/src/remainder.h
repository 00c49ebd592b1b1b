// The argument of the launcher: what is left of the platform's command line once the program's
// own name and the blanks after it are removed.
#ifndef SITELAUNCH_REMAINDER_H
#define SITELAUNCH_REMAINDER_H

namespace sitelaunch {

// Tells whether a byte begins a double-byte character in the process's ANSI code page.
// Null stands for a single-byte code page, in which no byte does.
using LeadByteTest = bool (*)(unsigned char byte);

// Returns a pointer into `commandLine` (never a copy) at the first byte of the argument, or at
// its terminating NUL when there is none. `commandLine` must be NUL-terminated.
const char* commandLineRemainder(const char* commandLine, LeadByteTest isLeadByte);

}  // namespace sitelaunch

#endif
