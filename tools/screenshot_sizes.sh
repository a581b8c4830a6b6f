#!/usr/bin/env bash
# Saves the same frame at the window sizes players meet (the default portrait window, a phone
# screen, a small window and a landscape one) to check that the layout and text hold up.
#   tools/screenshot_sizes.sh [out-dir] [frames] [more gulpwood flags...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir="${1:-screenshots}"
frames="${2:-120}"
shift $(( $# < 2 ? $# : 2 ))
mkdir -p "$dir"
for size in 540x960 1080x1920 360x640 1280x720; do
  "$here/screenshot.sh" "$dir/shot-$size.png" "$frames" --width "${size%x*}" --height "${size#*x}" "$@"
done
