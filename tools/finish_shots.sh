#!/usr/bin/env bash
# Shoots the finish of chosen rooms as the bot plays them, without a display: 1.0, 3.0 and
# 5.5 s after the tree arrives at the station, at the reference phone size and a tall one, and
# puts each room's shots side by side (docs/finish_NN.png, for the README).
#   tools/finish_shots.sh [room numbers...]      default: 1 5 10
# Needs a built game (build/gulpwood, or GULPWOOD=...), python3 and ImageMagick's montage.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${GULPWOOD:-$root/build/gulpwood}"
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or set GULPWOOD)" >&2; exit 1; }
command -v montage >/dev/null || { echo "needs ImageMagick's montage" >&2; exit 1; }
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(1 5 10)
dt=0.033
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# A fresh data directory whose store already sits at level $1 - 1.
fresh_store() {
  local dir="$work/data"
  rm -rf "$dir" && mkdir -p "$dir"
  python3 - "$dir/prefs.db" "$(($1 - 1))" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)")
db.execute("INSERT INTO prefs VALUES ('lvl', 'int', ?)", (int(sys.argv[2]),))
db.commit()
PY
  echo "$dir"
}

# The frame at which the tree reaches the station, from a dump every frame's worth of time.
arrival_frame() {
  python3 -c "import json; print(json.dumps({'events': [{'t': round(i * $dt, 4), 'dump': str(i)} for i in range(1, 4000)]}))" >"$work/dumps.json"
  "$bin" --headless --data-dir "$(fresh_store "$1")" --seed 1 --fixed-dt "$dt" --frames 4000 --autoplay \
    --script "$work/dumps.json" --dump "$work/dump.json" >/dev/null 2>&1
  python3 - "$work/dump.json" <<'PY'
import json, sys
for s in json.load(open(sys.argv[1]))["snapshots"]:
    if s["tree"]["state"] == "VacuumProcess":
        print(s["frame"]); break
PY
}

mkdir -p "$root/docs"
for n in "${rooms[@]}"; do
  arrive="$(arrival_frame "$n")"
  [ -n "$arrive" ] || { echo "room $n: the tree did not reach the station" >&2; exit 1; }
  shots=()
  for size in 540x960 1080x2400; do
    for after in 1.0 3.0 5.5; do
      frames=$(python3 -c "print($arrive + round($after / $dt))")
      out="$work/r${n}_${size}_${after}.png"
      "$bin" --data-dir "$(fresh_store "$n")" --seed 1 --fixed-dt "$dt" --frames "$frames" --autoplay \
        --width "${size%x*}" --height "${size#*x}" --screenshot "$out" >/dev/null 2>&1
      shots+=("$out")
    done
  done
  sheet="$root/docs/finish_$(printf %02d "$n").png"
  montage "${shots[@]}" -tile 6x1 -geometry 216x480+4+0 -background white -colors 200 "$sheet"
  echo "saved $sheet (arrival at frame $arrive)"
done
