/*
 * Backs the page primitives with anonymous mmap memory; a failed mapping or protection change
 * aborts, so callers have no error to check.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "guarded_memory.h"

namespace matlight::testing {

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

void* reservePages(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not null, so a null test would miss it.
    if (p == MAP_FAILED) std::abort();
    return p;
}

void protectPages(void* start, size_t bytes, Access access) {
    const int prot = access == Access::none       ? PROT_NONE
                     : access == Access::readOnly ? PROT_READ
                                                  : PROT_READ | PROT_WRITE;
    if (mprotect(start, bytes, prot) != 0) std::abort();
}

void releasePages(void* start, size_t bytes) { munmap(start, bytes); }

}  // namespace matlight::testing
