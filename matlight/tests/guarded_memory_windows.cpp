/*
 * Backs the page primitives with VirtualAlloc memory; failing to reserve or protect aborts the
 * test program.
 */
#include <windows.h>

#include <cstdlib>

#include "guarded_memory.h"

namespace matlight::testing {

size_t pageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

void* reservePages(size_t bytes) {
    void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr) std::abort();
    return p;
}

void protectPages(void* start, size_t bytes, Access access) {
    const DWORD prot = access == Access::none       ? PAGE_NOACCESS
                       : access == Access::readOnly ? PAGE_READONLY
                                                    : PAGE_READWRITE;
    // VirtualProtect fails without somewhere to store the previous protection, so this is passed
    // though never read.
    DWORD old;
    if (!VirtualProtect(start, bytes, prot, &old)) std::abort();
}

// MEM_RELEASE demands size 0 and the address VirtualAlloc returned, and frees the whole
// reservation.
void releasePages(void* start, size_t) { VirtualFree(start, 0, MEM_RELEASE); }

}  // namespace matlight::testing
