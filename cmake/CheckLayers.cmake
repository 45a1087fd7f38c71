# Checks the includes of every room against the rooms it may reach.
#   cmake -DGRAPH=layers.txt -DSOURCE_DIR=<tree> [-DSTAMP=<file>] -P CheckLayers.cmake
# GRAPH has a line "room=reached;rooms;..." per room, the room itself among them. An
# include names a room when its folder is exactly that room's folder; includes of
# anything else (system headers, generated files, test helpers) are not judged.
# Fails with every offending include listed; on success touches STAMP.

cmake_minimum_required(VERSION 3.22)

if(NOT GRAPH OR NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs GRAPH and SOURCE_DIR")
endif()

file(STRINGS ${GRAPH} lines)
set(rooms)
foreach(line IN LISTS lines)
  string(FIND "${line}" "=" eq)
  string(SUBSTRING "${line}" 0 ${eq} room)
  math(EXPR rest "${eq} + 1")
  string(SUBSTRING "${line}" ${rest} -1 reached)
  string(MAKE_C_IDENTIFIER "${room}" key)
  set(reach_${key} "${reached}")
  list(APPEND rooms ${room})
endforeach()

set(faults "")
foreach(room IN LISTS rooms)
  string(MAKE_C_IDENTIFIER "${room}" key)
  file(GLOB files ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${include}")
      get_filename_component(folder "${header}" DIRECTORY)
      if(folder STREQUAL "" OR NOT folder IN_LIST rooms)
        continue()
      endif()
      if(NOT folder IN_LIST reach_${key})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(APPEND faults "  ${name} includes ${header}, but ${room}/ does not link ${folder}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up or sideways:\n${faults}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
