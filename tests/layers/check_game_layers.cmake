# Keeps the game's rooms in layers: a file in game/ROOM/ may include only its
# own room's headers, those of the rooms listed for ROOM below and the two
# headers at the top of game/ (register.h, scene_numbers.h); never app/, and
# never SDL or Box2D (the game talks to the engine's own types). A room
# missing from the table is refused too, so a new folder needs a line.
#
#   cmake -DROOT=<source dir> -P check_game_layers.cmake
#
# The order, from the ground up: common (saved keys, music and sounds); the
# play field; the level set-up, which dresses the play field; the toy room
# and the shell (menu, scene changes, parents' zone), each on common alone;
# autoplay, which plays all of them, on top.

cmake_minimum_required(VERSION 3.16)

set(allowed_common    "")
set(allowed_playfield "common")
set(allowed_levels    "common;playfield")
set(allowed_toyroom   "common")
set(allowed_shell     "common")
set(allowed_autoplay  "common;playfield;levels;toyroom;shell")

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source dir>")
endif()

set(faults 0)
file(GLOB_RECURSE sources RELATIVE "${ROOT}/game" "${ROOT}/game/*/*.h" "${ROOT}/game/*/*.cpp")
foreach(rel IN LISTS sources)
  string(REGEX MATCH "^[^/]+" room "${rel}")
  if(NOT DEFINED allowed_${room})
    message("game/${rel}: room \"${room}\" has no place in the layer table")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${ROOT}/game/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" target "${line}")
    if(target MATCHES "^app/")
      message("game/${rel}: includes ${target}; the game knows nothing of the program above it")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "^(SDL|box2d/)")
      message("game/${rel}: includes ${target}; the game talks to the engine, not to its libraries")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "^game/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(NOT to STREQUAL room AND NOT to IN_LIST allowed_${room})
        set(lower "${allowed_${room}}")
        if(lower STREQUAL "")
          set(lower "nothing")
        endif()
        string(REPLACE ";" ", " lower "${lower}")
        message("game/${rel}: includes ${target}; beside its own room, ${room} may include ${lower}")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the game's layers")
endif()
