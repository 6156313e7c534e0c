# Whether every C++ source of the tree follows the tree's .clang-format.
# Run as: cmake -DROOT=<source dir> -DCLANG_FORMAT=<program> -P check_format.cmake
# Prints one line per file that differs (and how to mend it) and fails; a
# file may keep a part as written between "// clang-format off" and "on".
set(sources "")
foreach(dir app engine game tests bench fuzz tools)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.h")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
# One run over every file; each difference is a "file:line:col: error:" line.
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file ${sources}
  WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE errors)
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error:" hits "${errors}")
set(files "")
foreach(hit IN LISTS hits)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error:$" "" f "${hit}")
  list(APPEND files "${f}")
endforeach()
list(REMOVE_DUPLICATES files)
foreach(f IN LISTS files)
  message("${f}: not in the tree's format (clang-format -i ${f})")
endforeach()
list(LENGTH files bad)
if(NOT rc EQUAL 0 AND bad EQUAL 0)
  message(FATAL_ERROR "clang-format failed: ${errors}")
endif()
list(LENGTH sources total)
if(bad GREATER 0)
  message(FATAL_ERROR "${bad} of ${total} source(s) differ from .clang-format")
endif()
message("${total} sources follow .clang-format")
