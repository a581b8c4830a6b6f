#!/usr/bin/env bash
# Renders the game without a display and saves its last frame as a PNG.
#   tools/screenshot.sh [out.png] [frames] [more gulpwood flags...]
# e.g. tools/screenshot.sh menu.png 60
#      tools/screenshot.sh big.png 120 --width 1080 --height 1920 --script run.json
# GULPWOOD picks the binary (default: build/gulpwood). A fresh data directory is used each time,
# so every shot starts from a first run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-screenshot.png}"
frames="${2:-120}"
shift $(( $# < 2 ? $# : 2 ))
bin="${GULPWOOD:-$root/build/gulpwood}"
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or set GULPWOOD)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  "$bin" --data-dir "$data" --seed 1 --fixed-dt 0.0166667 --frames "$frames" --screenshot "$out" "$@"
echo "saved $out"
