// What the launcher decides, apart from the platform that carries it out.
#ifndef SITELAUNCH_LAUNCHER_H
#define SITELAUNCH_LAUNCHER_H

#include <cstdint>

namespace sitelaunch {

inline constexpr const char kWarningMessage[] =
    "Please supply a command line argument, which is the file you wish to launch.";
inline constexpr const char kWarningCaption[] = "Launch";
inline constexpr const char kOpenVerb[] = "open";

// The two things the launcher can ask of the desktop.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Asks the shell to open `item` and returns its answer in the Windows shell's convention:
    // above 32 (as a signed value) when it accepted the request, 32 or below when it refused.
    virtual std::int32_t open(const char* item) = 0;
    // Shows the warning box and returns once it is dismissed (or could not be shown).
    virtual void warn(const char* message, const char* caption) = 0;
};

// The shell's answer as it arrives, in a pointer-sized handle: its low 32 bits read as a signed
// integer. On 64-bit Windows the upper half is not part of the answer.
constexpr std::int32_t shellResultFromHandle(std::uint64_t handleBits) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(handleBits));
}

// True when a shell result means the request was accepted. The result is read as signed, so a
// value with its top bit set is a refusal.
constexpr bool shellAccepted(std::int32_t result) { return result > 32; }

// Runs the launcher on `argument` (NUL-terminated, possibly empty) and returns its exit code.
int runLauncher(const char* argument, Desktop& desktop);

}  // namespace sitelaunch

#endif
