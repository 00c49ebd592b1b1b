// The output file on Windows: a temporary file created exclusively beside the real target, moved
// over it once it is complete. The folder that holds the target is opened once; the temporary file
// is created relative to that handle, renamed into it by its own handle and, on failure, deleted by
// its handle. A folder on the path that is swapped for another meanwhile cannot split them between
// two folders, and no name longer than the output's own path is ever given to the system, so an
// output path close to MAX_PATH does not become too long by the temporary file's name.
#include "output_file.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// A name as the ...A functions of the system read it.
std::wstring widen(const std::string& text) {
    const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0) {
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                            length);
    }
    return wide;
}

// The "\\?\" form of a full path, which no length limit applies to.
std::wstring unlimitedPath(const std::wstring& full) {
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The path of an open file with every link resolved, in the "\\?\" form.
bool finalPath(HANDLE file, std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= buffer.size()) {
        buffer.assign(length, L'\0');
        length = GetFinalPathNameByHandleW(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= buffer.size()) return false;
    buffer.resize(length);
    path = unlimitedPath(buffer);
    return true;
}

// The full path of a name that does not exist yet, as the system would create it.
bool fullPath(const std::string& name, std::wstring& path) {
    const std::wstring wide = widen(name);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return false;
    std::wstring buffer(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, &buffer[0], nullptr);
    if (written == 0 || written >= length) return false;
    buffer.resize(written);
    path = unlimitedPath(buffer);
    return true;
}

// The folder of a full path in the "\\?\" form whose last separator is at `slash`. The root of a
// drive or of a share keeps its separator, without which it does not name the folder.
std::wstring folderOf(const std::wstring& path, size_t slash) {
    const std::wstring folder = path.substr(0, slash);
    const bool driveRoot = !folder.empty() && folder.back() == L':';
    const bool shareRoot = folder.compare(0, 8, L"\\\\?\\UNC\\") == 0 &&
                           std::count(folder.begin() + 8, folder.end(), L'\\') == 1;
    return driveRoot || shareRoot ? folder + L'\\' : folder;
}

// Looks at what `path` names, following links, without opening it for reading or writing.
// `exists` tells whether it exists, and `info` is then what it is; `target` is its full path.
bool resolveTarget(const std::string& path, std::wstring& target, bool& exists,
                   BY_HANDLE_FILE_INFORMATION& info, DWORD& type, std::string& error) {
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A missing name is created, unless a trailing separator says it must be a directory.
        if (code == ERROR_FILE_NOT_FOUND && !isSeparator(path.back())) {
            exists = false;
            if (fullPath(path, target)) return true;
            error = systemMessage(GetLastError());
            return false;
        }
        error = systemMessage(code);
        return false;
    }
    const bool known = GetFileInformationByHandle(file, &info) != FALSE;
    DWORD code = GetLastError();
    type = GetFileType(file);
    const bool found = known && (finalPath(file, target) || fullPath(path, target));
    if (known && !found) code = GetLastError();
    CloseHandle(file);
    if (!found) {
        error = systemMessage(code);
        return false;
    }
    exists = true;
    return true;
}

// A handle that is closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// A file of a new name in `folder`, deleted again unless it is kept. It is created relative to the
// folder's handle, exclusively like mkstemp, and deleted through its own handle, so that both
// reach this file in this folder whatever the path names by then.
class TemporaryFile {
public:
    explicit TemporaryFile(HANDLE folder) {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const unsigned value =
                (GetCurrentProcessId() * 2654435761u) ^ GetTickCount() ^ (++counter * 40503u);
            std::wstring name = L".matlight-demo-";
            for (int i = 0; i < 8; ++i) name += L"0123456789abcdef"[(value >> (28 - 4 * i)) & 15];
            UNICODE_STRING objectName;
            objectName.Buffer = &name[0];
            objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
            objectName.MaximumLength = objectName.Length;
            OBJECT_ATTRIBUTES attributes;
            InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, folder,
                                       nullptr);
            IO_STATUS_BLOCK status;
            // DELETE: it is renamed and, on failure, deleted through this handle.
            const NTSTATUS result =
                NtCreateFile(&handle_, GENERIC_WRITE | DELETE | SYNCHRONIZE, &attributes, &status,
                             nullptr, FILE_ATTRIBUTE_NORMAL, 0, FILE_CREATE,
                             FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
            if (NT_SUCCESS(result)) return;
            handle_ = INVALID_HANDLE_VALUE;
            error_ = RtlNtStatusToDosError(result);
            if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
        }
    }
    ~TemporaryFile() {
        if (handle_ == INVALID_HANDLE_VALUE) return;
        if (!kept_) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition,
                                       sizeof disposition);
        }
        CloseHandle(handle_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE handle() const { return handle_; }
    DWORD creationError() const { return error_; }
    void keep() { kept_ = true; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
    bool kept_ = false;
};

// Gives an open file the attributes `attributes`, leaving its times as they are.
bool setAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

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

// Moves an open file to `name` in `folder`, over any file of that name. The native call, since
// Wine 8's SetFileInformationByHandle does not pass FileRenameInfo on; the record is the same.
bool renameInto(HANDLE file, HANDLE folder, const std::wstring& name) {
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    FILE_RENAME_INFO* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, name.data(), rename->FileNameLength);
    IO_STATUS_BLOCK status;
    const NTSTATUS result = NtSetInformationFile(
        file, &status, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    if (NT_SUCCESS(result)) return true;
    SetLastError(RtlNtStatusToDosError(result));
    return false;
}

}  // namespace

bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
    std::wstring target;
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

    const size_t slash = target.rfind(L'\\');
    const std::wstring name = target.substr(slash + 1);
    const Handle folder(CreateFileW(folderOf(target, slash).c_str(), FILE_TRAVERSE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) {
        error = systemMessage(GetLastError());
        return false;
    }
    TemporaryFile temporary(folder.get());
    if (temporary.handle() == INVALID_HANDLE_VALUE) {
        error = systemMessage(temporary.creationError());
        return false;
    }
    const DWORD kept = exists ? (info.dwFileAttributes & kKeptAttributes) : 0;
    if (!writeAll(temporary.handle(), bytes.data(), bytes.size()) ||
        !FlushFileBuffers(temporary.handle()) ||
        (kept != 0 && !setAttributes(temporary.handle(), kept)) ||
        !renameInto(temporary.handle(), folder.get(), name)) {
        error = systemMessage(GetLastError());
        return false;
    }
    temporary.keep();
    return true;
}

}  // namespace demo
