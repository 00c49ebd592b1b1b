// Starting the built launcher from a Windows test program with an exact command line.
#ifndef SITELAUNCH_TESTS_WINDOWS_PROCESS_H
#define SITELAUNCH_TESTS_WINDOWS_PROCESS_H

#include <windows.h>

#include <string>

namespace sitelaunch_test {

// The folder that holds this test program, sitelaunch.exe and the probe, ending in a backslash.
inline std::string binaryFolder() {
    char module[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string path(module, length);
    return path.substr(0, path.find_last_of('\\') + 1);
}

inline std::string launcherPath() { return binaryFolder() + "sitelaunch.exe"; }

struct Started {
    bool ok = false;
    PROCESS_INFORMATION process{};
    HANDLE job = nullptr;
};

// Starts sitelaunch.exe with `commandLine` given byte for byte, optionally with a show state
// in its start-up information. The process runs in a job of its own, so that everything it
// starts can be counted afterwards.
inline Started startLauncher(const std::string& commandLine, int showState = -1) {
    Started s;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (showState >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showState);
    }
    std::string line = commandLine;  // CreateProcessA may write into its command line
    const std::string application = launcherPath();
    s.job = CreateJobObjectA(nullptr, nullptr);
    if (!CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &s.process)) {
        return s;
    }
    AssignProcessToJobObject(s.job, s.process.hProcess);
    ResumeThread(s.process.hThread);
    s.ok = true;
    return s;
}

struct Finished {
    bool exited = false;
    DWORD exitCode = 0;
    DWORD processesInJob = 0;  // the launcher and everything it started
};

inline Finished waitForLauncher(Started& s, DWORD timeoutMs = 60000) {
    Finished f;
    f.exited = WaitForSingleObject(s.process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!f.exited) {
        TerminateProcess(s.process.hProcess, 99);
    }
    GetExitCodeProcess(s.process.hProcess, &f.exitCode);
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (QueryInformationJobObject(s.job, JobObjectBasicAccountingInformation, &accounting,
                                  sizeof accounting, nullptr)) {
        f.processesInJob = accounting.TotalProcesses;
    }
    CloseHandle(s.process.hThread);
    CloseHandle(s.process.hProcess);
    CloseHandle(s.job);
    return f;
}

}  // namespace sitelaunch_test

#endif
