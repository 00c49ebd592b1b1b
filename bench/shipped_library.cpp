#include "shipped_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace matlight::bench {

ShippedRoutines loadShippedLibrary(const char* programPath) {
    std::string path = programPath;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" +
           MATLIGHT_LIBRARY_FILE;
    return loadLibraryAt(path);
}

ShippedRoutines loadLibraryAt(const std::string& path) {
    // By path and local: a second build of the library, with the same SONAME, is loaded beside
    // the first, each with its own routines.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "matlight_bench: cannot load %s: %s\n", path.c_str(), dlerror());
        std::exit(1);
    }
    ShippedRoutines routines{
        reinterpret_cast<MatlightApplyFunction>(dlsym(library, "mmxApplyMaterial_")),
        reinterpret_cast<MatlightApplyFunction>(dlsym(library, "mmxApplyMaterialPerVertex_"))};
    if (routines.applyMaterial == nullptr || routines.applyMaterialPerVertex == nullptr) {
        std::fprintf(stderr, "matlight_bench: %s lacks the two routines\n", path.c_str());
        std::exit(1);
    }
    return routines;
}

}  // namespace matlight::bench
