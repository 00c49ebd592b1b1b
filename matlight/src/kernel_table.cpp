#include "kernel_table.h"

#include <string.h>

namespace matlight {

// The build names the families it compiles, in order, as MATLIGHT_COMPILED_FAMILIES: a list of
// <family>Kernels (matlight/CMakeLists.txt).
extern const KernelFamily MATLIGHT_COMPILED_FAMILIES;

namespace {

struct FamilyEntry {
    constexpr FamilyEntry(const KernelFamily& family) : family(&family) {}  // NOLINT: a list entry
    const KernelFamily* family;
};
const FamilyEntry kCompiledFamilies[] = {MATLIGHT_COMPILED_FAMILIES};

}  // namespace

const std::vector<const ColourKernel*>& compiledKernels() {
    static const std::vector<const ColourKernel*> kernels = [] {
        std::vector<const ColourKernel*> all;
        for (const FamilyEntry& entry : kCompiledFamilies)
            all.insert(all.end(), entry.family->kernels,
                       entry.family->kernels + entry.family->count);
        return all;
    }();
    return kernels;
}

const ColourKernel* findKernel(const char* name) {
    for (const ColourKernel* kernel : compiledKernels())
        if (strcmp(kernel->name, name) == 0) return kernel;
    return nullptr;
}

}  // namespace matlight
