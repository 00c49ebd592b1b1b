/*
 * Finds the matlight library at run time and fills a `Routines` with its two entry points.
 * `loadMatlight` tries the running program's own directory first, so that a library beside the
 * program wins over an installed one, and then the plain name through the system's search. It then
 * walks a small table that pairs each exported name with the slot to fill. On success the library
 * is never unloaded, since the stored pointers lead into it; if a routine cannot be bound, it is
 * unloaded again.
 */
#include "library_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace demo {
namespace {

#if defined(_WIN32)
constexpr const char* kLibraryName = "matlight.dll";
#else
constexpr const char* kLibraryName = "libmatlight.so";
#endif

// Keeps the trailing separator, so that a file name can be appended directly. On failure it
// returns an empty string, which turns the first load attempt into one by plain name.
std::string programDirectory() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return equal to the buffer size means that the path was cut short.
    if (length == 0 || length >= MAX_PATH) return {};
    std::string s(path, length);
    const size_t slash = s.find_last_of("\\/");
#else
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // `readlink` neither terminates the string nor reports a cut, so a completely filled buffer
    // counts as too long.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return {};
    std::string s(path, static_cast<size_t>(length));
    const size_t slash = s.find_last_of('/');
#endif
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

}  // namespace

#if defined(_WIN32)

bool loadMatlight(Routines& routines, std::string& loadedFrom, std::string& error) {
    std::string path = programDirectory() + kLibraryName;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        // `path` follows the attempt, so that what is reported later is the name that was really
        // loaded.
        path = kLibraryName;
        module = LoadLibraryA(path.c_str());
    }
    if (!module) {
        error = std::string("cannot load ") + kLibraryName + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The export table promises each routine under its name and under its ordinal; a host may
    // bind either, so both must lead to the same code.
    struct Export {
        const char* name;
        WORD ordinal;
        MatlightApplyFunction* slot;
    } exports[] = {{"mmxApplyMaterial_", 1, &routines.apply},
                   {"mmxApplyMaterialPerVertex_", 2, &routines.applyPerVertex}};
    for (const Export& e : exports) {
        const FARPROC byName = GetProcAddress(module, e.name);
        const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        // The null test comes first because two failed lookups would compare equal.
        if (!byName || byName != byOrdinal) {
            error = std::string(kLibraryName) + ": " + e.name + " is not exported as ordinal " +
                    std::to_string(e.ordinal);
            FreeLibrary(module);
            return false;
        }
        *e.slot = reinterpret_cast<MatlightApplyFunction>(reinterpret_cast<void*>(byName));
    }
    char full[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, full, MAX_PATH);
    // After a load by plain name only the system knows the full path; if it cannot be had, the
    // name that was used stands in.
    loadedFrom = (length > 0 && length < MAX_PATH) ? std::string(full, length) : path;
    return true;
}

#else

bool loadMatlight(Routines& routines, std::string& loadedFrom, std::string& error) {
    std::string path = programDirectory() + kLibraryName;
    // `RTLD_NOW` resolves the library's symbols here, so an unresolvable one fails the load and
    // not a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        path = kLibraryName;
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) {
        error = dlerror();
        return false;
    }
    struct Export {
        const char* name;
        MatlightApplyFunction* slot;
    } exports[] = {{"mmxApplyMaterial_", &routines.apply},
                   {"mmxApplyMaterialPerVertex_", &routines.applyPerVertex}};
    // A slot may already be filled when a later name fails, so `routines` counts only when the
    // result is true.
    for (const Export& e : exports) {
        void* symbol = dlsym(handle, e.name);
        if (!symbol) {
            error = std::string(path) + " does not export " + e.name;
            dlclose(handle);
            return false;
        }
        *e.slot = reinterpret_cast<MatlightApplyFunction>(symbol);
    }
    loadedFrom = path;
    return true;
}

#endif

}  // namespace demo
