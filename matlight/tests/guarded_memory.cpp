/*
 * Reserves the usable pages and their guard page as one block, which the destructor releases
 * whole.
 */
#include "guarded_memory.h"

namespace matlight::testing {

GuardedBuffer::GuardedBuffer(size_t bytes) : size_(bytes) {
    const size_t page = pageSize();
    usablePages_ = (bytes + page - 1) / page;
    if (usablePages_ == 0) usablePages_ = 1;
    base_ = static_cast<unsigned char*>(reservePages((usablePages_ + 1) * page));
    protectPages(base_ + usablePages_ * page, page, Access::none);
    // With 4096-byte pages, 5000 bytes take two pages and start at offset 3192, ending at 8192.
    data_ = base_ + usablePages_ * page - bytes;
}

GuardedBuffer::~GuardedBuffer() { releasePages(base_, (usablePages_ + 1) * pageSize()); }

void GuardedBuffer::protect(Access access) {
    protectPages(base_, usablePages_ * pageSize(), access);
}

}  // namespace matlight::testing
