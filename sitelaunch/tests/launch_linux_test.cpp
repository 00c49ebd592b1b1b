// The built Linux sitelaunch, run in a private desktop set-up: its XDG folders hold only a
// test handler, so nothing on the machine can be opened.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#ifndef SITELAUNCH_PATH
#  error "SITELAUNCH_PATH must name the built launcher"
#endif
#ifndef HANDLER_PATH
#  error "HANDLER_PATH must name the test handler"
#endif

namespace {

const char kMessage[] =
    "Please supply a command line argument, which is the file you wish to launch.";
// Without a box to show it in, the warning goes to standard error as the launcher's own line,
// with how to call it.
const std::string kUnshownWarning =
    std::string("sitelaunch: ") + kMessage +
    "\nusage: sitelaunch ITEM [WORD ...]  (a web address, document or program to open)\n";

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Child {
    pid_t pid = -1;
    std::string output;  // where stdout goes, and stderr unless it has a file of its own
};

// Starts `argv` with exactly the environment `env`, in `cwd`, output to a file; standard error
// goes to `errors` if given, else to the same file.
Child start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& cwd, const std::string& output, const std::string& errors = "") {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (errors.empty()) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    Child run{-1, output};
    if (posix_spawnp(&run.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        run.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// Waits for the program (bounded, so that a hung launcher fails the test instead of blocking it).
int finish(Child& run, int limitMs = 60000) {
    if (run.pid < 0) return -1;
    int status = 0;
    for (int waited = 0; waitpid(run.pid, &status, WNOHANG) == 0; waited += 20) {
        if (waited >= limitMs) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, &status, 0);
            return -2;
        }
        usleep(20000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

bool waitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !exists(path); ++i) usleep(20000);
    return exists(path);
}

class Desktop : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sitelaunch-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* dir : {"/data", "/data/applications", "/data/mime", "/config", "/empty",
                                "/work", "/cache"}) {
            ASSERT_EQ(mkdir((root_ + dir).c_str(), 0700), 0);
        }
        received_ = root_ + "/received";
        const std::string exec =
            std::string("Exec=\"") + HANDLER_PATH + "\" \"" + received_ + "\" ";
        writeFile(root_ + "/data/applications/sitelaunch-test-scheme.desktop",
                  "[Desktop Entry]\nType=Application\nName=sitelaunch test scheme\n" + exec +
                      "%u\nMimeType=x-scheme-handler/sitelaunch-test;\nNoDisplay=true\n");
        writeFile(root_ + "/data/applications/sitelaunch-test-document.desktop",
                  "[Desktop Entry]\nType=Application\nName=sitelaunch test document\n" + exec +
                      "%f\nMimeType=application/x-sitelaunch-test;\nNoDisplay=true\n");
        writeFile(root_ + "/data/mime/globs2",
                  "50:application/x-sitelaunch-test:*.sitelaunchtest\n");
        writeFile(root_ + "/config/mimeapps.list",
                  "[Default "
                  "Applications]\nx-scheme-handler/sitelaunch-test=sitelaunch-test-scheme.desktop\n"
                  "application/x-sitelaunch-test=sitelaunch-test-document.desktop\n");
        env_ = {"HOME=" + root_, "PATH=/usr/bin:/bin", "XDG_DATA_HOME=" + root_ + "/data",
                "XDG_CONFIG_HOME=" + root_ + "/config", "XDG_CACHE_HOME=" + root_ + "/cache",
                "XDG_DATA_DIRS=" + root_ + "/empty", "XDG_CONFIG_DIRS=" + root_ + "/empty",
                // No session bus and no remote file systems: the test sees only the local launch.
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + root_ + "/no-bus", "GIO_USE_VFS=local",
                "GIO_USE_VOLUME_MONITOR=unix", "ASAN_OPTIONS=detect_leaks=0"};
    }

    void TearDown() override {
        if (!root_.empty()) {
            Child run = start({"rm", "-rf", root_}, {"PATH=/usr/bin:/bin"}, "/", "/dev/null");
            finish(run);
        }
    }

    int launch(const std::vector<std::string>& arguments, std::vector<std::string> extraEnv = {},
               int limitMs = 60000) {
        std::vector<std::string> argv{SITELAUNCH_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = env_;
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        Child run = start(argv, env, root_ + "/work", root_ + "/stdout", root_ + "/stderr");
        const int code = finish(run, limitMs);
        errors_ = readFile(root_ + "/stderr");
        output_ = readFile(root_ + "/stdout") + errors_;
        return code;
    }

    // What the last launch wrote: all of it, and to standard error alone.
    std::string root_, received_, output_, errors_;
    std::vector<std::string> env_;
};

struct OpenCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* file;      // created in the working folder first, if set
    const char* expected;  // what the handler receives; `$` stands for the working folder
};

std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }

class Opens : public Desktop, public testing::WithParamInterface<OpenCase> {};

TEST_P(Opens, HandlerReceivesTheArgumentAndExitCodeIsZero) {
    const OpenCase& c = GetParam();
    if (c.file != nullptr) writeFile(root_ + "/work/" + c.file, "document\n");
    EXPECT_EQ(launch(c.arguments), 0) << output_;
    ASSERT_TRUE(waitForFile(received_)) << "the handler never ran; launcher said: " << output_;
    std::string expected = c.expected;
    if (expected[0] == '$') expected.replace(0, 1, root_ + "/work");
    EXPECT_EQ(readFile(received_), expected);
    EXPECT_EQ(output_, "");
}

const OpenCase kOpenCases[] = {
    {"Uri",
     {"sitelaunch-test:page?a=1&b=2|%PATH%;$(id)"},
     nullptr,
     "sitelaunch-test:page?a=1&b=2|%PATH%;$(id)"},
    {"UriWithQuotesAndBlanks",
     {"sitelaunch-test:\"a b\"  c "},
     nullptr,
     "sitelaunch-test:\"a b\"  c "},
    {"ArgumentsJoinedBySingleSpaces",
     {"sitelaunch-test:one", "two", " three "},
     nullptr,
     "sitelaunch-test:one two  three "},
    {"UpperCaseScheme", {"SITELAUNCH-TEST://host/x"}, nullptr, "SITELAUNCH-TEST://host/x"},
    {"RelativePath", {"doc.sitelaunchtest"}, "doc.sitelaunchtest", "$/doc.sitelaunchtest"},
    {"PathWithBlanks",
     {"my", "doc.sitelaunchtest"},
     "my doc.sitelaunchtest",
     "$/my doc.sitelaunchtest"},
    {"LeadingDashIsAName",
     {"--doc.sitelaunchtest"},
     "--doc.sitelaunchtest",
     "$/--doc.sitelaunchtest"},
    {"DotSegments", {"./sub/../doc.sitelaunchtest"}, "doc.sitelaunchtest", "$/doc.sitelaunchtest"},
};

INSTANTIATE_TEST_SUITE_P(Launcher, Opens, testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    // What the explanation must quote, if anything; `$` stands for the working folder.
    const char* mentions;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

class Refused : public Desktop, public testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, NothingOpensAndExitCodeIsOne) {
    EXPECT_EQ(launch(GetParam().arguments), 1) << output_;
    EXPECT_FALSE(exists(received_));
    EXPECT_FALSE(exists(root_ + "/work/created"));
}

// The desktop's reason, as one line of standard error and nothing else.
TEST_P(Refused, TheReasonIsOneLineOnStandardError) {
    EXPECT_EQ(launch(GetParam().arguments), 1) << output_;
    EXPECT_EQ(output_, errors_) << "written to standard output";
    const std::string prefix = "sitelaunch: ";
    ASSERT_GT(errors_.size(), prefix.size() + 1) << errors_;
    EXPECT_EQ(errors_.compare(0, prefix.size(), prefix), 0) << errors_;
    EXPECT_EQ(errors_.find('\n'), errors_.size() - 1) << errors_;
    EXPECT_EQ(errors_.find('\r'), std::string::npos) << errors_;
    if (GetParam().mentions != nullptr) {
        std::string mentions = GetParam().mentions;
        if (mentions[0] == '$') mentions.replace(0, 1, root_ + "/work");
        EXPECT_NE(errors_.find(mentions), std::string::npos) << errors_;
    }
}

const RefusedCase kRefusedCases[] = {
    {"MissingFile", {"missing.sitelaunchtest"}, "$/missing.sitelaunchtest"},
    {"MissingFileWithShellCharacters",
     {"missing.sitelaunchtest; touch created"},
     "$/missing.sitelaunchtest; touch created"},
    {"CommandSubstitution", {"$(touch created).sitelaunchtest"}, nullptr},
    // An option of other programs is a name here, and names no file.
    {"OptionLikeName", {"--help"}, "$/--help"},
    // The name's line breaks are blanks in the explanation.
    {"MissingFileWithLineBreaks",
     {"missing\nline\r\n.sitelaunchtest"},
     "$/missing line  .sitelaunchtest"},
    // GIO says only "Operation not supported"; the line says what is missing.
    {"SchemeWithoutHandler",
     {"sitelaunch-unknown:x"},
     "No application is registered to open \"sitelaunch-unknown:\" addresses"},
    {"SchemeWithoutHandlerInCapitals",
     {"SITELAUNCH-UNKNOWN://host/x"},
     "No application is registered to open \"sitelaunch-unknown:\" addresses"},
    {"ExistingFileOfNoKnownType", {"/dev/null"}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Launcher, Refused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Open" is never "run": a program goes to the handler of its type like any document.
TEST_F(Desktop, AnExecutableFileGoesToItsTypesHandlerAndIsNotRun) {
    const std::string program = root_ + "/work/prog.sitelaunchtest";
    writeFile(program, "#!/bin/sh\ntouch \"" + root_ + "/work/created\"\n");
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    EXPECT_EQ(launch({"prog.sitelaunchtest"}), 0) << output_;
    ASSERT_TRUE(waitForFile(received_)) << "the handler never ran; launcher said: " << output_;
    EXPECT_EQ(readFile(received_), program);
    EXPECT_FALSE(exists(root_ + "/work/created"));
}

// Text before a colon is a scheme even when a file of that name exists; a path that begins
// with "./" or "/" is a file.
TEST_F(Desktop, ANameWithAColonOpensOnlyAsAPath) {
    const std::string file = root_ + "/work/a:b.sitelaunchtest";
    writeFile(file, "document\n");
    EXPECT_EQ(launch({"a:b.sitelaunchtest"}), 1) << output_;
    EXPECT_FALSE(exists(received_));
    for (const std::string& path : {std::string("./a:b.sitelaunchtest"), file}) {
        unlink(received_.c_str());
        EXPECT_EQ(launch({path}), 0) << path << ": " << output_;
        ASSERT_TRUE(waitForFile(received_)) << path << ": the handler never ran";
        EXPECT_EQ(readFile(received_), file);
    }
}

TEST_F(Desktop, WithoutArgumentOrDisplayTheMessageGoesToStandardError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        EXPECT_EQ(launch(arguments), 1);
        EXPECT_EQ(errors_, kUnshownWarning);
        EXPECT_EQ(output_, errors_) << "written to standard output";
    }
}

// A display that takes connections and never answers: the kernel completes each connection on
// the listening socket, and nothing ever reads from it or replies.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 50; number < 200 && socket_ < 0; ++number) {
            const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(s, 16) == 0) {
                socket_ = s;
                name_ = "127.0.0.1:" + std::to_string(number);
            } else if (s >= 0) {
                close(s);
            }
        }
    }
    ~SilentDisplay() {
        if (socket_ >= 0) close(socket_);
    }
    const std::string& name() const { return name_; }

private:
    int socket_ = -1;
    std::string name_;
};

// The wait is bounded well below the harness's limit: a launcher that hangs is killed (-2).
constexpr int kHangLimitMs = 30000;

TEST_F(Desktop, WithoutArgumentADisplayThatNeverAnswersGivesTheMessageOnStandardError) {
    SilentDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no free display number";
    EXPECT_EQ(launch({}, {"DISPLAY=" + display.name()}, kHangLimitMs), 1) << "-2: it hung";
    EXPECT_EQ(errors_, kUnshownWarning);
    EXPECT_EQ(output_, errors_) << "written to standard output";
}

TEST_F(Desktop, ADisplayThatNeverAnswersLeavesTheOpenPathAlone) {
    SilentDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no free display number";
    EXPECT_EQ(launch({"sitelaunch-test:page"}, {"DISPLAY=" + display.name()}, kHangLimitMs), 0)
        << output_;
    ASSERT_TRUE(waitForFile(received_)) << "the handler never ran; launcher said: " << output_;
    EXPECT_EQ(readFile(received_), "sitelaunch-test:page");
}

// An X server of the test's own, on a display number that it picks itself.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> argv{"Xvfb", "-displayfd", fd,  "-nolisten",
                                      "tcp",  "-screen",    "0", "1024x768x24"};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool onPath(const char* program) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        if (exists(std::string(dir) + program)) return true;
    }
    return false;
}

class Dialog : public Desktop, public testing::WithParamInterface<const char*> {};

// Run once with the private data folders alone, where GTK finds no icons, image loaders' type
// database or themes, and once with the system's, where the warning icon is found.
TEST_P(Dialog, WithoutArgumentUnderXTheDialogAppearsAndDismissingItGivesOne) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    std::vector<std::string> env = env_;
    env.push_back("DISPLAY=" + x.display());
    if (GetParam()[0] != '\0') {
        for (auto& e : env) {
            if (e.rfind("XDG_DATA_DIRS=", 0) == 0) e = std::string("XDG_DATA_DIRS=") + GetParam();
        }
    }
    Child launcher = start({SITELAUNCH_PATH}, env, root_ + "/work", root_ + "/output");
    ASSERT_GT(launcher.pid, 0);

    auto xdotool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Child run = start(args, env, root_, root_ + "/xdotool");
        const int code = finish(run);
        std::string out = readFile(root_ + "/xdotool");
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return code == 0 ? out : std::string();
    };
    std::string window;
    for (int i = 0; i < 300 && window.empty() && waitpid(launcher.pid, nullptr, WNOHANG) == 0;
         ++i) {
        window = xdotool({"search", "--onlyvisible", "--pid", std::to_string(launcher.pid),
                          "--name", "^Launch$"});
        if (window.empty()) usleep(50000);
    }
    if (window.empty()) {
        kill(launcher.pid, SIGKILL);
        finish(launcher);
        FAIL() << "no dialog appeared; launcher said: " << readFile(root_ + "/output");
    }
    ASSERT_EQ(window.find('\n'), std::string::npos) << "more than one window: " << window;
    EXPECT_EQ(xdotool({"getwindowname", window}), "Launch");
    // No window manager runs, so the dialog is focused directly rather than activated.
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--window", window, "Return"});
    EXPECT_EQ(finish(launcher), 1);
}

INSTANTIATE_TEST_SUITE_P(Launcher, Dialog, testing::Values("", "/usr/local/share:/usr/share"),
                         [](const auto& info) {
                             return info.index == 0 ? "PrivateDataOnly" : "SystemData";
                         });

}  // namespace
