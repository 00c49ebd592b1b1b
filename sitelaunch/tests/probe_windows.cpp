// A program that the launcher is asked to open in the end-to-end tests. It records how it was
// started in "<its own path>.ran": its module path, its command line and the show state that it
// was given. The file is written under another name and renamed, so it never appears half-written.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char module[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return 2;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    std::string record = std::string("module=") + module + "\ncommandLine=" + GetCommandLineA() +
                         "\nflags=" + std::to_string(startup.dwFlags) +
                         "\nshow=" + std::to_string(startup.wShowWindow) + "\n";
    const std::string done = std::string(module) + ".ran";
    const std::string partial = done + ".part";
    HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != record.size() || !MoveFileA(partial.c_str(), done.c_str())) {
        return 4;
    }
    return 0;
}
