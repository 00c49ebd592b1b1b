// The output file on POSIX systems: a private temporary file from mkstemp beside the real target,
// renamed over it once it is complete.
#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace demo {

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;
constexpr char kNotRegular[] = "not a regular file";

std::string systemError() { return std::strerror(errno); }

// Follows `path` through every symbolic link to the name that is really replaced. `exists` tells
// whether that name exists, and `info` is then what it is.
bool resolveTarget(const std::string& path, std::string& target, bool& exists, struct stat& info,
                   std::string& error) {
    target = path;
    for (int links = 0;; ++links) {
        if (lstat(target.c_str(), &info) != 0) {
            // A missing name is created, unless a trailing '/' says that it must be a directory.
            if (errno == ENOENT && target.back() != '/') {
                exists = false;
                return true;
            }
            error = systemError();
            return false;
        }
        if (!S_ISLNK(info.st_mode)) break;
        if (links == kMaxLinks) {
            error = std::strerror(ELOOP);
            return false;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link);
        if (length < 0 || length == static_cast<ssize_t>(sizeof link)) {
            error = length < 0 ? systemError() : std::strerror(ENAMETOOLONG);
            return false;
        }
        // A relative link is relative to the folder that holds it, not to the current one.
        const std::string destination(link, static_cast<size_t>(length));
        const size_t slash = target.rfind('/');
        target = (destination[0] == '/' || slash == std::string::npos)
                     ? destination
                     : target.substr(0, slash + 1) + destination;
    }
    exists = true;
    return true;
}

// A file that is removed again unless it is kept.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string name) : name_(std::move(name)) {
        descriptor_ = mkstemp(&name_[0]);
        if (descriptor_ < 0) name_.clear();
    }
    ~TemporaryFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!name_.empty()) unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int descriptor() const { return descriptor_; }
    const std::string& name() const { return name_; }
    bool close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }
    void keep() { name_.clear(); }

private:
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
    std::string target;
    bool exists = false;
    struct stat info {};
    if (!resolveTarget(path, target, exists, info, error)) return false;
    if (exists && S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // Renaming over a device or a named pipe would replace the node itself.
    if (exists && !S_ISREG(info.st_mode)) {
        error = kNotRegular;
        return false;
    }

    // A short name of its own in the same folder (so that rename stays on one file system),
    // created exclusively so that nothing planted at that name is ever followed.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    TemporaryFile temporary(folder + ".matlight-demo-XXXXXX");
    if (temporary.descriptor() < 0) {
        error = systemError();
        return false;
    }
    const IgnoredSignal fileSizeLimit(SIGXFSZ);
    const mode_t mode = exists ? (info.st_mode & 07777) : newFileMode();
    if (!writeAll(temporary.descriptor(), bytes.data(), bytes.size()) ||
        fchmod(temporary.descriptor(), mode) != 0 || fsync(temporary.descriptor()) != 0 ||
        !temporary.close() || std::rename(temporary.name().c_str(), target.c_str()) != 0) {
        error = systemError();
        return false;
    }
    temporary.keep();
    return true;
}

}  // namespace demo
