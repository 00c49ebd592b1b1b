// Linux: dlopen and dlsym.
#include "library_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace demo {
namespace {

// The run-time name (the SONAME): the unversioned libmatlight.so exists only where the
// development files are installed. The build tree holds both beside the program.
constexpr const char* kLibraryName = "libmatlight.so.1";

// "/opt/demo/matlight-demo" gives "/opt/demo/", ready for the library name. If the link cannot be
// read or may have been cut short, the result is empty and the caller's first attempt uses the
// bare name.
std::string programDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return {};
    std::string s(path, static_cast<size_t>(length));
    const size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

}  // namespace

bool loadMatlight(Routines& routines, std::string& loadedFrom, std::string& error) {
    std::string path = programDirectory() + kLibraryName;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // A name without a slash makes `dlopen` search the system's library path.
        path = kLibraryName;
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) {
        // The text describes the second attempt, the last one made.
        error = dlerror();
        return false;
    }
    struct Export {
        const char* name;
        MatlightApplyFunction* slot;
    } exports[] = {{"mmxApplyMaterial_", &routines.apply},
                   {"mmxApplyMaterialPerVertex_", &routines.applyPerVertex}};
    for (const Export& e : exports) {
        void* symbol = dlsym(handle, e.name);
        if (!symbol) {
            error = std::string(path) + " does not export " + e.name;
            // Unloading here leaves any slot filled by an earlier turn pointing nowhere, so
            // callers may use `routines` only after a true result.
            dlclose(handle);
            return false;
        }
        *e.slot = reinterpret_cast<MatlightApplyFunction>(symbol);
    }
    // Either the full path beside the program or the bare name; the latter does not tell which
    // directory the system found it in.
    loadedFrom = path;
    return true;
}

}  // namespace demo
