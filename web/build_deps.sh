#!/usr/bin/env bash
# Builds the game's libraries for the web (Emscripten, wasm32, static) from
# Debian's own source packages, at the versions the desktop build links,
# into a cache outside the tree that every later build reuses:
#
#   web/build_deps.sh            prints the prefix (building it first when missing)
#
# The cache folder (KIDSORT_WEB_CACHE, default ~/.cache/kidsort-web) holds
#   emscripten/        a writable copy of the toolchain's library cache and its config
#   src/<package>/     the unpacked sources
#   deps-<key>/        the installed prefix; <key> hashes the versions, the flags
#                      and this script, so a change to any of them builds afresh
#
# Nothing here downloads at build time but the source packages themselves, and
# those through apt-get from the machine's own Debian archive; no Emscripten
# "port" is ever used.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${KIDSORT_WEB_CACHE:-$HOME/.cache/kidsort-web}"
JOBS="${KIDSORT_JOBS:-4}"
say() { printf 'web-deps: %s\n' "$*" >&2; }
die() { printf 'web-deps: %s\n' "$*" >&2; exit 1; }

# The source packages and the binary package whose version they must match
# (the one the desktop build compiles against).
DEPS=(
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "freetype libfreetype-dev"
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "expat libexpat1-dev"
  "sqlite3 libsqlite3-dev"
  "nettle nettle-dev"
  "box2d libbox2d-dev"
  "pugixml libpugixml-dev"
  "nlohmann-json3 nlohmann-json3-dev"
  "glm libglm-dev"
)

# One set of flags for every library and the game (see web/dependencies.cmake):
# JS exceptions, and no threads unless KIDSORT_WEB_THREADS=1 (a threaded
# build, kept for measuring: wasm-ld refuses to mix objects with and without
# -pthread, so every library is built again for it).
CFLAGS_WEB="-O2 -fexceptions"
SDL_THREADS=OFF
if [[ "${KIDSORT_WEB_THREADS:-0}" == "1" ]]; then CFLAGS_WEB+=" -pthread"; SDL_THREADS=ON; fi

source "$ROOT/web/emscripten_env.sh"
emscripten_env "$CACHE"

versions=""
for d in "${DEPS[@]}"; do
  set -- $d
  v="$(dpkg-query -W -f='${Version}' "$2" 2>/dev/null)" || die "$2 is not installed (the desktop build's packages come first: ./setup.sh test)"
  versions+="$1=$v;"
done
key="$( { echo "$versions"; echo "$CFLAGS_WEB"; emcc --version | head -1; cat "$ROOT/web/build_deps.sh" "$ROOT/web/emscripten_env.sh"; } | sha256sum | cut -c1-16)"
PREFIX="$CACHE/deps-$key"
if [[ -f "$PREFIX/.complete" ]]; then echo "$PREFIX"; exit 0; fi

say "building the web libraries into $PREFIX (once; later builds reuse them)"
# A build stopped half-way goes on from the first library not finished.
mkdir -p "$PREFIX"/{lib,include}
SRC="$CACHE/src"; mkdir -p "$SRC"

# A deb-src list of our own made from the machine's deb lines, its own lists
# folder: the system's apt configuration is left alone.
APT="$CACHE/apt"; mkdir -p "$APT/lists/partial" "$APT/archives"
: > "$APT/sources.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] || continue
  # Only the stanzas of Debian's own archive (signed by its keyring).
  awk 'BEGIN{RS="";ORS="\n\n"} /debian-archive-keyring/ {gsub(/Types: deb/,"Types: deb-src"); print}' "$f" >> "$APT/sources.sources"
done
if [[ -f /etc/apt/sources.list ]]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$APT/sources.list" || true
fi
[[ -s "$APT/sources.sources" || -s "$APT/sources.list" ]] || die "no Debian archive found in /etc/apt to fetch sources from"
APTOPT=(-o Dir::Etc::sourcelist="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/parts"
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache::Archives="$APT/archives"
        -o APT::Sandbox::User=root)
mkdir -p "$APT/parts"; cp "$APT/sources.sources" "$APT/parts/debian.sources"; touch "$APT/sources.list"
command -v dpkg-source >/dev/null || die "dpkg-source is missing (Debian package dpkg-dev)"
if [[ ! -f "$APT/updated" ]] || [[ -n "$(find "$APT/updated" -mmin +1440)" ]]; then
  apt-get "${APTOPT[@]}" update -qq </dev/null >&2
  touch "$APT/updated"
fi

# The archive keeps only the newest revision of a version: when the exact
# installed one is gone (a point release replaced it), the newest source with
# the same upstream version is taken, and said.
pickver() {  # pickver SOURCE VERSION -> the version to fetch
  local pkg="$1" ver="$2" have
  have="$(apt-cache "${APTOPT[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p')"
  if grep -qxF "$ver" <<<"$have"; then echo "$ver"; return; fi
  local up="${ver%-*}" best=""
  for v in $have; do
    [[ "${v%-*}" == "$up" ]] || continue
    if [[ -z "$best" ]] || dpkg --compare-versions "$v" gt "$best"; then best="$v"; fi
  done
  [[ -n "$best" ]] || die "no source of $pkg $up in the archive"
  say "$pkg $ver is no longer in the archive; building $best (same upstream version)"
  echo "$best"
}

fetch() {  # fetch SOURCE VERSION -> prints the unpacked folder
  local pkg="$1" ver="$2" dir="$SRC/$1-$2"
  if [[ ! -d "$dir" ]]; then
    local dl="$SRC/dl-$pkg"; rm -rf "$dl"; mkdir -p "$dl"
    (cd "$dl" && apt-get "${APTOPT[@]}" source --download-only -qq "$pkg=$ver" </dev/null >&2)
    (cd "$dl" && dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
    rm -rf "$dl"
  fi
  echo "$dir"
}

srcver() {  # the source version behind a binary package's installed version
  dpkg-query -W -f='${source:Version}' "$1"
}

EMCMAKE=(emcmake cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
         -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF
         -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB")
cmake_build() {  # cmake_build SRC BUILD [args...]
  local s="$1" b="$2"; shift 2
  "${EMCMAKE[@]}" -S "$s" -B "$b" "$@" >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; die "configure of $s failed ($b.log)"; }
  cmake --build "$b" -j"$JOBS" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; die "build of $s failed ($b.log)"; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; die "install of $s failed ($b.log)"; }
}
BUILD="$CACHE/build-$key"; mkdir -p "$BUILD"
export CFLAGS="$CFLAGS_WEB" CXXFLAGS="$CFLAGS_WEB"

for d in "${DEPS[@]}"; do
  set -- $d
  pkg="$1"; ver="$(pickver "$1" "$(srcver "$2")")"
  if [[ -f "$PREFIX/.done-$pkg" ]]; then continue; fi
  say "$pkg $ver"
  s="$(fetch "$pkg" "$ver")"
  b="$BUILD/$pkg"
  case "$pkg" in
    zlib)
      # Its CMake wants win32/zlib1.rc, which Debian's dfsg tarball lacks.
      rm -rf "$b"; cp -a "$s" "$b"
      (cd "$b" && emconfigure ./configure --static --prefix="$PREFIX" >"$b.log" 2>&1 && emmake make -j"$JOBS" libz.a >>"$b.log" 2>&1 && emmake make install >>"$b.log" 2>&1) \
        || { tail -30 "$b.log" >&2; die "zlib failed"; } ;;
    libpng1.6)
      cmake_build "$s" "$b" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DHAVE_LD_VERSION_SCRIPT=OFF \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" ;;
    freetype)
      cmake_build "$s" "$b" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" ;;
    libsdl2)
      cmake_build "$s" "$b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS="$SDL_THREADS" ;;
    libsdl2-image)
      cmake_build "$s" "$b" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" ;;
    libsdl2-mixer)
      # WAVE and Ogg (its built-in stb_vorbis) only: nothing else to link.
      cmake_build "$s" "$b" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF ;;
    libsdl2-ttf)
      cmake_build "$s" "$b" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
        -Dfreetype_DIR="$PREFIX/lib/cmake/freetype" ;;
    expat)
      # Debian's backported fix tests `#if XML_DTD == 1`; the CMake header
      # writes a bare `#define XML_DTD`: give it the value 1.
      "${EMCMAKE[@]}" -S "$s/expat" -B "$b" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF >"$b.log" 2>&1 || die "configure of expat failed ($b.log)"
      sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$b/expat_config.h"
      grep -q '^#define XML_DTD 1$' "$b/expat_config.h" || die "expat: no XML_DTD line to fix in $b/expat_config.h"
      cmake --build "$b" -j"$JOBS" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 \
        || { tail -30 "$b.log" >&2; die "build of expat failed ($b.log)"; } ;;
    sqlite3)
      # BCC builds its build-time helpers for this machine; only the library
      # is made (its parser generator would otherwise be built as wasm).
      rm -rf "$b"; mkdir -p "$b"
      (cd "$b" && emconfigure "$s/configure" --host=wasm32-unknown-emscripten BCC=gcc --disable-tcl \
          --disable-load-extension --disable-shared --enable-static --disable-readline --disable-threadsafe \
          --prefix="$PREFIX" >"$b.log" 2>&1 \
        && emmake make CROSS_BUILDING=yes -j"$JOBS" libsqlite3.la >>"$b.log" 2>&1 \
        && cp .libs/libsqlite3.a "$PREFIX/lib/" && cp sqlite3.h "$s/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null \
        || cp sqlite3.h "$PREFIX/include/") || { tail -30 "$b.log" >&2; die "sqlite3 failed"; }
      [[ -f "$PREFIX/lib/libsqlite3.a" ]] || die "sqlite3 failed ($b.log)" ;;
    nettle)
      rm -rf "$b"; cp -a "$s" "$b"
      (cd "$b" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-assembler --disable-public-key \
          --disable-documentation --disable-fat --disable-shared --enable-static --prefix="$PREFIX" >"$b.log" 2>&1 \
        && emmake make -j"$JOBS" libnettle.a >>"$b.log" 2>&1 && cp libnettle.a "$PREFIX/lib/" \
        && mkdir -p "$PREFIX/include/nettle" && cp ./*.h "$PREFIX/include/nettle/") \
        || { tail -30 "$b.log" >&2; die "nettle failed"; } ;;
    box2d)
      cmake_build "$s" "$b" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    pugixml)
      cmake_build "$s" "$b" -DPUGIXML_BUILD_TESTS=OFF ;;
    nlohmann-json3)
      cmake_build "$s" "$b" -DJSON_BuildTests=OFF -DJSON_Install=ON ;;
    glm)
      # Header-only; its headers are all the game uses.
      cp -a "$s/glm" "$PREFIX/include/" ;;
  esac
  touch "$PREFIX/.done-$pkg"
done

rm -rf "$BUILD"
{ echo "$versions"; echo "flags: $CFLAGS_WEB"; } > "$PREFIX/.complete"
echo "$PREFIX"
