// The output file on POSIX systems: a private temporary file beside the real target, renamed over
// it once it is complete. The folder that holds the target is opened once, and the checks, the
// temporary file, the rename and the clean-up all go through that descriptor: a folder on the path
// that is renamed or swapped for another meanwhile cannot split them between two folders, and a
// path close to PATH_MAX does not become too long by the temporary file's name.
#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

namespace demo {

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;
constexpr int kNameAttempts = 100;
constexpr char kNotRegular[] = "not a regular file";
constexpr char kTemporaryPrefix[] = ".matlight-demo-";
constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A folder that is only looked into and named from needs no read permission.
#if defined(O_PATH)
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

std::string systemError() { return std::strerror(errno); }

// A descriptor that is closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    void reset(int descriptor) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = descriptor;
    }

private:
    int descriptor_ = -1;
};

// The name that is really replaced: `name` in the folder `folder` (AT_FDCWD: the current one).
struct Target {
    Descriptor held;  // the folder, unless it is the current one
    int folder = AT_FDCWD;
    std::string name;
    bool exists = false;
    struct stat info {};
};

// Follows `path` through every symbolic link to the name that is really replaced, holding the
// folder of each name in turn, so that every step is taken from where the one before it ended.
bool resolveTarget(const std::string& path, Target& target, std::string& error) {
    target.name = path;
    for (int links = 0;; ++links) {
        // A trailing '/' says that the name must be a directory, which is never replaced.
        if (target.name.back() == '/') {
            struct stat info {};
            error = fstatat(target.folder, target.name.c_str(), &info, 0) == 0
                        ? std::strerror(EISDIR)
                        : systemError();
            return false;
        }
        const size_t slash = target.name.rfind('/');
        if (slash != std::string::npos) {
            const std::string folder = slash == 0 ? "/" : target.name.substr(0, slash);
            const int descriptor = openat(target.folder, folder.c_str(), kFolderFlags);
            if (descriptor < 0) {
                error = systemError();
                return false;
            }
            target.held.reset(descriptor);
            target.folder = descriptor;
            target.name.erase(0, slash + 1);
        }
        if (fstatat(target.folder, target.name.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing name is created.
            if (errno == ENOENT) {
                target.exists = false;
                return true;
            }
            error = systemError();
            return false;
        }
        if (!S_ISLNK(target.info.st_mode)) break;
        if (links == kMaxLinks) {
            error = std::strerror(ELOOP);
            return false;
        }
        char link[PATH_MAX];
        const ssize_t length = readlinkat(target.folder, target.name.c_str(), link, sizeof link);
        if (length < 0 || length == static_cast<ssize_t>(sizeof link)) {
            error = length < 0 ? systemError() : std::strerror(ENAMETOOLONG);
            return false;
        }
        // A relative link is relative to the folder that holds it, which is the one now held.
        target.name.assign(link, static_cast<size_t>(length));
    }
    target.exists = true;
    return true;
}

// A file of a new name in `folder`, removed again unless it is kept. Created exclusively, like
// mkstemp, so that nothing planted at that name is ever followed.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder) : folder_(folder) {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            struct timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            uint64_t value = (static_cast<uint64_t>(getpid()) << 32) ^
                             static_cast<uint64_t>(now.tv_nsec) ^
                             (static_cast<uint64_t>(now.tv_sec) << 20) ^ (++counter * 40503u);
            value *= 0x9E3779B97F4A7C15u;
            name_ = kTemporaryPrefix;
            for (int i = 0; i < 6; ++i) {
                name_ += kNameCharacters[(value >> 40) % (sizeof kNameCharacters - 1)];
                value *= 0x9E3779B97F4A7C15u;
            }
            descriptor_ = openat(folder_, name_.c_str(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (descriptor_ >= 0) return;
            if (errno != EEXIST) break;
        }
        name_.clear();
    }
    ~TemporaryFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int descriptor() const { return descriptor_; }
    const std::string& name() const { return name_; }
    bool close() { return ::close(std::exchange(descriptor_, -1)) == 0; }
    void keep() { name_.clear(); }

private:
    int folder_;
    std::string name_;
    int descriptor_ = -1;
};

// While it lives, a signal is ignored. Past a file size limit the kernel sends SIGXFSZ, which
// would end the program with the temporary file still there; ignored, the write fails with EFBIG.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int signalNumber) : signal_(signalNumber) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(signal_, &ignore, &previous_);
    }
    ~IgnoredSignal() { sigaction(signal_, &previous_, nullptr); }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

bool writeAll(int descriptor, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The mode that a new file gets from open(): everything the umask lets through.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
    Target target;
    if (!resolveTarget(path, target, error)) return false;
    if (target.exists && S_ISDIR(target.info.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // Renaming over a device or a named pipe would replace the node itself.
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        error = kNotRegular;
        return false;
    }

    // In the target's own folder, so that the rename stays on one file system.
    TemporaryFile temporary(target.folder);
    if (temporary.descriptor() < 0) {
        error = systemError();
        return false;
    }
    const IgnoredSignal fileSizeLimit(SIGXFSZ);
    const mode_t mode = target.exists ? (target.info.st_mode & 07777) : newFileMode();
    if (!writeAll(temporary.descriptor(), bytes.data(), bytes.size()) ||
        fchmod(temporary.descriptor(), mode) != 0 || fsync(temporary.descriptor()) != 0 ||
        !temporary.close() ||
        renameat(target.folder, temporary.name().c_str(), target.folder, target.name.c_str()) !=
            0) {
        error = systemError();
        return false;
    }
    temporary.keep();
    return true;
}

}  // namespace demo
