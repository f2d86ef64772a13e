#include "tools/bench/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so counting costs a plain increment (a locked one would slow every allocation the
// benchmarks time); the benchmarks run on the main thread and count its allocations.
thread_local uint64_t t_allocations = 0;

}  // namespace

namespace bench {

uint64_t AllocationCount() {
    return t_allocations;
}

}  // namespace bench

// The program's replacement allocation functions: new and delete meet in malloc and free on
// purpose, so the compiler's mismatch check does not apply to them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++t_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
