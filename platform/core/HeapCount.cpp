#include "platform/core/HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HH_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HH_ADDRESS_SANITIZER 1
#endif
#ifdef HH_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {
std::atomic<int64_t> allocations{0};

void Note() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The other forms pair with the same malloc and free, so memory that one form allocates and
// another frees (the GL driver mixes them) stays one family for the sanitizers.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Note();
    std::size_t alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace hh {

void HeapCount::Count() {
    Note();
}

int64_t HeapCount::Total() {
    return allocations.load(std::memory_order_relaxed);
}

int64_t HeapCount::InUseBytes() {
#ifdef HH_ADDRESS_SANITIZER
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace hh
