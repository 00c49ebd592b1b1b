#include "launcher.h"

namespace sitelaunch {

std::string oneLine(const std::string& reason) {
    std::string line = reason;
    for (char& c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // A tab stays: it moves the cursor along the line and no further.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) c = ' ';
    }
    return line;
}

int runLauncher(const char* argument, Desktop& desktop) {
    if (argument[0] == '\0') {
        desktop.warn(kWarningMessage, kWarningCaption);
        return 1;
    }
    // The whole argument is the item, even with several words or quotes: never split it.
    const OpenAnswer answer = desktop.open(argument);
    if (answer.accepted) return 0;
    if (!answer.reason.empty()) desktop.explain(kRefusalPrefix + oneLine(answer.reason));
    return 1;
}

}  // namespace sitelaunch
