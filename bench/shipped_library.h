// The shipped library, loaded and bound at run time by name, the way a host renderer does it.
#ifndef MATLIGHT_BENCH_SHIPPED_LIBRARY_H
#define MATLIGHT_BENCH_SHIPPED_LIBRARY_H

#include <matlight/matlight.h>

#include <string>

namespace matlight::bench {

struct ShippedRoutines {
    MatlightApplyFunction applyMaterial;
    MatlightApplyFunction applyMaterialPerVertex;
};

// Loads the library that sits beside this program; exits with a message when it cannot.
ShippedRoutines loadShippedLibrary(const char* programPath);

// Loads the library at that path (another build of it, such as the x86-64-v3 one, with its own
// copy of the routines); exits with a message when it cannot.
ShippedRoutines loadLibraryAt(const std::string& path);

}  // namespace matlight::bench

#endif
