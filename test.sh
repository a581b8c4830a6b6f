#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; ctest's summary closes the output.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE web
# The web build, then the same game in a browser.
scripts/web-build.sh
GW_WEB_REQUIRED=1 ctest --test-dir build --output-on-failure -L web
