#!/usr/bin/env bash
# Builds the Debian package and checks its metadata (name, version, section, the runtime
# packages it depends on) and contents; then unpacks it and runs the content check from the
# unpacked /usr/bin/gulpwood, which must find /usr/share/gulpwood/content beside itself.
#   deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.txt" 2>&1) || fail "cpack: $(cat "$work/cpack.txt")"
deb="$(ls "$work"/out/gulpwood_"$version"_*.deb)" || fail "no gulpwood_${version}_*.deb made"

info="$(dpkg-deb -I "$deb")"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = gulpwood ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version: $(field Version)"
[ "$(field Section)" = games ] || fail "section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture: $(field Architecture)"
depends="$(field Depends)"
for package in libsdl2-2.0-0 libopenal1 libsqlite3-0 libepoxy0 libfontconfig1 libbullet3 libstdc++6 libgl1 \
               "fonts-league-spartan | fonts-dejavu-core"; do
  grep -qF "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
for package in -dev gtest benchmark; do
  ! grep -qF -- "$package" <<<"$depends" || fail "Depends names a build-time package ($package): $depends"
done

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for file in ./usr/bin/gulpwood ./usr/share/gulpwood/content/scenes/main.json ./usr/share/gulpwood/content/rooms/room_10.json \
            ./usr/share/applications/gulpwood.desktop ./usr/share/icons/hicolor/48x48/apps/gulpwood.png \
            ./usr/share/icons/hicolor/512x512/apps/gulpwood.png ./usr/share/doc/gulpwood/copyright; do
  grep -qxF "$file" <<<"$contents" || fail "the package has no $file"
done
! grep -q -e '^./usr/include' -e '^./usr/lib' -e 'gulpwood_tests' <<<"$contents" || fail "the package carries build files"

dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/gulpwood" | grep -q 'stripped' && ! file "$work/root/usr/bin/gulpwood" | grep -q 'not stripped' \
  || fail "the packaged binary keeps its debug information"
(cd "$work" && "$work/root/usr/bin/gulpwood" --check-content >"$work/check.txt" 2>&1) || fail "unpacked content check: $(cat "$work/check.txt")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, Depends: $depends"
