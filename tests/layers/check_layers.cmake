# Keeps the rooms of the engine and of the game in layers: a file in
# TREE/ROOM/ may include only its own room's headers and those of the rooms
# listed for ROOM below. A room missing from its table is refused too, so a
# new folder needs a line.
#
#   cmake -DROOT=<source dir> [-DTREE=engine|game] -P check_layers.cmake
#
# engine/, from the ground up: core; data; platform; ui; render; audio and
# physics; animation and resources; the root (engine/*.cpp) on top. No room
# includes the composition root (the files at the top of engine/), nor game/
# or app/.
#
# game/, from the ground up: common (saved keys, music and sounds); the play
# field; the level set-up, which dresses the play field; the toy room and the
# shell (menu, scene changes, parents' zone), each on common alone; autoplay,
# which plays all of them, on top. Every room may include the two headers at
# the top of game/ (register.h, scene_numbers.h); none includes app/, SDL or
# Box2D (the game talks to the engine's own types).
#
# Game code reaches the engine through the context of its scene
# (engine/core/context.h): no game file but autoplay's (which drives the
# engine it is handed) includes the composition root's header engine/engine.h,
# and none calls its shortcuts for tests and tools (eng::engine(),
# eng::find(...), eng::scene(), eng::deltaTime(), ...) or Engine::get() /
# Engine::exists().
# The files at the top of game/ are held to that too.

cmake_minimum_required(VERSION 3.16)

set(engine_core      "")
set(engine_data      "core")
set(engine_platform  "core;data")
set(engine_ui        "core;data;platform")
set(engine_render    "core;data;platform;ui")
set(engine_audio     "core;data")
set(engine_physics   "core;data;platform;render")
set(engine_animation "core;data;platform;ui;render")
set(engine_resources "core;data;platform;ui;render;audio")

set(game_common    "")
set(game_playfield "common")
set(game_levels    "common;playfield")
set(game_toyroom   "common")
set(game_shell     "common")
set(game_autoplay  "common;playfield;levels;toyroom;shell")

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source dir>")
endif()
if(NOT TREE)
  set(TREE engine)
endif()
if(NOT TREE MATCHES "^(engine|game)$")
  message(FATAL_ERROR "TREE is engine or game")
endif()

# Why an include (by a file of `room`) that is not of a room is refused, or ""
# when it is fine.
function(outside_rule target room out)
  set(why "")
  if(TREE STREQUAL "engine")
    if(target MATCHES "^(game|app)/")
      set(why "the engine knows nothing above it")
    elseif(target MATCHES "^engine/[^/]+$")
      set(why "it is the composition root's")
    endif()
  else()
    if(target MATCHES "^app/")
      set(why "the game knows nothing of the program above it")
    elseif(target MATCHES "^(SDL|box2d/)")
      set(why "the game talks to the engine, not to its libraries")
    elseif(target STREQUAL "engine/engine.h" AND NOT room STREQUAL "autoplay")
      set(why "it is the composition root's; game code reaches the engine through its context (engine/core/context.h)")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(faults 0)
file(GLOB_RECURSE sources RELATIVE "${ROOT}/${TREE}" "${ROOT}/${TREE}/*/*.h" "${ROOT}/${TREE}/*/*.cpp")
foreach(rel IN LISTS sources)
  string(REGEX MATCH "^[^/]+" room "${rel}")
  if(NOT DEFINED ${TREE}_${room})
    message("${TREE}/${rel}: room \"${room}\" has no place in the layer table")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${ROOT}/${TREE}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" target "${line}")
    outside_rule("${target}" "${room}" why)
    if(NOT why STREQUAL "")
      message("${TREE}/${rel}: includes ${target}; ${why}")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "^${TREE}/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(NOT to STREQUAL room AND NOT to IN_LIST ${TREE}_${room})
        set(lower "${${TREE}_${room}}")
        if(lower STREQUAL "")
          set(lower "nothing")
        endif()
        string(REPLACE ";" ", " lower "${lower}")
        message("${TREE}/${rel}: includes ${target}; beside its own room, ${room} may include ${lower}")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

# Game code that reaches the engine through a global: every room (autoplay
# too: it uses the engine it is handed) and the files at the top of game/
# (which are in no room's table).
set(reaches 0)
if(TREE STREQUAL "game")
  set(global_call "eng::(engine|find|scene|deltaTime|timeSinceLevelLoad|destroy|instantiate)\\(|Engine::(get|exists)\\(")
  file(GLOB top RELATIVE "${ROOT}/game" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
  foreach(rel IN LISTS top)
    file(STRINGS "${ROOT}/game/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/engine\\.h[\">]")
    if(includes)
      message("game/${rel}: includes engine/engine.h; it is the composition root's; game code reaches the engine through its context (engine/core/context.h)")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
  foreach(rel IN LISTS sources top)
    file(STRINGS "${ROOT}/game/${rel}" calls REGEX "${global_call}")
    foreach(line IN LISTS calls)
      string(REGEX MATCH "${global_call}" call "${line}")
      message("game/${rel}: calls ${call}...); components use their context(), scene() or the service they are given")
      math(EXPR reaches "${reaches} + 1")
    endforeach()
  endforeach()
endif()

set(summary "")
if(faults GREATER 0)
  list(APPEND summary "${faults} include(s) break the ${TREE}'s layers")
endif()
if(reaches GREATER 0)
  list(APPEND summary "${reaches} global call(s)")
endif()
if(summary)
  string(JOIN "; " text ${summary})
  message(FATAL_ERROR "${text}")
endif()
