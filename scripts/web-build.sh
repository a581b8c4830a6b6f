#!/usr/bin/env bash
# Builds the web version (WebAssembly + WebGL 2) into build-web/ on a Debian 12 machine:
# installs the compiler, the browser the tests drive and their node modules; builds SDL2,
# Bullet, SQLite and the debug overlay's UI library from Debian's source packages into a cache
# outside the clone, keyed by their versions, so that later runs skip them; then builds the game.
#   scripts/web-build.sh            build
#   scripts/web-build.sh --serve    build, then serve it on 127.0.0.1 and print the URL
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/deps.sh emscripten node-acorn chromium dpkg-dev tcl

cache=${GW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gulpwood-web}
emversion=$(dpkg-query -W -f='${Version}' emscripten)
root=$cache/emscripten-$emversion
mkdir -p "$root"

# The packaged compiler's cache of system libraries is read-only and frozen; a writable copy
# lets it build the variants our link asks for.
export EM_CACHE=$root/em-cache EM_FROZEN_CACHE=""
[ -d "$EM_CACHE/sysroot" ] || { rm -rf "$EM_CACHE.tmp"; cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp"; mv "$EM_CACHE.tmp" "$EM_CACHE"; }
# The optimising link runs JavaScript passes that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMCC_SKIP_SANITY_CHECK=1
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# apt-get source needs a deb-src twin of the system's Debian entries (same URIs and suites).
ensure_sources() {
  apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources && return
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local twin=/etc/apt/sources.list.d/gulpwood-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$twin" >/dev/null
  else
    grep -h '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/gulpwood-deb-src.list >/dev/null
  fi
  $sudo apt-get update -qq
}

# fetch PACKAGE: unpacks Debian's source of PACKAGE under $root/src and prints its folder.
fetch() {
  local dir=$root/src/$1-$(source_version "$1")
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.tmp"; mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source -qq "$1" >/dev/null 2>&1) || { echo "cannot fetch the source of $1" >&2; exit 1; }
    mv "$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"; rm -rf "$dir.tmp"
  fi
  echo "$dir"
}

# source_version PACKAGE: the version of Debian's source package, empty when apt knows none.
source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}' || true; }

# Every library installs into one prefix whose name carries the versions it was built from.
libraries=(libsdl2 bullet sqlite3 imgui)
[ -n "$(source_version libsdl2)" ] || ensure_sources
key=""
for p in "${libraries[@]}"; do key+="$p-$(source_version "$p") "; done
prefix=$root/deps-$(echo "$key" | sha1sum | cut -c1-12)
libflags="-O2"

# compile_all OUT FLAGS... -- FILES...: compiles every file into OUT, a few at a time.
compile_all() {
  local out=$1; shift
  local flags=(); while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  mkdir -p "$out"
  printf '%s\0' "$@" | xargs -0 -P"$jobs" -I{} sh -c \
    'f="$1"; shift; exec emcc "$@" -c "$f" -o "'"$out"'/$(echo "$f" | tr / _).o"' _ {} "${flags[@]}"
}

build_sdl2() {
  local src; src=$(fetch libsdl2)
  # SDL ships its configuration for this platform (include/SDL_config_emscripten.h), so its
  # sources are compiled directly: its configure step would spend minutes on compiler checks
  # whose answers that file already holds. Only the subsystems' browser and stand-in backends.
  local dirs=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
              filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten
              joystick/virtual libm loadso/dlopen locale locale/emscripten misc misc/emscripten
              power power/emscripten render render/opengles2 render/software sensor sensor/dummy
              stdlib thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb)
  local files=() d
  for d in "${dirs[@]}"; do files+=("$src/src/$d"/*.c); done
  compile_all "$root/build/sdl2" $libflags -w -I"$src/include" -- "${files[@]}"
  mkdir -p "$prefix/lib" "$prefix/include/SDL2"
  emar rcs "$prefix/lib/libSDL2.a" "$root/build/sdl2"/*.o
  cp "$src"/include/*.h "$prefix/include/SDL2/"
}

build_bullet() {
  local src; src=$(fetch bullet)
  local lib
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  for lib in LinearMath BulletCollision BulletDynamics; do
    mapfile -d '' files < <(find "$src/src/$lib" -name '*.cpp' -print0)
    compile_all "$root/build/$lib" $libflags -w -I"$src/src" -- "${files[@]}"
    emar rcs "$prefix/lib/lib$lib.a" "$root/build/$lib"/*.o
    (cd "$src/src" && find "$lib" -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  done
  cp "$src"/src/btBullet*Common.h "$prefix/include/bullet/"
}

build_sqlite3() {
  local src; src=$(fetch sqlite3)
  local obj=$root/build/sqlite3; mkdir -p "$obj"
  (cd "$obj" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$prefix/lib" "$prefix/include"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$obj/sqlite3.c" -o "$obj/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$obj/sqlite3.o"
  cp "$obj/sqlite3.h" "$prefix/include/"
}

build_imgui() {
  local src; src=$(fetch imgui)
  compile_all "$root/build/imgui" $libflags -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$prefix/include/SDL2" -- \
    "$src"/imgui{,_draw,_tables,_widgets}.cpp "$src"/backends/imgui_impl_{sdl,opengl3}.cpp
  mkdir -p "$prefix/include/imgui/backends"
  emar rcs "$prefix/lib/libimgui.a" "$root/build/imgui"/*.o
  cp "$src"/*.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_{sdl,opengl3}*.h "$prefix/include/imgui/backends/"
}

# The header-only libraries serve as Debian installs them; linked in one at a time, since the
# rest of /usr/include is the desktop's C library.
link_headers() {
  local h
  for h in glm nlohmann stb CLI; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
}

if [ ! -f "$prefix/done" ]; then
  ensure_sources
  rm -rf "$prefix" "$root/build"
  echo "Building the web libraries into $prefix (once per version)"
  build_sdl2; build_bullet; build_sqlite3; build_imgui
  echo "$key" >"$prefix/done"
fi

link_headers

# The browser tests drive the system chromium through the DevTools protocol.
node_modules=$cache/node/node_modules
if [ ! -d "$node_modules/puppeteer-core" ]; then
  mkdir -p "$cache/node"
  npm install --silent --no-audit --no-fund --prefix "$cache/node" puppeteer-core@24.9.0 >/dev/null
fi

cmake --preset web -DGW_WEB_DEPS="$prefix" >/dev/null
cmake --build --preset web
ln -sfn "$node_modules" build-web/node_modules  # where the browser tests find their driver
echo "Built $repo/build-web/ (index.html, gulpwood.js, gulpwood.wasm, gulpwood.data)"

if [ "${1:-}" = "--serve" ]; then
  exec python3 web/serve.py build-web
fi
