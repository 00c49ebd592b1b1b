// Windows: LoadLibraryA, and GetProcAddress by name and by ordinal.
#include "library_loader.h"

#include <windows.h>

namespace demo {
namespace {

constexpr const char* kLibraryName = "matlight.dll";

std::string programDirectory() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Zero means failure, and a length equal to the buffer size means a cut path. Both give an
    // empty directory, so that the caller's first attempt is by plain name.
    if (length == 0 || length >= MAX_PATH) return {};
    std::string s(path, length);
    // Windows accepts both separators in a path, so the last of either kind ends the directory.
    const size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

}  // namespace

bool loadMatlight(Routines& routines, std::string& loadedFrom, std::string& error) {
    std::string path = programDirectory() + kLibraryName;
    // The `A` calls are used throughout, since the paths are held in narrow strings.
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        path = kLibraryName;
        module = LoadLibraryA(path.c_str());
    }
    if (!module) {
        error = std::string("cannot load ") + kLibraryName + " (error " +
                std::to_string(GetLastError()) + ")";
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
    // The module stays loaded after success because the slots point into it. A failure on the
    // second entry leaves the first slot filled, so `routines` is valid only when true is
    // returned.
    for (const Export& e : exports) {
        const FARPROC byName = GetProcAddress(module, e.name);
        // `MAKEINTRESOURCEA` passes the ordinal in place of a name pointer, which is how
        // `GetProcAddress` tells the two kinds of lookup apart.
        const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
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
    // Prefers the path that the system reports, since a load by plain name does not show where the
    // file was found.
    loadedFrom = (length > 0 && length < MAX_PATH) ? std::string(full, length) : path;
    return true;
}

}  // namespace demo
