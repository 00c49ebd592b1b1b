// The output file on Windows: a temporary file created exclusively beside the real target, moved
// over it once it is complete.
#include "output_file.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace demo {

namespace {

constexpr char kNotRegular[] = "not a regular file";
constexpr int kNameAttempts = 100;
// What a replaced file passes on to its successor; read-only is not among them, since a read-only
// file cannot be replaced.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The system's text for an error code, on one line.
std::string systemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The path of an open file with every link resolved, without the "\\?\" prefix.
std::string finalPath(HANDLE file, const std::string& fallback) {
    std::string buffer(MAX_PATH, '\0');
    DWORD length = GetFinalPathNameByHandleA(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= buffer.size()) {
        buffer.assign(length, '\0');
        length = GetFinalPathNameByHandleA(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= buffer.size()) return fallback;
    buffer.resize(length);
    if (buffer.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + buffer.substr(8);
    if (buffer.compare(0, 4, "\\\\?\\") == 0) return buffer.substr(4);
    return buffer;
}

// Looks at what `path` names, following links, without opening it for reading or writing.
// `exists` tells whether it exists, and `info` is then what it is.
bool resolveTarget(const std::string& path, std::string& target, bool& exists,
                   BY_HANDLE_FILE_INFORMATION& info, DWORD& type, std::string& error) {
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A missing name is created, unless a trailing separator says it must be a directory.
        if (code == ERROR_FILE_NOT_FOUND && !isSeparator(path.back())) {
            target = path;
            exists = false;
            return true;
        }
        error = systemMessage(code);
        return false;
    }
    const bool known = GetFileInformationByHandle(file, &info) != FALSE;
    const DWORD code = GetLastError();
    type = GetFileType(file);
    target = finalPath(file, path);
    CloseHandle(file);
    if (!known) {
        error = systemMessage(code);
        return false;
    }
    exists = true;
    return true;
}

// A file that is deleted again unless it is kept.
class TemporaryFile {
public:
    // Creates a file of a new name in `folder`; CREATE_NEW makes it exclusive, like mkstemp.
    explicit TemporaryFile(const std::string& folder) {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const unsigned value =
                (GetCurrentProcessId() * 2654435761u) ^ GetTickCount() ^ (++counter * 40503u);
            char digits[9];
            for (int i = 0; i < 8; ++i)
                digits[i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 15];
            digits[8] = '\0';
            name_ = folder + ".matlight-demo-" + digits;
            handle_ = CreateFileA(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) return;
            error_ = GetLastError();
            if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
        }
        name_.clear();
    }
    ~TemporaryFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        if (!name_.empty()) DeleteFileA(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE handle() const { return handle_; }
    const std::string& name() const { return name_; }
    DWORD creationError() const { return error_; }
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != FALSE;
    }
    void keep() { name_.clear(); }

private:
    std::string name_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
};

bool writeAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr)) return false;
        // A write that takes nothing means that there is no room left.
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
    std::string target;
    bool exists = false;
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD type = FILE_TYPE_DISK;
    if (!resolveTarget(path, target, exists, info, type, error)) return false;
    if (exists && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // A device (NUL, CON, a pipe) cannot be replaced.
    if (exists && type != FILE_TYPE_DISK) {
        error = kNotRegular;
        return false;
    }

    const size_t end = target.find_last_of("\\/:");
    const std::string folder = end == std::string::npos ? "" : target.substr(0, end + 1);
    TemporaryFile temporary(folder);
    if (temporary.handle() == INVALID_HANDLE_VALUE) {
        error = systemMessage(temporary.creationError());
        return false;
    }
    const DWORD kept = exists ? (info.dwFileAttributes & kKeptAttributes) : 0;
    if (!writeAll(temporary.handle(), bytes.data(), bytes.size()) ||
        !FlushFileBuffers(temporary.handle()) || !temporary.close() ||
        (kept != 0 && !SetFileAttributesA(temporary.name().c_str(), kept)) ||
        !MoveFileExA(temporary.name().c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = systemMessage(GetLastError());
        return false;
    }
    temporary.keep();
    return true;
}

}  // namespace demo
