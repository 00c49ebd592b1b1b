// The built sitelaunch.exe, started with exact command lines.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "remainder.h"
#include "windows_process.h"

namespace {

using sitelaunch_test::Finished;
using sitelaunch_test::launcherPath;

// A fresh folder per test, so that parallel runs never see each other's files.
std::string freshFolder(const char* tag) {
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "sitelaunch test " + tag + " " +
                         std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) +
                         "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string readFile(const std::string& path) {
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return text;
    }
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(file);
    return text;
}

// Waits (bounded) for the probe's record; the launcher does not wait for what it opened.
std::string waitForRecord(const std::string& probe) {
    const std::string record = probe + ".ran";
    for (int i = 0; i < 600 && !fileExists(record); ++i) {
        Sleep(50);
    }
    return readFile(record);
}

std::string field(const std::string& record, const std::string& name) {
    const std::string key = name + "=";
    const auto start = record.find(key);
    if (start == std::string::npos) {
        return "<missing>";
    }
    const auto end = record.find('\n', start);
    return record.substr(start + key.size(), end - start - key.size());
}

std::string lower(std::string s) {
    CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

struct OpenCase {
    const char* name;
    // Builds the command line from the quoted launcher path and the probe's path.
    std::string (*line)(const std::string& quotedLauncher, const std::string& probe);
    int showState;  // -1: none given
};

std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }

class OpensProgram : public testing::TestWithParam<OpenCase> {};

TEST_P(OpensProgram, ProbeRunsOnceWithNormalShowStateAndNoParameters) {
    const std::string folder = freshFolder("open");
    const std::string probe = folder + "probe program.exe";
    ASSERT_TRUE(CopyFileA((sitelaunch_test::binaryFolder() + "sitelaunch_probe.exe").c_str(),
                          probe.c_str(), FALSE));

    auto started = sitelaunch_test::startLauncher(
        GetParam().line("\"" + launcherPath() + "\"", probe), GetParam().showState);
    ASSERT_TRUE(started.ok);
    const Finished finished = sitelaunch_test::waitForLauncher(started);
    ASSERT_TRUE(finished.exited);
    EXPECT_EQ(finished.exitCode, 0u);

    const std::string record = waitForRecord(probe);
    ASSERT_FALSE(record.empty()) << "the probe never ran";
    EXPECT_EQ(lower(field(record, "module")), lower(probe));
    // The shell got the item and no parameters: the probe's own argument is empty.
    const std::string commandLine = field(record, "commandLine");
    EXPECT_STREQ(sitelaunch::commandLineRemainder(commandLine.c_str(), nullptr), "") << commandLine;
    // Whatever show state the launcher was given, the shell was asked for SW_SHOWNORMAL.
    EXPECT_EQ(field(record, "show"), std::to_string(SW_SHOWNORMAL));
    // The launcher and the probe, and no command interpreter between them.
    EXPECT_EQ(finished.processesInJob, 2u);
}

const OpenCase kOpenCases[] = {
    {"QuotedItem", [](const std::string& l, const std::string& p) { return l + " \"" + p + "\""; },
     -1},
    {"NoBlankAfterQuotedName",
     [](const std::string& l, const std::string& p) { return l + "\"" + p + "\""; }, -1},
    {"TabsAndControlBytes",
     [](const std::string& l, const std::string& p) { return l + "\t\x01 \"" + p + "\""; }, -1},
    {"UnquotedLauncherName",
     [](const std::string&, const std::string& p) {
         return std::string("sitelaunch.exe   \"") + p + "\"";
     },
     -1},
    {"StartedHidden",
     [](const std::string& l, const std::string& p) { return l + " \"" + p + "\""; }, SW_HIDE},
    {"StartedMinimised",
     [](const std::string& l, const std::string& p) { return l + " \"" + p + "\""; },
     SW_SHOWMINNOACTIVE},
    {"StartedMaximised",
     [](const std::string& l, const std::string& p) { return l + " \"" + p + "\""; },
     SW_SHOWMAXIMIZED},
};

INSTANTIATE_TEST_SUITE_P(Launcher, OpensProgram, testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    // The argument, from a fresh folder holding a marker program; `$` stands for the folder.
    const char* argument;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

class Refused : public testing::TestWithParam<RefusedCase> {};

// None of these names an existing item. Through a command interpreter each would run the
// marker program; the shell itself must refuse them, so nothing runs and the exit code is 1.
TEST_P(Refused, NothingRunsAndExitCodeIsOne) {
    const std::string folder = freshFolder("refused");
    const std::string marker = folder + "marker.exe";
    ASSERT_TRUE(CopyFileA((sitelaunch_test::binaryFolder() + "sitelaunch_probe.exe").c_str(),
                          marker.c_str(), FALSE));
    std::string argument = GetParam().argument;
    for (std::string::size_type at; (at = argument.find('$')) != std::string::npos;) {
        argument.replace(at, 1, folder);
    }

    auto started = sitelaunch_test::startLauncher("\"" + launcherPath() + "\" " + argument);
    ASSERT_TRUE(started.ok);
    const Finished finished = sitelaunch_test::waitForLauncher(started);
    ASSERT_TRUE(finished.exited);
    EXPECT_EQ(finished.exitCode, 1u);
    // Only the launcher ever ran in its job: no interpreter, no marker.
    EXPECT_EQ(finished.processesInJob, 1u);
    EXPECT_FALSE(fileExists(marker + ".ran"));
    EXPECT_FALSE(fileExists(folder + "created.txt"));
}

const RefusedCase kRefusedCases[] = {
    {"MissingFile", "$missing document.txt"},
    {"MissingQuotedFile", "\"$missing.txt\""},
    {"Ampersand", "$missing.txt & \"$marker.exe\""},
    {"DoubleAmpersand", "$missing.txt&&$marker.exe"},
    {"Pipe", "$missing.txt | $marker.exe"},
    {"EnvironmentVariable", "%PATH%$missing.txt"},
    {"QuotesAroundSeparator", "\"$missing.txt\" \"&\" \"$marker.exe\""},
    {"UnbalancedQuote", "\"$missing.txt & $marker.exe"},
    {"Redirection", "$missing.txt > \"$created.txt\""},
};

INSTANTIATE_TEST_SUITE_P(Launcher, Refused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Wine 8.0's ShellExecuteA overflows a buffer on its own stack when the item is 984 bytes or
// longer (see the README): the launcher dies inside the call, with an access violation or, for
// the longest items, even with exit code 0, and never gets the shell's answer. The 64-bit
// shell32 lays out its frame differently: there the fault starts at 997 bytes.
#if defined(_WIN64)
constexpr size_t kWine80ShellExecuteCrashLength = 997;
#else
constexpr size_t kWine80ShellExecuteCrashLength = 984;
#endif

bool underWine80() {
    using VersionFunction = const char* (*)();
    // Only Wine's ntdll exports this.
    const auto version = reinterpret_cast<VersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    return version != nullptr &&
           (std::strcmp(version(), "8.0") == 0 || std::strncmp(version(), "8.0.", 4) == 0);
}

// A URL scheme whose "open" runs `program` with the URL, for as long as it lives. It is
// registered under HKEY_CLASSES_ROOT, the classes that Wine's shell reads.
class TestScheme {
public:
    explicit TestScheme(const std::string& program) {
        name_ = "sitelaunch-test-" + std::to_string(GetCurrentProcessId());
        const std::string command = "\"" + program + "\" \"%1\"";
        registered_ = setValue(name_, "URL Protocol", "") &&
                      setValue(name_ + "\\shell\\open\\command", nullptr, command);
    }
    ~TestScheme() { RegDeleteTreeA(HKEY_CLASSES_ROOT, name_.c_str()); }
    bool registered() const { return registered_; }
    const std::string& name() const { return name_; }

private:
    static bool setValue(const std::string& key, const char* value, const std::string& data) {
        HKEY handle = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &handle, nullptr) != ERROR_SUCCESS) {
            return false;
        }
        const LONG result =
            RegSetValueExA(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>(data.size() + 1));
        RegCloseKey(handle);
        return result == ERROR_SUCCESS;
    }
    std::string name_;
    bool registered_ = false;
};

struct LongCase {
    const char* name;
    size_t length;  // of the whole argument
    bool url;       // a URL of the test scheme, which the shell opens; else a missing file
};

std::ostream& operator<<(std::ostream& os, const LongCase& c) { return os << c.name; }

class LongArgument : public testing::TestWithParam<LongCase> {};

// The launcher neither shortens nor refuses a long argument: the shell gets it whole, and the
// exit code is the shell's answer. Under Wine 8.0 the cases past its crash length assert that
// the known fault is still there instead, so that a fixed Wine shows up as a failure here.
TEST_P(LongArgument, ExitCodeIsTheShellsAnswerOrTheKnownWine80ShellExecuteCrash) {
    const LongCase& c = GetParam();
    const std::string folder = freshFolder("long");
    const std::string probe = folder + "probe.exe";
    ASSERT_TRUE(CopyFileA((sitelaunch_test::binaryFolder() + "sitelaunch_probe.exe").c_str(),
                          probe.c_str(), FALSE));
    TestScheme scheme(probe);
    ASSERT_TRUE(scheme.registered()) << "cannot register the test scheme";
    std::string argument = c.url ? scheme.name() + ":" : folder + "missing-";
    while (argument.size() < c.length) argument += static_cast<char>('a' + argument.size() % 26);

    auto started = sitelaunch_test::startLauncher("\"" + launcherPath() + "\" " + argument);
    ASSERT_TRUE(started.ok);
    const Finished finished = sitelaunch_test::waitForLauncher(started);
    ASSERT_TRUE(finished.exited);
    const std::string record = c.url ? waitForRecord(probe) : readFile(probe + ".ran");
    // The probe ran with the whole URL as its one argument, or nothing ran at all.
    const bool shellsAnswer =
        c.url ? finished.exitCode == 0 &&
                    field(record, "commandLine").find("\"" + argument + "\"") != std::string::npos
              : finished.exitCode == 1 && record.empty() && finished.processesInJob == 1;

    if (c.length >= kWine80ShellExecuteCrashLength && underWine80()) {
        EXPECT_FALSE(shellsAnswer) << "Wine 8.0 no longer crashes in ShellExecuteA on an item of "
                                   << c.length << " bytes: update this test and the README";
        EXPECT_NE(finished.exitCode, 1u) << "the launcher did not die in ShellExecuteA";
        return;
    }
    EXPECT_TRUE(shellsAnswer) << "exit code " << finished.exitCode << ", probe record:\n" << record;
}

const LongCase kLongCases[] = {
    {"UrlOf900Bytes", 900, true},
    {"MissingFileOneByteShortOfTheCrash", kWine80ShellExecuteCrashLength - 1, false},
    {"MissingFileOfTheCrashLength", kWine80ShellExecuteCrashLength, false},
    {"MissingFileOf4096Bytes", 4096, false},
};

INSTANTIATE_TEST_SUITE_P(Launcher, LongArgument, testing::ValuesIn(kLongCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
