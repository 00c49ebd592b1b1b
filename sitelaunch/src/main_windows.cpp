// Windows entry point. The argument is taken from GetCommandLineA() itself rather than from the
// C runtime's lpCmdLine, whose rules for quotes, control bytes and double-byte names differ.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "launcher.h"
#include "remainder.h"
#include "shell_answer_windows.h"

namespace sitelaunch {

bool shellAccepted(std::uint64_t handleBits) {
    // The answer is the handle's low 32 bits read as a signed integer, so a value with its top
    // bit set is a refusal; on 64-bit Windows the upper half is not part of the answer.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(handleBits)) > 32;
}

}  // namespace sitelaunch

namespace {

bool isAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

class WindowsDesktop final : public sitelaunch::Desktop {
public:
    sitelaunch::OpenAnswer open(const char* item) override {
        // The shell's answer is an HINSTANCE only by tradition; it carries a status code.
        HINSTANCE result =
            ShellExecuteA(nullptr, sitelaunch::kOpenVerb, item, nullptr, nullptr, SW_SHOWNORMAL);
        return {sitelaunch::shellAccepted(reinterpret_cast<std::uintptr_t>(result)), {}};
    }
    void warn(const char* message, const char* caption) override {
        MessageBoxA(nullptr, message, caption, MB_OK | MB_ICONWARNING);
    }
    void explain(const std::string&) override {
        // The shell's status code gives no reason in words, and a graphical-subsystem program has
        // no standard error to write one to: the exit code is the whole answer.
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    WindowsDesktop desktop;
    return sitelaunch::runLauncher(
        sitelaunch::commandLineRemainder(GetCommandLineA(), isAnsiLeadByte), desktop);
}
