// How the Windows launcher reads ShellExecute's answer; defined in main_windows.cpp.
#ifndef SITELAUNCH_SHELL_ANSWER_WINDOWS_H
#define SITELAUNCH_SHELL_ANSWER_WINDOWS_H

#include <cstdint>

namespace sitelaunch {

// True when the shell accepted the request, given the bits of the handle it returned: the
// status code is above 32 on success and 32 or below on a refusal.
bool shellAccepted(std::uint64_t handleBits);

}  // namespace sitelaunch

#endif
