# The engine (src/platform) knows nothing of the game that stands on it: no fruit, boss or soldier, no
# game component by name. Run as a test: cmake -DSOURCE_DIR=<checkout> -P cmake/NoGameNames.cmake
set(_words Apple Banana WaterMelon PineApple Strawberry G_Apple Fruit fruit Boss boss Soldier soldier
    PlayerController Enemy_Boss Bmoveup ScoreUI LoadLevel)
list(JOIN _words "|" _pattern)
file(GLOB_RECURSE _files ${SOURCE_DIR}/src/platform/*.h ${SOURCE_DIR}/src/platform/*.cpp)
set(_found "")
foreach(_file ${_files})
  file(STRINGS ${_file} _lines REGEX "(${_pattern})")
  foreach(_line ${_lines})
    file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_file})
    string(STRIP "${_line}" _line)
    list(APPEND _found "${_rel}: ${_line}")
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n" _text)
  message(FATAL_ERROR "the engine names the game's own things:\n${_text}")
endif()
