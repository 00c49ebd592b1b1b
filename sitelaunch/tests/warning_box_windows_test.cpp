// The warning box of the built sitelaunch.exe, read and dismissed through the window system.
// Run with an X display (Wine draws through X), in a Wine prefix that no test without a display
// shares: Wine's desktop process keeps the display of the program that started it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows_process.h"

namespace {

using sitelaunch_test::launcherPath;

struct BoxWindows {
    DWORD processId;
    HWND box = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner == search->processId && std::string(className) == "#32770" &&
        IsWindowVisible(window)) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

struct Control {
    std::string className;
    std::string text;
    LONG style;
    HWND window;
};

BOOL CALLBACK collectControl(HWND window, LPARAM data) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    reinterpret_cast<std::vector<Control>*>(data)->push_back(
        {className, text, GetWindowLongA(window, GWL_STYLE), window});
    return TRUE;
}

HWND waitForBox(DWORD processId) {
    BoxWindows search{processId};
    for (int i = 0; i < 600 && search.box == nullptr; ++i) {
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        if (search.box == nullptr) {
            Sleep(50);
        }
    }
    return search.box;
}

class WarningBox : public testing::TestWithParam<const char*> {};

TEST_P(WarningBox, ShowsTheMessageWithOneOkButtonAndExitsWithOneWhenDismissed) {
    std::string line = GetParam();
    for (std::string::size_type at; (at = line.find('$')) != std::string::npos;) {
        line.replace(at, 1, launcherPath());
    }
    auto started = sitelaunch_test::startLauncher(line);
    ASSERT_TRUE(started.ok);
    const HWND box = waitForBox(started.process.dwProcessId);
    if (box == nullptr) {
        sitelaunch_test::waitForLauncher(started, 0);
        FAIL() << "no warning box appeared";
    }

    char caption[256] = {};
    GetWindowTextA(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "Launch");

    std::vector<Control> controls;
    EnumChildWindows(box, collectControl, reinterpret_cast<LPARAM>(&controls));
    std::vector<const Control*> buttons, texts, icons;
    for (const Control& c : controls) {
        if (c.className == "Button") {
            buttons.push_back(&c);
        } else if (c.className == "Static" && (c.style & SS_TYPEMASK) == SS_ICON) {
            icons.push_back(&c);
        } else if (c.className == "Static" && !c.text.empty()) {
            texts.push_back(&c);
        }
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text,
              "Please supply a command line argument, which is the file you wish to launch.");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text, "OK");
    ASSERT_EQ(icons.size(), 1u);
    // Wine keeps icon handles per process, so only the presence of the icon can be seen from here.
    EXPECT_NE(SendMessageA(icons[0]->window, STM_GETICON, 0, 0), 0);

    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(buttons[0]->window));
    const auto finished = sitelaunch_test::waitForLauncher(started);
    ASSERT_TRUE(finished.exited);
    EXPECT_EQ(finished.exitCode, 1u);
    EXPECT_EQ(finished.processesInJob, 1u);
}

// `$` stands for the launcher's full path. Each line leaves an empty argument.
INSTANTIATE_TEST_SUITE_P(EmptyArgument, WarningBox,
                         testing::Values("\"$\"", "\"$\" \t ", "sitelaunch.exe",
                                         "sitelaunch.exe \x01\x1f",
                                         "\"$ https://example.org/?a=1&b=2", ""));

}  // namespace
