#!/usr/bin/env bash
# Saves pictures of the hat shop for the README without a display: docs/shop.png (the shop with a
# few hats bought) and docs/hats.png (the tree wearing three hats in play, side by side).
#   tools/hat_shots.sh
# Needs a built game (build/gulpwood, or GULPWOOD=...), python3 (to write the saved hats) and,
# for the side-by-side picture and the small 256-colour files, ImageMagick's montage and convert;
# without them the single full-colour shots stay in docs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${GULPWOOD:-$root/build/gulpwood}"
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or set GULPWOOD)" >&2; exit 1; }
mkdir -p "$root/docs"

# A store past its first run: level, coins, hats owned and the hat worn.
store() {
  python3 - "$1/prefs.db" "$2" "$3" "$4" "$5" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)")
for key, kind, value in (("firstRun", "int", 1), ("lvl", "int", int(sys.argv[2])), ("money", "int", int(sys.argv[3])),
                         ("ownedHats", "string", sys.argv[4]), ("userHat", "int", int(sys.argv[5]))):
    db.execute("INSERT INTO prefs VALUES (?, ?, ?)", (key, kind, value))
db.commit()
PY
}

run() {
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$bin" --seed 1 --fixed-dt 0.033 "$@" >/dev/null 2>&1
}

data="$(mktemp -d)"
store "$data" 0 2650 "0,1,6" 6
script="$data/open.json"
echo '{"events": [{"t": 0.5, "click": "ShopButton"}]}' >"$script"
run --data-dir "$data" --frames 45 --script "$script" --screenshot "$root/docs/shop.png"
rm -rf "$data"
echo "saved docs/shop.png"

# room number, hat index
shots=()
for pair in "1 6" "3 11" "6 5"; do
  set -- $pair
  data="$(mktemp -d)"
  store "$data" "$(($1 - 1))" 0 "$2" "$2"
  out="$root/docs/hat_$(printf %02d "$2").png"
  run --data-dir "$data" --frames 110 --autoplay --screenshot "$out"
  rm -rf "$data"
  shots+=("$out")
  echo "saved $out"
done
if command -v montage >/dev/null; then
  montage "${shots[@]}" -tile "${#shots[@]}x1" -geometry 270x480+6+0 -background white "$root/docs/hats.png"
  rm -f "${shots[@]}"
  echo "saved docs/hats.png"
fi
if command -v convert >/dev/null; then
  for picture in "$root/docs/shop.png" "$root/docs/hats.png"; do
    [ -f "$picture" ] && convert "$picture" -colors 256 "PNG8:$picture"
  done
fi
