// Host arrays placed so that they end exactly at an inaccessible page, and whose own pages can be
// made read-only or inaccessible: a stray read or write then faults instead of passing.
#ifndef MATLIGHT_GUARDED_MEMORY_H
#define MATLIGHT_GUARDED_MEMORY_H

#include <cstddef>

namespace matlight::testing {

enum class Access { none, readOnly, readWrite };

// The platform primitives (one file per platform).
size_t pageSize();
void* reservePages(size_t bytes);  // read-write, page aligned
void protectPages(void* start, size_t bytes, Access access);
void releasePages(void* start, size_t bytes);

class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t bytes);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // The first usable byte; data() + size() is the first byte of the guard page.
    void* data() const { return data_; }
    size_t size() const { return size_; }
    template <typename T>
    T* as() const {
        return static_cast<T*>(data_);
    }
    void protect(Access access);

private:
    size_t usablePages_ = 0;
    unsigned char* base_ = nullptr;
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace matlight::testing

#endif
