#pragma once
// Counts every global operator new of the benchmark program that includes this header (once,
// in its only source file), so that a benchmark can say how many heap allocations a frame makes.
// While `bench::traceAllocations` is on, each allocation also writes its size and call stack to
// stderr, for finding where a frame allocates (benchmarks turn it on for GW_ALLOC_TRACE=1):
//   GW_ALLOC_TRACE=1 build/bench/room_bench 2> trace.txt
//   tools/alloc_sites.py build/bench/room_bench trace.txt

#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {
inline std::size_t allocations = 0;
inline bool traceAllocations = false;

/// Turns tracing on when the environment asks for it; the first stack walk loads what it needs
/// (which allocates) before any allocation is traced.
inline void TraceAllocationsIfAsked() {
    void* frames[2];
    backtrace(frames, 2);
    traceAllocations = std::getenv("GW_ALLOC_TRACE") != nullptr;
}

inline void TraceAllocation(std::size_t size) {
    traceAllocations = false;  // what writing the stack may allocate is not traced
    void* frames[48];
    const int depth = backtrace(frames, 48);
    char line[48];
    const int length = std::snprintf(line, sizeof line, "=== alloc %zu\n", size);
    if (write(STDERR_FILENO, line, static_cast<std::size_t>(length)) == length) backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    traceAllocations = true;
}
}  // namespace bench

// The replaced operators pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++bench::allocations;
    if (bench::traceAllocations) bench::TraceAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
