#pragma once
// Counts every global operator new of the benchmark program that includes this header (once,
// in its only source file), so that a benchmark can say how many heap allocations a frame makes.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::size_t allocations = 0;
}  // namespace bench

// The replaced operators pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
