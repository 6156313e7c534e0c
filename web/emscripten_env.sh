# Sourced by the web build scripts: makes Debian's Emscripten usable here.
#   emscripten_env CACHE_FOLDER
emscripten_env() {
  local cache="$1/emscripten"
  command -v emcc >/dev/null || { echo "web: emcc is missing (Debian package emscripten)" >&2; return 1; }
  # Debian's config freezes its read-only library cache (EM_FROZEN_CACHE=0
  # does not help: the string "0" counts as true), so the build uses a
  # config of its own with a writable copy of that cache.
  if [[ ! -f "$cache/.copied" ]]; then
    rm -rf "$cache"; mkdir -p "$cache"
    cp -a /usr/share/emscripten/cache "$cache/cache"
    # The cache's SDL2 CMake config maps find_package(SDL2) to the SDL2
    # "port", which downloads: our own SDL2 build is found instead.
    rm -rf "$cache/cache/sysroot/lib/cmake/SDL2"
    touch "$cache/.copied"
  fi
  sed -e "s|^FROZEN_CACHE.*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten > "$cache/config"
  # (Debian's file ends without a newline.)
  printf "\nCACHE = '%s'\nPORTS = '%s'\n" "$cache/cache" "$cache/ports" >> "$cache/config"
  export EM_CONFIG="$cache/config"
  # Debian's node-acorn lives in /usr/share/nodejs, which the machine's node
  # does not search: every link at -O1 or more needs it.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
}
