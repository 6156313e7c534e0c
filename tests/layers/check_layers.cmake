# Keeps the engine's rooms in layers: a file in engine/ROOM/ may include only
# its own room's headers and those of the rooms listed for ROOM below, never
# the composition root (the files at the top of engine/) nor game/ or app/.
# A room missing from the table is refused too, so a new folder needs a line.
#
#   cmake -DROOT=<source dir> -P check_layers.cmake
#
# The order, from the ground up: core; data; platform; ui; render; audio and
# physics; animation and resources; the root (engine/*.cpp) on top.

cmake_minimum_required(VERSION 3.16)

set(allowed_core      "")
set(allowed_data      "core")
set(allowed_platform  "core;data")
set(allowed_ui        "core;data;platform")
set(allowed_render    "core;data;platform;ui")
set(allowed_audio     "core;data")
set(allowed_physics   "core;data;platform;render")
set(allowed_animation "core;data;platform;ui;render")
set(allowed_resources "core;data;platform;ui;render;audio")

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source dir>")
endif()

set(faults 0)
file(GLOB_RECURSE sources RELATIVE "${ROOT}/engine" "${ROOT}/engine/*/*.h" "${ROOT}/engine/*/*.cpp")
foreach(rel IN LISTS sources)
  string(REGEX MATCH "^[^/]+" room "${rel}")
  if(NOT DEFINED allowed_${room})
    message("engine/${rel}: room \"${room}\" has no place in the layer table")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${ROOT}/engine/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    if(target MATCHES "^(game|app)/")
      message("engine/${rel}: includes ${target}; the engine knows nothing above it")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "^engine/([^/]+)$")
      message("engine/${rel}: includes the composition root's ${target}")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "^engine/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(NOT to STREQUAL room AND NOT to IN_LIST allowed_${room})
        set(lower "${allowed_${room}}")
        if(lower STREQUAL "")
          set(lower "nothing")
        endif()
        string(REPLACE ";" ", " lower "${lower}")
        message("engine/${rel}: includes ${target}; beside its own room, ${room} may include ${lower}")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the engine's layers")
endif()
