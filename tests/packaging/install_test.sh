#!/usr/bin/env bash
# Installs into a temporary prefix, moves the install to another folder (so that nothing in it
# can lean on the source or build tree, or on where it was first put) and plays 600 headless
# frames with the bot from the moved binary, started from a folder of its own.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix="$work/moved"
for file in bin/gulpwood share/gulpwood/content/scenes/main.json share/applications/gulpwood.desktop \
            share/doc/gulpwood/copyright share/doc/gulpwood/CHANGELOG.md; do
  [ -f "$prefix/$file" ] || fail "the install has no $file"
done
grep -q '^Exec=gulpwood$' "$prefix/share/applications/gulpwood.desktop" || fail "the desktop entry does not start gulpwood"
grep -q '^Icon=gulpwood$' "$prefix/share/applications/gulpwood.desktop" || fail "the desktop entry names no gulpwood icon"
# Each icon is a PNG of its folder's size (width and height are the IHDR's first eight bytes).
for size in 16 32 48 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/gulpwood.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
  [ $(( (w2 << 8) | w3 )) -eq "$size" ] && [ $(( (h2 << 8) | h3 )) -eq "$size" ] || fail "the ${size}px icon is not ${size}x${size}"
done

mkdir "$work/elsewhere" && cd "$work/elsewhere"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
"$prefix/bin/gulpwood" --check-content >"$work/check.txt" 2>&1 || fail "content check: $(cat "$work/check.txt")"
grep -q "under $prefix/share/gulpwood/content" "$work/check.txt" || fail "content not read from the install: $(cat "$work/check.txt")"
"$prefix/bin/gulpwood" --headless --autoplay --frames 600 --fixed-dt 0.0166667 --seed 5 \
  --data-dir "$work/data" --dump "$work/dump.json" 2>"$work/log.txt" || fail "the installed game failed: $(cat "$work/log.txt")"
grep -q '"frame": 600' "$work/dump.json" || fail "the dump does not end at frame 600"
grep -q '"log": \[\]' "$work/dump.json" || fail "the run logged problems: $(cat "$work/log.txt")"
[ -f "$work/data/prefs.db" ] || fail "no saves written"
echo "installed game played 600 frames from $prefix"
