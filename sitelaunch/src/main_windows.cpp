// Windows entry point. The argument is taken from GetCommandLineA() itself rather than from the
// C runtime's lpCmdLine, whose rules for quotes, control bytes and double-byte names differ.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "launcher.h"
#include "remainder.h"

namespace {

bool isAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

class WindowsDesktop final : public sitelaunch::Desktop {
public:
    std::int32_t open(const char* item) override {
        // The shell's answer is an HINSTANCE only by tradition; it carries a status code.
        HINSTANCE result =
            ShellExecuteA(nullptr, sitelaunch::kOpenVerb, item, nullptr, nullptr, SW_SHOWNORMAL);
        return sitelaunch::shellResultFromHandle(reinterpret_cast<std::uintptr_t>(result));
    }
    void warn(const char* message, const char* caption) override {
        MessageBoxA(nullptr, message, caption, MB_OK | MB_ICONWARNING);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    WindowsDesktop desktop;
    return sitelaunch::runLauncher(
        sitelaunch::commandLineRemainder(GetCommandLineA(), isAnsiLeadByte), desktop);
}
