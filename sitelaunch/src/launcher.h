// What the launcher decides, apart from the platform that carries it out.
#ifndef SITELAUNCH_LAUNCHER_H
#define SITELAUNCH_LAUNCHER_H

#include <string>

namespace sitelaunch {

inline constexpr const char kWarningMessage[] =
    "Please supply a command line argument, which is the file you wish to launch.";
inline constexpr const char kWarningCaption[] = "Launch";
inline constexpr const char kOpenVerb[] = "open";
// What starts each line that the launcher writes about a refusal.
inline constexpr const char kRefusalPrefix[] = "sitelaunch: ";

// The shell's answer to an open request.
struct OpenAnswer {
    bool accepted = false;
    // Why the shell refused, in its own words, when it gave a reason; empty otherwise.
    std::string reason;
};

// The things the launcher can ask of the desktop.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Asks the shell to open `item` and returns its answer.
    virtual OpenAnswer open(const char* item) = 0;
    // Shows the warning box and returns once it is dismissed (or could not be shown).
    virtual void warn(const char* message, const char* caption) = 0;
    // Tells the user, on a line of its own, why nothing was opened.
    virtual void explain(const std::string& line) = 0;
};

// `reason` as one line: each line break or other control byte becomes a blank, so that the
// shell's text (which may quote the item, line breaks and all) cannot start a line of its own.
std::string oneLine(const std::string& reason);

// Runs the launcher on `argument` (NUL-terminated, possibly empty) and returns its exit code.
int runLauncher(const char* argument, Desktop& desktop);

}  // namespace sitelaunch

#endif
