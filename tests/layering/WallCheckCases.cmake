# Small source trees, written at configure time, that the include check (cmake/IncludeWalls.cmake) must
# refuse with one line naming the file, the include and the wall, or must let through. Their walls:
#   engine  core | scene          game  economy | player boss | flow
set(_cases_dir ${CMAKE_BINARY_DIR}/wall_check_cases)

# _wall_case(<name> <crossings> <file> <text> [<file> <text>]... ): a tree of those files.
function(_wall_case name crossings)
  set(_root ${_cases_dir}/${name})
  file(REMOVE_RECURSE ${_root})
  file(WRITE ${_root}/walls.cmake
       "include(${CMAKE_SOURCE_DIR}/cmake/Walls.cmake)\n"
       "set(GOBBLE_ENGINE_WALLS core scene)\n"
       "set(GOBBLE_GAME_WALLS economy \"player boss\" flow)\n"
       "set(GOBBLE_WALL_CROSSINGS ${crossings})\n")
  set(_args ${ARGN})
  while(_args)
    list(POP_FRONT _args _file _text)
    file(WRITE ${_root}/${_file} "${_text}\n")
  endwhile()
endfunction()

# _wall_check_test(<name> <expected output, a regular expression> | PASSES)
function(_wall_check_test name expect)
  add_test(NAME Layering.WallCheck.${name}
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_cases_dir}/${name} -DWALLS_FILE=${_cases_dir}/${name}/walls.cmake
                   -P ${CMAKE_SOURCE_DIR}/cmake/IncludeWalls.cmake)
  if(NOT expect STREQUAL "PASSES")
    set_tests_properties(Layering.WallCheck.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  endif()
endfunction()

# What the walls allow: each folder includes its own headers (by root or beside it), those of the levels
# below, the engine from the game, and library headers in either spelling.
_wall_case(KeepsToTheWalls ""
  src/platform/core/World.h "#pragma once\n#include <vector>"
  src/platform/scene/Loader.cpp "#include \"platform/core/World.h\"\n#include \"Loader.h\"\n#include <platform/scene/Loader.h>"
  src/economy/Keys.h "#include \"platform/scene/Loader.h\""
  src/boss/Fight.cpp "#include \"economy/Keys.h\"\n#include \"boss/Fight.h\""
  src/flow/Screens.cpp "#include \"player/Runner.h\"\n#include \"boss/Fight.h\"\n  #  include \"economy/Keys.h\""
  src/app/main.cpp "#include \"flow/Screens.h\""
  src/platform/sdl/Window.cpp "#include \"platform/scene/Loader.h\"")
_wall_check_test(KeepsToTheWalls PASSES)

# A relative include walks around every root: refused anywhere under src/, the apps' folders included.
_wall_case(RelativeIncludeInEngine ""
  src/platform/core/World.h "#pragma once\n#include \"../../level/LevelNames.h\"")
_wall_check_test(RelativeIncludeInEngine
  "src/platform/core/World.h:2: #include \"\\.\\./\\.\\./level/LevelNames.h\" climbs out of its folder")
_wall_case(RelativeIncludeInApp ""
  src/app/main.cpp "#include \"flow/Screens.h\"\n#include \"../flow/Screens.h\"")
_wall_check_test(RelativeIncludeInApp "src/app/main.cpp:2: #include \"\\.\\./flow/Screens.h\" climbs out of its folder")

# Upward, sideways and out of the engine.
_wall_case(EngineUpward "" src/platform/core/World.cpp "#include \"platform/scene/Loader.h\"")
_wall_check_test(EngineUpward
  "src/platform/core/World.cpp:1: #include \"platform/scene/Loader.h\" crosses the engine's wall core -> scene")
_wall_case(EngineReachesGame "" src/platform/scene/Loader.cpp "#include <economy/Keys.h>")
_wall_check_test(EngineReachesGame "src/platform/scene/Loader.cpp:1: #include \"economy/Keys.h\" reaches economy from the engine")
_wall_case(GameUpward "" src/player/Runner.cpp "#include \"flow/Screens.h\"")
_wall_check_test(GameUpward "src/player/Runner.cpp:1: #include \"flow/Screens.h\" crosses the game's wall player -> flow")
_wall_case(GameSideways "" src/player/Runner.cpp "#include \"economy/Keys.h\"\n#include \"boss/Fight.h\"")
_wall_check_test(GameSideways "src/player/Runner.cpp:2: #include \"boss/Fight.h\" crosses the game's wall player -> boss")
_wall_case(GameReachesApp "" src/flow/Screens.cpp "#include \"app/common/AppOptions.h\"")
_wall_check_test(GameReachesApp "src/flow/Screens.cpp:1: #include \"app/common/AppOptions.h\" reaches app from the game")

# A folder on no level would stand outside every wall.
_wall_case(UndeclaredFolder "" src/tricks/Trick.cpp "#include \"flow/Screens.h\"")
_wall_check_test(UndeclaredFolder "src/tricks/Trick.cpp: src/tricks is on no level of GOBBLE_GAME_WALLS")
_wall_case(UndeclaredEngineFolder "" src/platform/gadgets/Gadget.cpp "#include \"platform/core/World.h\"")
_wall_check_test(UndeclaredEngineFolder
  "src/platform/gadgets/Gadget.cpp: src/platform/gadgets is on no level of GOBBLE_ENGINE_WALLS")

# A listed crossing lets exactly that include of that file through; once mended, its entry must go.
_wall_case(ListedCrossing "\"src/player/Runner.cpp flow/Screens.h\""
  src/player/Runner.cpp "#include \"flow/Screens.h\"")
_wall_check_test(ListedCrossing PASSES)
_wall_case(ListedCrossingElsewhere "\"src/player/Runner.cpp flow/Screens.h\""
  src/player/Runner.cpp "#include \"flow/Screens.h\""
  src/player/Runner.h "#include \"flow/Screens.h\"")
_wall_check_test(ListedCrossingElsewhere "src/player/Runner.h:1: #include \"flow/Screens.h\" crosses the game's wall player -> flow")
_wall_case(StaleCrossing "\"src/player/Runner.cpp flow/Screens.h\"" src/player/Runner.cpp "#include \"economy/Keys.h\"")
_wall_check_test(StaleCrossing "lists \"src/player/Runner.cpp flow/Screens.h\", which no file includes any more")
