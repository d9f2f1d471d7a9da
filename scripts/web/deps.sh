#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, Bullet, SQLite, Dear ImGui) for
# Emscripten from Debian's source packages, and gathers links to the header-only
# Debian libraries. Nothing is downloaded but Debian packages. Safe to run again: a
# library whose installed files exist and whose recorded source version matches the
# one apt offers is skipped (after changing how a library is built here, delete its stamp in
# prefix/share/pluxo-web-deps/ to build it again).
#
# Output, in ${PLUXO_WEB_DEPS_DIR:-<repo>/build/web-deps}:
#   src/<package>/   the unpacked Debian sources and their build folders
#   prefix/          include/, lib/, lib/cmake/; prefix/READY is written last
#   links/           symlinks to header-only libraries, for -I links (never /usr/include)
#
# Using the prefix from CMake (configure with emcmake):
#   -DCMAKE_FIND_ROOT_PATH=<prefix> -DCMAKE_PREFIX_PATH=<prefix>
#   (Emscripten's sysroot has an SDL2 config of its own that asks for its downloading
#   "port"; with these two settings SDL2_DIR is <prefix>/lib/cmake/SDL2.)
#   find_package(SDL2 CONFIG REQUIRED)     -> SDL2::SDL2 (static; no SDL2main)
#   find_package(Bullet CONFIG REQUIRED)   -> Bullet::Bullet   (include <btBulletDynamicsCommon.h>)
#   find_package(SQLite3 REQUIRED)         -> SQLite::SQLite3  (CMake's FindSQLite3; <sqlite3.h>)
#   find_package(imgui CONFIG REQUIRED)    -> imgui::imgui     (include <imgui.h>,
#                                             <imgui_impl_sdl.h>, <imgui_impl_opengl3.h>;
#                                             built with IMGUI_IMPL_OPENGL_ES3, links SDL2)
#   find_package(stb CONFIG REQUIRED)      -> stb::stb         (include <stb_image.h>, ...;
#                                             libstb.a holds stb_truetype's implementation)
#   Header-only: target_include_directories(... SYSTEM ... <deps>/links) gives
#   <nlohmann/json.hpp>, <CLI/CLI.hpp>, <tweeny/...>; <deps>/links/tweeny and
#   <deps>/links/stb are the folders the native build puts on its include path.
set -euo pipefail
shopt -s inherit_errexit
repo=$(cd "$(dirname "$0")/../.." && pwd)
deps=${PLUXO_WEB_DEPS_DIR:-$repo/build/web-deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
src=$deps/src
prefix=$deps/prefix
links=$deps/links
stamps=$prefix/share/pluxo-web-deps
jobs=$(nproc)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

log() { echo "web deps: $*"; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# As root, apt would hand downloads to its _apt user, who cannot write into the tree.
apt_user=()
[ "$(id -u)" -eq 0 ] && apt_user=(-o APT::Sandbox::User=root)

bash "$repo/scripts/install-deps.sh" "$repo/scripts/web/packages.txt"
mkdir -p "$src" "$prefix/include" "$prefix/lib/cmake" "$stamps"
# One run at a time per folder; web builds may share one dependency folder.
exec 9>"$deps/.lock"
flock 9

# apt-get source needs deb-src entries for the suites the machine installs from.
# They are derived from Debian's own source lists, so the mirror stays the machine's.
has_deb_src() {
  grep -rqsE '^\s*(Types:.*\bdeb-src\b|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
add_deb_src() {
  local out=/etc/apt/sources.list.d/pluxo-deb-src.sources
  local text=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    text=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                /(^|\n)Types:([^\n]*[ \t])?deb([ \t\n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
           /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -f /etc/apt/sources.list ]; then
    local lines
    lines=$(awk '$1 == "deb" {
                   i = 2; opts = ""
                   if ($2 ~ /^\[/) { while (i <= NF) { opts = opts " " $i; if ($(i++) ~ /\]$/) break } }
                   comps = $(i + 2); for (j = i + 3; j <= NF; j++) comps = comps " " $j
                   printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", $i, $(i + 1), comps
                   if (match(opts, /signed-by=[^] ]+/)) printf "Signed-By: %s\n", substr(opts, RSTART + 10, RLENGTH - 10)
                   printf "\n" }' /etc/apt/sources.list)
    text+=$lines
  fi
  [ -n "$text" ] || { log "no Debian binary sources found in /etc/apt to derive deb-src from"; exit 1; }
  log "adding deb-src entries in $out"
  printf '%s\n' "$text" | $sudo tee "$out" >/dev/null
}
source_version() { # the version apt-get source would fetch for a source package
  apt-get source --print-uris -q "$1" 2>/dev/null |
    awk -v p="$1" '!found && $2 ~ "^" p "_.*\\.dsc$" { v = $2; sub("^" p "_", "", v); sub("\\.dsc$", "", v); print v; found = 1 }'
}
if ! has_deb_src; then
  add_deb_src
  $sudo apt-get update -q
elif [ -z "$(source_version libsdl2)" ]; then
  $sudo apt-get update -q
fi

# Unpacks a Debian source package (with Debian's patches applied) into src/<package>
# and prints the source folder.
fetch() {
  local pkg=$1 version
  version=$(source_version "$pkg")
  [ -n "$version" ] || { log "apt offers no source package $pkg" >&2; exit 1; }
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$src/$pkg/$pkg-$upstream
  if [ ! -f "$dir/.fetched-$version" ]; then
    rm -rf "${src:?}/$pkg"
    mkdir -p "$src/$pkg"
    log "fetching $pkg $version" >&2
    (cd "$src/$pkg" && apt-get source -q "${apt_user[@]}" "$pkg" >&2)
    [ -d "$dir" ] || dir=$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d -print -quit)
    touch "$dir/.fetched-$version"
  fi
  echo "$dir"
}
# A library is current when its stamp names the same source version and its files exist.
current() { # name version files...
  local name=$1 version=$2
  shift 2
  [ "$(cat "$stamps/$name" 2>/dev/null)" = "$version" ] || return 1
  local f
  for f in "$@"; do [ -e "$prefix/$f" ] || return 1; done
}
# Called before a library is (re)built: the prefix is not ready until the run ends.
unready() { rm -f "$prefix/READY"; }
stamp() { echo "$2" >"$stamps/$1"; log "$1 $2 installed (${SECONDS}s into the run)"; }

# SDL2: static, WebGL (OpenGL ES) video, events, timers, joystick, clipboard, locale and
# SDL_OpenURL; no audio, threads, haptics, sensors or 2D renderer.
sdl2_cache=$repo/cmake/web/sdl2-initial-cache.cmake
sdl2_options=(
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF
  -DSDL_AUDIO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF
  -DSDL_SENSOR=OFF -DSDL_RENDER=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF
)
# Writes the configure checks' results from a finished SDL2 configure as an initial cache.
write_sdl2_cache() { # build-dir sdl2-version emcc-version
  {
    echo "# Results of SDL2's configure checks (HAVE_* and friends) for Emscripten, loaded"
    echo "# with -C so SDL2 configures in seconds instead of minutes."
    echo "# Made by scripts/web/deps.sh from a real configure run. To regenerate (after a new"
    echo "# SDL2 or Emscripten, or new SDL2 options in deps.sh): delete this file and"
    echo "# build/web-deps/src/libsdl2, then run scripts/web/deps.sh; it configures without a"
    echo "# cache and writes this file again. deps.sh uses the file only for these versions:"
    echo "# sdl2=$2 emcc=$3"
    sed -nE 's/^((HAVE_|LIBC_IS_|STDC_HEADERS)[A-Za-z0-9_]*):INTERNAL=(.*)$/set(\1 "\3" CACHE INTERNAL "")/p' \
      "$1/CMakeCache.txt"
  } >"$sdl2_cache"
  log "wrote $sdl2_cache"
}
build_sdl2() {
  local version emcc_version
  version=$(source_version libsdl2)
  emcc_version=$(emcc -dumpversion)
  current sdl2 "$version" lib/libSDL2.a lib/cmake/SDL2/SDL2Config.cmake && return
  unready
  local dir build=$src/libsdl2/build cache=()
  dir=$(fetch libsdl2)
  if grep -qx "# sdl2=$version emcc=$emcc_version" "$sdl2_cache" 2>/dev/null; then
    cache=(-C "$sdl2_cache")
  elif [ -f "$sdl2_cache" ]; then
    log "$sdl2_cache is for another SDL2 or Emscripten; configuring without it (minutes)"
  else
    log "no SDL2 configure cache; configuring without one (minutes) and writing it"
  fi
  rm -rf "$build"
  emcmake cmake "${cache[@]}" -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${sdl2_options[@]}" >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; log "SDL2 configure failed (log: $build.log)"; exit 1; }
  [ -f "$sdl2_cache" ] || write_sdl2_cache "$build" "$version" "$emcc_version"
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; log "SDL2 build failed (log: $build.log)"; exit 1; }
  stamp sdl2 "$version"
}

# An imported target in prefix/lib/cmake/<package>/<package>Config.cmake.
write_config() { # package target "include dirs" "libraries (in link order)" [dependency package]
  local dir=$prefix/lib/cmake/$1
  mkdir -p "$dir"
  {
    echo "# Written by scripts/web/deps.sh."
    echo 'get_filename_component(_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)'
    [ -z "${5:-}" ] || echo "include(CMakeFindDependencyMacro)"$'\n'"find_dependency($5 CONFIG)"
    echo "if(NOT TARGET $2)"
    echo "  add_library($2 INTERFACE IMPORTED)"
    echo "  set_target_properties($2 PROPERTIES"
    echo "    INTERFACE_INCLUDE_DIRECTORIES \"$3\""
    echo "    INTERFACE_LINK_LIBRARIES \"$4\")"
    echo "endif()"
    echo "unset(_prefix)"
  } >"$dir/$1Config.cmake"
}

# Bullet: LinearMath, BulletCollision and BulletDynamics in single precision, like
# Debian's libbullet; headers in include/bullet as Debian lays them out.
build_bullet() {
  local version libs=(BulletDynamics BulletCollision LinearMath)
  version=$(source_version bullet)
  current bullet "$version" lib/libBulletDynamics.a lib/libBulletCollision.a lib/libLinearMath.a \
    include/bullet/btBulletDynamicsCommon.h lib/cmake/Bullet/BulletConfig.cmake && return
  unready
  local dir build=$src/bullet/build
  dir=$(fetch bullet)
  rm -rf "$build"
  { emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
      -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
      -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
      -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF &&
    cmake --build "$build" -j "$jobs" --target "${libs[@]}"; } >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; log "Bullet build failed (log: $build.log)"; exit 1; }
  rm -rf "$prefix/include/bullet"
  local part
  for part in LinearMath BulletCollision BulletDynamics; do
    (cd "$dir/src" && find "$part" -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  done
  install -m 644 "$dir"/src/btBulletCollisionCommon.h "$dir"/src/btBulletDynamicsCommon.h "$prefix/include/bullet/"
  for part in "${libs[@]}"; do install -m 644 "$build/src/$part/lib$part.a" "$prefix/lib/"; done
  write_config Bullet Bullet::Bullet '${_prefix}/include/bullet' \
    '${_prefix}/lib/libBulletDynamics.a;${_prefix}/lib/libBulletCollision.a;${_prefix}/lib/libLinearMath.a'
  stamp bullet "$version"
}

# SQLite: the amalgamation is generated on the host, then compiled with emcc without
# threads or extension loading. CMake's own FindSQLite3 finds it (SQLite::SQLite3).
sqlite_flags=(
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  # Behaviour Debian's libsqlite3 is built with.
  -DSQLITE_SECURE_DELETE -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_USE_URI=1
  -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_MAX_VARIABLE_NUMBER=250000
)
build_sqlite() {
  local version
  version=$(source_version sqlite3)
  current sqlite "$version" lib/libsqlite3.a include/sqlite3.h && return
  unready
  local dir build=$src/sqlite3/build
  dir=$(fetch sqlite3)
  rm -rf "$build"
  mkdir -p "$build"
  { (cd "$build" && "$dir/configure" && make -j "$jobs" sqlite3.c) &&
    emcc -O2 "${sqlite_flags[@]}" -c "$build/sqlite3.c" -o "$build/sqlite3.o" &&
    emar rcs "$build/libsqlite3.a" "$build/sqlite3.o"; } >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; log "SQLite build failed (log: $build.log)"; exit 1; }
  install -m 644 "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
  install -m 644 "$build/libsqlite3.a" "$prefix/lib/"
  stamp sqlite "$version"
}

# Compiles C/C++ sources in parallel into a static library.
archive() { # library objects-folder compiler flags... -- sources...
  local lib=$1 objects=$2 compiler=$3
  shift 3
  local flags=()
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$objects"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f=$1; shift; exec "$@" -c "$f" -o "'"$objects"'/$(basename "$f").o"' _ {} "$compiler" "${flags[@]}" ||
    return 1
  rm -f "$lib"
  emar rcs "$lib" "$objects"/*.o
}

# Dear ImGui: the core, the C++ string helpers, and the SDL2 and OpenGL ES 3 back-ends,
# in libimgui.a; headers in include/imgui and include/imgui/backends like libimgui-dev.
build_imgui() {
  local version
  version=$(source_version imgui)
  current imgui "$version" lib/libimgui.a include/imgui/imgui.h \
    include/imgui/backends/imgui_impl_sdl.h lib/cmake/imgui/imguiConfig.cmake && return
  unready
  local dir build=$src/imgui/build
  dir=$(fetch imgui)
  rm -rf "$build"
  mkdir -p "$build"
  archive "$build/libimgui.a" "$build/objects" em++ -O2 -DIMGUI_IMPL_OPENGL_ES3 \
    -I"$dir" -I"$prefix/include/SDL2" -- \
    "$dir"/imgui*.cpp "$dir"/misc/cpp/imgui_stdlib.cpp \
    "$dir"/backends/imgui_impl_sdl.cpp "$dir"/backends/imgui_impl_opengl3.cpp \
    >"$build.log" 2>&1 || { tail -n 30 "$build.log"; log "ImGui build failed (log: $build.log)"; exit 1; }
  rm -rf "$prefix/include/imgui"
  install -d "$prefix/include/imgui/backends"
  install -m 644 "$dir"/*.h "$dir"/misc/cpp/*.h "$prefix/include/imgui/"
  install -m 644 "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3.h \
    "$prefix/include/imgui/backends/"
  install -m 644 "$build/libimgui.a" "$prefix/lib/"
  write_config imgui imgui::imgui '${_prefix}/include/imgui;${_prefix}/include/imgui/backends' \
    '${_prefix}/lib/libimgui.a;SDL2::SDL2' SDL2
  printf '%s\n' 'set_property(TARGET imgui::imgui PROPERTY INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3)' \
    >>"$prefix/lib/cmake/imgui/imguiConfig.cmake"
  stamp imgui "$version"
}

# Header-only Debian libraries, reached through links/ so /usr/include never lands on a
# web include path, and stb_truetype's implementation (Debian's libstb holds it natively).
header_folders=(/usr/include/nlohmann /usr/include/CLI /usr/include/tweeny /usr/include/stb)
link_headers() {
  local folder
  mkdir -p "$links"
  for folder in "${header_folders[@]}"; do
    [ -d "$folder" ] || { log "missing $folder (is its -dev package installed?)"; exit 1; }
    local link=$links/$(basename "$folder")
    [ "$(readlink "$link")" = "$folder" ] || { unready; ln -sfn "$folder" "$link"; }
  done
  local version
  version=$(dpkg-query -W -f='${Version}' libstb-dev)
  current stb "$version" lib/libstb.a lib/cmake/stb/stbConfig.cmake && return
  unready
  local build=$src/stb
  rm -rf "$build"
  mkdir -p "$build"
  printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n' >"$build/stb_truetype.c"
  archive "$build/libstb.a" "$build/objects" emcc -O2 -I"$links/stb" -- "$build/stb_truetype.c" \
    >"$build.log" 2>&1 || { tail -n 30 "$build.log"; log "stb build failed (log: $build.log)"; exit 1; }
  install -m 644 "$build/libstb.a" "$prefix/lib/"
  write_config stb stb::stb '${_prefix}/../links/stb' '${_prefix}/lib/libstb.a'
  stamp stb "$version"
}

build_sdl2
build_bullet
build_sqlite
build_imgui
link_headers

# READY tells a waiting web build that every library above is in place.
(cd "$stamps" && for f in *; do echo "$f $(cat "$f")"; done) >"$prefix/READY.new"
mv "$prefix/READY.new" "$prefix/READY"
log "ready: $prefix"
