#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; builds the web version and plays
# it in a headless browser; then runs the suite again under the address and undefined-behaviour
# sanitizers (the package's own checks aside), and each fuzz target for a short time on its
# corpus. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh clang libclang-rt-14-dev llvm   # the sanitizer and fuzz builds, and readable reports
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE web

# The web build, then the same game in a browser.
scripts/web-build.sh
GW_WEB_REQUIRED=1 ctest --test-dir build --output-on-failure -L web

cmake --preset asan >/dev/null
cmake --build --preset asan
# Leaks are checked; only the GL driver's own allocations are let off (tests/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
LD_PRELOAD=$(sed -n 's/^GW_GL_DRIVER:FILEPATH=//p' build-asan/CMakeCache.txt) \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE "web|package"
scripts/fuzz.sh build-asan "${GW_FUZZ_SECONDS:-20}"
