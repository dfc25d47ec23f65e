# Layering by include path. Every target compiles against staged include roots in the build folder that
# hold only the source folders its layer may use, so an engine file that includes a game header (or a
# game file that includes the desktop layer) fails to compile. The roots are folders of symbolic links
# into src/, so includes keep their spelling ("platform/core/World.h", "player/PlayerController.h") and a
# quoted include relative to the including file still works.
#
#   engine   src/platform/* but sdl       -> include/engine/platform/<folder>
#   game     src/<game folder>            -> include/game/<folder>
#   desktop  src/platform/sdl             -> include/desktop/platform/sdl
#   app      src/app                      -> include/app/app
#
# Inside the engine and the game each folder has a root of its own that holds only the folders below it
# (cmake/Walls.cmake): include/walls/platform-<folder>/platform/<folder below> for the engine's,
# include/walls/<folder>/<folder below> (beside the engine's root) for the game's.

include(${CMAKE_CURRENT_LIST_DIR}/Walls.cmake)
gobble_walls_folders(GOBBLE_GAME_WALLS GOBBLE_GAME_DIRS)
gobble_walls_folders(GOBBLE_ENGINE_WALLS GOBBLE_ENGINE_DIRS)
set(GOBBLE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# Links are only rewritten when they point elsewhere, so a reconfigure leaves the tree (and ccache) alone.
function(_gobble_stage_link link target)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} _old)
    if(_old STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# A folder that is gone leaves no dangling link behind.
file(GLOB _staged ${GOBBLE_INCLUDE_ROOT}/*/* ${GOBBLE_INCLUDE_ROOT}/*/platform/* ${GOBBLE_INCLUDE_ROOT}/walls/*/*
     ${GOBBLE_INCLUDE_ROOT}/walls/*/platform/*)
foreach(_link ${_staged})
  if(IS_SYMLINK ${_link} AND NOT EXISTS ${_link})
    file(REMOVE ${_link})
  endif()
endforeach()

file(GLOB _platform_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*)
foreach(_dir ${_platform_dirs})
  get_filename_component(_name ${_dir} NAME)
  if(IS_DIRECTORY ${_dir} AND NOT _name STREQUAL "sdl")
    _gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/engine/platform/${_name} ${_dir})
  endif()
endforeach()
# Globbed (not tested one by one) so that a game folder made later, even one with headers only, brings
# its link at the next build.
file(GLOB _src_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*)
foreach(_dir ${_src_dirs})
  get_filename_component(_name ${_dir} NAME)
  if(IS_DIRECTORY ${_dir} AND _name IN_LIST GOBBLE_GAME_DIRS)
    _gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/game/${_name} ${_dir})
  endif()
endforeach()
# Every folder's own root: itself and what lies below it. A link to a folder the source tree does not
# have (yet) is left out, so that a missing folder reads as a missing header, not a dangling link.
foreach(_folder ${GOBBLE_ENGINE_DIRS})
  gobble_walls_below(GOBBLE_ENGINE_WALLS ${_folder} _below)
  foreach(_seen ${_below})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/platform/${_seen})
      _gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/walls/platform-${_folder}/platform/${_seen}
                         ${CMAKE_SOURCE_DIR}/src/platform/${_seen})
    endif()
  endforeach()
endforeach()
foreach(_folder ${GOBBLE_GAME_DIRS})
  gobble_walls_below(GOBBLE_GAME_WALLS ${_folder} _below)
  foreach(_seen ${_below})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${_seen})
      _gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/walls/${_folder}/${_seen} ${CMAKE_SOURCE_DIR}/src/${_seen})
    endif()
  endforeach()
endforeach()
# A crossing still allowed (GOBBLE_WALL_CROSSINGS) is granted through a root holding the one folder it
# reaches, given to the one file that includes it.
set(_gobble_crossing_roots "")
foreach(_crossing ${GOBBLE_WALL_CROSSINGS})
  string(REPLACE " " ";" _parts "${_crossing}")
  list(GET _parts 0 _file)
  list(GET _parts 1 _include)
  string(REGEX MATCH "^(platform/)?[^/]+" _reached "${_include}")
  string(REPLACE "/" "-" _key "${_reached}")
  _gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/walls/cross-${_key}/${_reached} ${CMAKE_SOURCE_DIR}/src/${_reached})
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/${_file} APPEND PROPERTY INCLUDE_DIRECTORIES
               ${GOBBLE_INCLUDE_ROOT}/walls/cross-${_key})
endforeach()

_gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/desktop/platform/sdl ${CMAKE_SOURCE_DIR}/src/platform/sdl)
_gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/app/app ${CMAKE_SOURCE_DIR}/src/app)

# The roots each kind of target sees. `sdl` is the desktop layer itself: the engine and its own folder,
# never the game.
set(_gobble_roots_engine engine)
set(_gobble_roots_game engine game)
set(_gobble_roots_sdl engine desktop)
set(_gobble_roots_headless engine game app)
set(_gobble_roots_all engine game desktop app)

# gobble_wall_roots(<src/... folder> <out var>): the include roots of one engine or game folder.
function(gobble_wall_roots folder out)
  if(folder MATCHES "^src/platform/([^/]+)$")
    set(${out} ${GOBBLE_INCLUDE_ROOT}/walls/platform-${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(folder MATCHES "^src/([^/]+)$")
    set(${out} ${GOBBLE_INCLUDE_ROOT}/walls/${CMAKE_MATCH_1} ${GOBBLE_INCLUDE_ROOT}/engine PARENT_SCOPE)
  else()
    message(FATAL_ERROR "gobble_wall_roots: '${folder}' is no engine or game folder")
  endif()
endfunction()

# gobble_walls(<target>): each source of <target> compiles against its own folder's roots only.
function(gobble_walls target)
  get_target_property(_sources ${target} SOURCES)
  foreach(_src ${_sources})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_src})
    if(NOT _rel MATCHES "^(src/platform/[^/]+|src/[^/]+)/")
      message(FATAL_ERROR "gobble_walls(${target}): ${_rel} lies in no engine or game folder")
    endif()
    gobble_wall_roots(${CMAKE_MATCH_1} _roots)
    set_property(SOURCE ${_src} APPEND PROPERTY INCLUDE_DIRECTORIES ${_roots})
  endforeach()
endfunction()

# gobble_layer(<target> engine|game|sdl|headless|all)
function(gobble_layer target layer)
  if(NOT DEFINED _gobble_roots_${layer})
    message(FATAL_ERROR "gobble_layer(${target}): no layer '${layer}'")
  endif()
  foreach(_root ${_gobble_roots_${layer}})
    target_include_directories(${target} PRIVATE ${GOBBLE_INCLUDE_ROOT}/${_root})
  endforeach()
endfunction()

# _gobble_probe(<test name> <target> <header> BUILDS|FAILS <include dirs>): a one-line source that includes
# <header>, compiled with those include dirs and <target>'s definitions and libraries. FAILS passes only
# when the compiler says the header is not there (any other error is a broken probe, not proof).
function(_gobble_probe name target header expect includes)
  set(_probe gobble_probe_${name})
  set(_src ${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp)
  set(_text "#include \"${header}\"\n")
  set(_old "")
  if(EXISTS ${_src})
    file(READ ${_src} _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${_src} "${_text}")
  endif()
  add_library(${_probe} OBJECT EXCLUDE_FROM_ALL ${_src})
  target_include_directories(${_probe} PRIVATE ${includes})
  target_compile_definitions(${_probe} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_link_libraries(${_probe} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  add_test(NAME Layering.${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${_probe})
  # Probes build in this very build folder: one build tool at a time.
  set_tests_properties(Layering.${name} PROPERTIES RESOURCE_LOCK gobble_build_tree)
  if(expect STREQUAL "FAILS")
    string(REGEX REPLACE "([.+])" "\\\\\\1" _pattern "${header}")
    set_tests_properties(Layering.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${_pattern}: No such file")
  elseif(NOT expect STREQUAL "BUILDS")
    message(FATAL_ERROR "layer probe ${name}: expect BUILDS or FAILS, not '${expect}'")
  endif()
endfunction()

# gobble_layer_probe(<test name> <target> <header> BUILDS|FAILS): a probe with exactly <target>'s include
# path.
function(gobble_layer_probe name target header expect)
  _gobble_probe(${name} ${target} ${header} ${expect} "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
endfunction()

# gobble_wall_probe(<test name> <src/... folder> <target> <header> BUILDS|FAILS): a probe as a source of one
# engine or game folder sees it (with the definitions of <target>, the library that folder builds into).
function(gobble_wall_probe name folder target header expect)
  gobble_wall_roots(${folder} _roots)
  _gobble_probe(${name} ${target} ${header} ${expect} "${_roots}")
endfunction()

# _gobble_first_header(<src/... folder> <out var>): a header of that folder, as an include names it.
function(_gobble_first_header folder out)
  file(GLOB _headers RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(SORT _headers)
  list(LENGTH _headers _n)
  if(_n EQUAL 0)
    set(${out} "" PARENT_SCOPE)
  else()
    list(GET _headers 0 _first)
    set(${out} ${_first} PARENT_SCOPE)
  endif()
endfunction()

# gobble_wall_probes(<walls list var> <src prefix> <target>): one probe per wall of the list. Every folder
# sees the folders below it (one probe from the top level down) and fails to see a header of each folder
# beside it on its level and of each folder of the level above.
function(gobble_wall_probes walls prefix target)
  if(prefix STREQUAL "src/platform/")
    set(_side Engine)
  else()
    set(_side Game)
  endif()
  set(_levels ${${walls}})
  list(LENGTH _levels _count)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    list(GET _levels ${_i} _level)
    string(REPLACE " " ";" _here "${_level}")
    list(FILTER _here EXCLUDE REGEX "^$")
    set(_above "")
    if(_i LESS _last)
      math(EXPR _next "${_i} + 1")
      list(GET _levels ${_next} _up)
      string(REPLACE " " ";" _up "${_up}")
      list(FILTER _up EXCLUDE REGEX "^$")
      set(_above ${_up})
    endif()
    foreach(_folder ${_here})
      if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${prefix}${_folder})
        continue()
      endif()
      set(_walled ${_here} ${_above})
      list(REMOVE_ITEM _walled ${_folder})
      foreach(_other ${_walled})
        _gobble_first_header(${prefix}${_other} _header)
        if(_header)
          gobble_wall_probe(${_side}Wall.${_folder}_cannot_see_${_other} ${prefix}${_folder} ${target} ${_header} FAILS)
        endif()
      endforeach()
      if(_i EQUAL _last AND _i GREATER 0)
        math(EXPR _prev "${_i} - 1")
        list(GET _levels ${_prev} _down)
        string(REPLACE " " ";" _down "${_down}")
        list(FILTER _down EXCLUDE REGEX "^$")
        list(GET _down 0 _below)
        _gobble_first_header(${prefix}${_below} _header)
        if(_header)
          gobble_wall_probe(${_side}Wall.${_folder}_sees_${_below} ${prefix}${_folder} ${target} ${_header} BUILDS)
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
