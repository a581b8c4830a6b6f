#!/usr/bin/env bash
# Shoots the finish of chosen rooms as the bot plays them, without a display: 1.0, 3.0 and
# 5.5 s after the tree arrives at the station, at the reference phone size and a tall one.
# One run per room and size takes its three pictures (a script's screenshot events); each is
# scaled to 480 pixels high and saved as docs/finish/roomNN_WxH_S.s.png for the README.
#   tools/finish_shots.sh [room numbers...]      default: 1 5 10
# Needs a built game (build/gulpwood, or GULPWOOD=...), python3 and ImageMagick's convert.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${GULPWOOD:-$root/build/gulpwood}"
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or set GULPWOOD)" >&2; exit 1; }
command -v convert >/dev/null || { echo "needs ImageMagick's convert" >&2; exit 1; }
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(1 5 10)
dt=0.033
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# A fresh data directory (named $2, default "data") whose store already sits at level $1 - 1.
fresh_store() {
  local dir="$work/${2:-data}"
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

# The three moments after arrival frame $2, as one run of room $1 at size $3, into docs/finish/.
shoot() {
  local n=$1 arrive=$2 size=$3 events="" last=0
  local name; name="$(printf 'room%02d' "$n")_$size"
  for after in 1.0 3.0 5.5; do
    # At the start of frame F+1 the frame drawn last is frame F.
    last=$(python3 -c "print($arrive + round($after / $dt))")
    events+="{\"t\": $(python3 -c "print(round($last * $dt, 4))"), \"screenshot\": \"$work/${name}_$after.png\"},"
  done
  echo "{\"events\": [${events%,}]}" >"$work/$name.json"
  "$bin" --data-dir "$(fresh_store "$n" "$name")" --seed 1 --fixed-dt "$dt" --frames $((last + 1)) --autoplay \
    --width "${size%x*}" --height "${size#*x}" --script "$work/$name.json" >/dev/null 2>&1
  for after in 1.0 3.0 5.5; do
    convert "$work/${name}_$after.png" -resize x480 -colors 200 "$root/docs/finish/${name}_${after}s.png"
  done
}

mkdir -p "$root/docs/finish"
for n in "${rooms[@]}"; do
  arrive="$(arrival_frame "$n")"
  [ -n "$arrive" ] || { echo "room $n: the tree did not reach the station" >&2; exit 1; }
  # The two sizes side by side; llvmpipe spreads each over the cores it finds.
  shoot "$n" "$arrive" 540x960 & small=$!
  shoot "$n" "$arrive" 1080x2400 || exit 1
  wait $small || exit 1
  echo "room $n: arrival at frame $arrive, six pictures in docs/finish/"
done
