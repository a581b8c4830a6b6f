#!/usr/bin/env bash
# Builds the game (release) and runs it. Extra arguments go to the game: ./run.sh --headless
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target gulpwood
exec ./build/gulpwood "$@"
