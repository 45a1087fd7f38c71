# Each folder of the program and of the platform is a room: one static library built
# from every source file in the folder, linking only the rooms below it. A file may
# include headers of its own room and of the rooms its library reaches through its
# links; the layer check below fails the build on any other include of a room.

# ferrolind_room(TARGET DIR [LINKS room-targets...] [PRIVATE libraries...])
function(ferrolind_room target dir)
  cmake_parse_arguments(ROOM "" "" "LINKS;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ROOM_LINKS} PRIVATE ${ROOM_PRIVATE})
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${dir})
  set_target_properties(${target} PROPERTIES FERROLIND_ROOM ${room})
  set_property(GLOBAL APPEND PROPERTY FERROLIND_ROOM_TARGETS ${target})
endfunction()

# The rooms `target` reaches through its links, itself included, into `out`.
function(_ferrolind_reached_rooms target out)
  set(seen)
  set(pending ${target})
  set(rooms)
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(room ${current} FERROLIND_ROOM)
    if(room)
      list(APPEND rooms ${room})
    endif()
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${rooms} PARENT_SCOPE)
endfunction()

# Writes the rooms and what each may include, and adds the build step that checks every
# room's includes against it. Call once, after every room is defined.
function(ferrolind_check_layers)
  get_property(targets GLOBAL PROPERTY FERROLIND_ROOM_TARGETS)
  set(graph "")
  set(room_files)
  foreach(target IN LISTS targets)
    get_target_property(room ${target} FERROLIND_ROOM)
    _ferrolind_reached_rooms(${target} reached)
    string(APPEND graph "${room}=${reached}\n")
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${room}/*.h ${PROJECT_SOURCE_DIR}/${room}/*.cpp)
    list(APPEND room_files ${files})
  endforeach()
  set(graph_file ${PROJECT_BINARY_DIR}/layers.txt)
  file(WRITE ${graph_file} "${graph}")
  set(stamp ${PROJECT_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph_file} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${room_files} ${graph_file} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that every room includes only rooms below it"
    VERBATIM)
  add_custom_target(check_layers ALL DEPENDS ${stamp})
  # Nothing is compiled before the layers are known to be right.
  foreach(target IN LISTS targets)
    add_dependencies(${target} check_layers)
  endforeach()
endfunction()
