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

set(GOBBLE_GAME_DIRS player level boss flow economy audio sdk demo shop tutorial progress props sdktest editor)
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
file(GLOB _staged ${GOBBLE_INCLUDE_ROOT}/*/* ${GOBBLE_INCLUDE_ROOT}/*/platform/*)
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
_gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/desktop/platform/sdl ${CMAKE_SOURCE_DIR}/src/platform/sdl)
_gobble_stage_link(${GOBBLE_INCLUDE_ROOT}/app/app ${CMAKE_SOURCE_DIR}/src/app)

# The roots each kind of target sees. `sdl` is the desktop layer itself: the engine and its own folder,
# never the game.
set(_gobble_roots_engine engine)
set(_gobble_roots_game engine game)
set(_gobble_roots_sdl engine desktop)
set(_gobble_roots_headless engine game app)
set(_gobble_roots_all engine game desktop app)

# gobble_layer(<target> engine|game|sdl|headless|all)
function(gobble_layer target layer)
  if(NOT DEFINED _gobble_roots_${layer})
    message(FATAL_ERROR "gobble_layer(${target}): no layer '${layer}'")
  endif()
  foreach(_root ${_gobble_roots_${layer}})
    target_include_directories(${target} PRIVATE ${GOBBLE_INCLUDE_ROOT}/${_root})
  endforeach()
endfunction()

# gobble_layer_probe(<test name> <target> <header> BUILDS|FAILS): a one-line source that includes
# <header>, compiled with exactly <target>'s include path and definitions. FAILS passes only when the
# compiler says the header is not there (any other error is a broken probe, not proof).
function(gobble_layer_probe name target header expect)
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
  target_include_directories(${_probe} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${_probe} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  add_test(NAME Layering.${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${_probe})
  # Probes build in this very build folder: one build tool at a time.
  set_tests_properties(Layering.${name} PROPERTIES RESOURCE_LOCK gobble_build_tree)
  if(expect STREQUAL "FAILS")
    string(REGEX REPLACE "([.+])" "\\\\\\1" _pattern "${header}")
    set_tests_properties(Layering.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${_pattern}: No such file")
  elseif(NOT expect STREQUAL "BUILDS")
    message(FATAL_ERROR "gobble_layer_probe(${name}): expect BUILDS or FAILS, not '${expect}'")
  endif()
endfunction()
