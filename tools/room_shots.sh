#!/usr/bin/env bash
# Plays a few seconds of chosen rooms without a display and saves a gameplay shot of each, then
# puts them side by side (docs/rooms.png, for the README).
#   tools/room_shots.sh [room numbers...]      default: 1 5 10
# Needs a built game (build/gulpwood, or GULPWOOD=...), python3 (to start at a level) and, for
# the side-by-side picture, ImageMagick's montage; without it the single shots stay in docs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${GULPWOOD:-$root/build/gulpwood}"
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or set GULPWOOD)" >&2; exit 1; }
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(1 5 10)
mkdir -p "$root/docs"
shots=()
for n in "${rooms[@]}"; do
  data="$(mktemp -d)"
  # A store that already sits at level n-1 (the game's preference table: key, kind, value).
  python3 - "$data/prefs.db" "$((n - 1))" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)")
db.execute("INSERT INTO prefs VALUES ('lvl', 'int', ?)", (int(sys.argv[2]),))
db.commit()
PY
  out="$root/docs/room_$(printf %02d "$n").png"
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
    "$bin" --data-dir "$data" --seed 1 --fixed-dt 0.033 --frames 260 --autoplay --screenshot "$out" >/dev/null 2>&1
  rm -rf "$data"
  shots+=("$out")
  echo "saved $out"
done
if command -v montage >/dev/null; then
  montage "${shots[@]}" -tile "${#shots[@]}x1" -geometry 270x480+6+0 -background white "$root/docs/rooms.png"
  echo "saved docs/rooms.png"
fi
