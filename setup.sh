#!/usr/bin/env bash
# kidsort set-up for a fresh Debian machine: installs the packages that are
# missing, builds, then starts the game or runs the whole test suite.
#
#   ./setup.sh play [kidsort options...]   build and play (options go to the game)
#   ./setup.sh test                        build and run every test
#   ./setup.sh package                     build the Debian package (kidsort_VERSION_ARCH.deb)
#
# Environment switches (used by .ci/run):
#   KIDSORT_SANITIZE=1   build with AddressSanitizer + UBSan (into build-ci/)
#   KIDSORT_WERROR=1     warnings are errors (into build-ci/)
#   KIDSORT_BUILD_DIR    build somewhere else than build/ or build-ci/
#   KIDSORT_JOBS         parallel jobs (default: the number of processors)
#   KIDSORT_COMPILER=clang  build with clang/clang++ (into a folder ending in -clang)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev
  libbox2d-dev libpugixml-dev libexpat1-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nettle-dev
  fonts-dejavu-core
  # the asset generators: pictures from SVG, synthesised and spoken sounds
  python3 librsvg2-bin sox festival festvox-us-slt-hts
  # the voice check of tools/voice_check.py (a speech recogniser)
  pocketsphinx pocketsphinx-en-us
  # checks of the launcher entry and the AppStream metainfo
  desktop-file-utils appstream
  # a screen for the tests of a real window (a window manager is not needed)
  xvfb
)

# A second compiler catches what the first lets through.
if [[ "${KIDSORT_COMPILER:-}" == "clang" ]]; then PACKAGES+=(clang); fi

say() { printf 'setup: %s\n' "$*"; }
die() { printf 'setup: %s\n' "$*" >&2; exit 1; }

usage() {
  cat <<'TEXT'
usage: ./setup.sh play [kidsort options...]   install what is missing, build, play
       ./setup.sh test                        install what is missing, build, run every test
       ./setup.sh package                     install what is missing, build, make the Debian package
switches: KIDSORT_SANITIZE=1 KIDSORT_WERROR=1 (build in build-ci/), KIDSORT_COMPILER=clang, KIDSORT_BUILD_DIR, KIDSORT_JOBS
TEXT
}

on() { [[ "${1:-0}" != "0" && -n "${1:-}" ]]; }

install_missing() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    say "not a Debian system: make sure these (or your system's equivalents) are installed: ${PACKAGES[*]}"
    return 0
  fi
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  if [[ "$(id -u)" != "0" ]]; then
    say "missing Debian packages; install them with:"
    printf '  sudo apt-get update && sudo apt-get install -y %s\n' "${missing[*]}"
    say "then run this command again."
    exit 1
  fi
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update </dev/null
  apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
}

build() {
  local sanitize=OFF werror=OFF dir="$ROOT/build"
  if on "${KIDSORT_SANITIZE:-}"; then sanitize=ON; fi
  if on "${KIDSORT_WERROR:-}"; then werror=ON; fi
  if [[ $sanitize == ON || $werror == ON ]]; then dir="$ROOT/build-ci"; fi
  local compiler=()
  if [[ "${KIDSORT_COMPILER:-}" == "clang" ]]; then
    dir="$dir-clang"
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  elif [[ -n "${KIDSORT_COMPILER:-}" ]]; then
    die "KIDSORT_COMPILER: only clang is known (unset it for the default compiler)"
  fi
  BUILD_DIR="${KIDSORT_BUILD_DIR:-$dir}"
  JOBS="${KIDSORT_JOBS:-$(nproc 2>/dev/null || echo 2)}"

  say "building in $BUILD_DIR (sanitizers $sanitize, warnings as errors $werror)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIDSORT_SANITIZE="$sanitize" -DKIDSORT_WERROR="$werror" "${compiler[@]}"
  cmake --build "$BUILD_DIR" -j"$JOBS"
}

cmd="${1:-}"
case "$cmd" in
  play | test | package) shift ;;
  -h | --help | help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

install_missing
build

case "$cmd" in
  play)
    headless=0
    for a in "$@"; do [[ "$a" == "--headless" ]] && headless=1; done
    if ((headless == 0)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
      say "no display found (DISPLAY and WAYLAND_DISPLAY are empty); the window may not open."
      say "without a screen, try: xvfb-run ./setup.sh play, or ./setup.sh play --headless --frames 600"
    fi
    exec "$BUILD_DIR/app/kidsort" "$@"
    ;;
  test)
    if on "${KIDSORT_SANITIZE:-}"; then
      export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
      export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
    fi
    cd "$BUILD_DIR"
    ctest --output-on-failure -j"$JOBS" </dev/null
    ;;
  package)
    cd "$BUILD_DIR"
    rm -f kidsort_*.deb
    cpack -G DEB >/dev/null
    deb="$(ls "$BUILD_DIR"/kidsort_*.deb)"
    say "package: $deb"
    say "install it with: sudo apt-get install $deb"
    ;;
esac
