// Counts every heap allocation of the benchmark program, so a benchmark can report allocations
// per frame.
#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
size_t count = 0;

void* allocate(std::size_t size) {
    ++count;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

size_t lf::bench::allocations() {
    return count;
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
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
