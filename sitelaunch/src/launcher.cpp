#include "launcher.h"

namespace sitelaunch {

int runLauncher(const char* argument, Desktop& desktop) {
    if (argument[0] == '\0') {
        desktop.warn(kWarningMessage, kWarningCaption);
        return 1;
    }
    // The whole argument is the item, even with several words or quotes: never split it.
    return shellAccepted(desktop.open(argument)) ? 0 : 1;
}

}  // namespace sitelaunch
