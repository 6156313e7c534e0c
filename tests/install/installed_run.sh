#!/bin/sh
# Installs the build into a temporary prefix, moves the prefix elsewhere (an
# installed kidsort finds its assets from its own place) and runs the
# installed program headless: it must start the game scene, draw it and stay
# quiet on the terminal.
#   installed_run.sh BUILD_DIR CMAKE
set -eu
build=$1
cmake=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kidsort_install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_run: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.txt" || { cat "$work/install.txt"; fail "install failed"; }
mv "$work/prefix" "$work/moved"
p="$work/moved"
for f in bin/kidsort share/kidsort/scenes/scene3.xml share/applications/org.kidsort.kidsort.desktop \
         share/metainfo/org.kidsort.kidsort.metainfo.xml share/man/man6/kidsort.6; do
  [ -e "$p/$f" ] || fail "missing $f"
done
if [ -e "$build/assets/.generated" ]; then
  for px in 16 22 24 32 48 64 128 256 512; do
    [ -s "$p/share/icons/hicolor/${px}x${px}/apps/kidsort.png" ] || fail "missing the ${px} pixel icon"
  done
  [ -s "$p/share/icons/hicolor/scalable/apps/kidsort.svg" ] || fail "missing the scalable icon"
fi
# Nothing of CMake's own bookkeeping is installed with the assets.
[ ! -e "$p/share/kidsort/CMakeFiles" ] && [ ! -e "$p/share/kidsort/cmake_install.cmake" ] || fail "build files installed"

# The run must not lean on the build tree's asset folder.
unset KIDSORT_ASSETS
cd "$work"
status=0
"$p/bin/kidsort" --headless --scene 3 --set game_type=1 --frames 120 --seed 5 --data-dir "$work/data" \
  --dump-state "$work/dump.json" --screenshot "$work/shot.png" >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err.txt"; fail "the installed program exited with $status"; }
[ ! -s "$work/out.txt" ] && [ ! -s "$work/err.txt" ] || { cat "$work/out.txt" "$work/err.txt"; fail "the terminal was not quiet"; }
grep -q '"scene": *3' "$work/dump.json" || fail "the dump does not show the game scene"
grep -q '"Item1"' "$work/dump.json" || fail "the game scene has no items"
[ -s "$work/shot.png" ] || fail "no screenshot"
"$p/bin/kidsort" --version | grep -q "^kidsort " || fail "--version"
echo "installed_run: the relocated install runs"
