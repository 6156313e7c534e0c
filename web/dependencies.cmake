# The libraries of a web build (Emscripten), built statically by
# web/build_deps.sh into KIDSORT_WEB_DEPS. They are given the target names the
# desktop build gets from pkg-config, so the rest of the build is the same.
#
# pkg-config is not used: the static builds of SDL2_image, SDL2_mixer,
# SDL2_ttf and box2d write no .pc file, and Emscripten's own sysroot maps
# SDL2 to its downloading "port". Every library is named by its full path.
if(NOT KIDSORT_WEB_DEPS OR NOT EXISTS ${KIDSORT_WEB_DEPS}/.complete)
  message(FATAL_ERROR "A web build needs -DKIDSORT_WEB_DEPS=<prefix made by web/build_deps.sh> (./setup.sh web does it)")
endif()
set(_web ${KIDSORT_WEB_DEPS})

# SDL2's headers come with -I, not -isystem: Emscripten puts its own
# sysroot's SDL 1 headers (include/SDL) first among the system folders,
# where <SDL.h> would be found before SDL2's.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

function(kidsort_web_library target)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS A_LIBS)
    if(NOT EXISTS ${_web}/lib/${l})
      message(FATAL_ERROR "web library ${_web}/lib/${l} is missing (run web/build_deps.sh)")
    endif()
    list(APPEND libs ${_web}/lib/${l})
  endforeach()
  set(incs ${_web}/include)
  foreach(i IN LISTS A_INCLUDES)
    list(APPEND incs ${_web}/include/${i})
  endforeach()
  # The common folder is a system one (no warnings from the libraries'
  # headers, glm's above all); the SDL2 and freetype2 folders are not (see
  # CMAKE_NO_SYSTEM_FROM_IMPORTED below).
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_web}/include"
    INTERFACE_LINK_LIBRARIES "${libs};${A_DEPS}")
endfunction()

kidsort_web_library(PkgConfig::ZLIB LIBS libz.a)
kidsort_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES SDL2)
kidsort_web_library(PkgConfig::PNG LIBS libpng16.a DEPS PkgConfig::ZLIB)
kidsort_web_library(PkgConfig::FREETYPE LIBS libfreetype.a INCLUDES freetype2 DEPS PkgConfig::ZLIB)
kidsort_web_library(PkgConfig::SDL2_IMAGE LIBS libSDL2_image.a INCLUDES SDL2 DEPS PkgConfig::PNG PkgConfig::SDL2)
kidsort_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES SDL2 DEPS PkgConfig::SDL2)
kidsort_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a INCLUDES SDL2 DEPS PkgConfig::FREETYPE PkgConfig::SDL2)
kidsort_web_library(PkgConfig::SQLITE3 LIBS libsqlite3.a)
kidsort_web_library(PkgConfig::PUGIXML LIBS libpugixml.a)
kidsort_web_library(PkgConfig::EXPAT LIBS libexpat.a)
kidsort_web_library(PkgConfig::BOX2D LIBS libbox2d.a)
kidsort_web_library(PkgConfig::NETTLE LIBS libnettle.a)
add_library(PNG::PNG ALIAS PkgConfig::PNG)
kidsort_web_library(nlohmann_json::nlohmann_json)
kidsort_web_library(glm::glm)
# Threads come with -pthread (below) or not at all.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)


# Every object of the web build, the game's as the libraries' (web/build_deps.sh):
#  - JS exceptions: the default (-fignore-exceptions) aborts at any throw, and
#    -fwasm-exceptions is broken in Emscripten 3.1.6 (with -pthread); the
#    engine catches what components throw. About 8 % more wasm.
#  - no threads: see web/CMakeLists.txt for why; the engine's workers are
#    replaced by work between frames (KIDSORT_NO_THREADS).
#  - the font is packed with the assets (the page has no system fonts).
#  - clang 14 warns at every coroutine that it finds the experimental
#    coroutine_traits, which is what libc++ 13 has (engine/core/coroutine.h).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
add_compile_definitions(KIDSORT_FONT_FOLDER="/assets/Fonts")
# The threaded build, kept only to measure against (web/CMakeLists.txt says
# why the page has none): every object with -pthread, libraries built so by
# KIDSORT_WEB_THREADS=1 web/build_deps.sh, a pool so that the workers start
# without waiting for the page's event loop; it needs a cross-origin
# isolated page (COOP and COEP headers).
option(KIDSORT_WEB_THREADS "a web build with threads (for measuring; needs COOP/COEP headers)" OFF)
if(KIDSORT_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread -sPTHREAD_POOL_SIZE=4)
else()
  add_compile_definitions(KIDSORT_NO_THREADS)
endif()
