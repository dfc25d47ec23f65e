# The walls inside the engine and inside the game: the one place their order is written down.
#
# Each list names the folders level by level, bottom first; the folders of one entry share a level. A
# folder may include its own headers and those of every folder on a lower level of its list, nothing
# beside or above it. The game's folders also see the whole engine (src/platform but sdl); the engine
# sees nothing of the game. cmake/Layers.cmake gives every folder an include root that holds exactly
# these folders, and cmake/IncludeWalls.cmake (run at every build) names any include that crosses a wall
# or climbs out of its folder with "../".

# src/platform/<folder>
set(GOBBLE_ENGINE_WALLS
  "core"                          # objects, transforms, components, the world and its frame loop
  "prefs scene"                   # the preference store; reflection, scene loading, resources
  "services fx physics path"      # device, events, JSON, popups, native host; render data; bodies; splines
  "input camera audio"            # touches and scripts; cameras; clips and sources
  "ui anim")                      # the UI model; animators

# src/<folder>
set(GOBBLE_GAME_WALLS
  "economy"                       # saved keys, missions, the key stash, the message label
  "audio"                         # the sound manager and the volumes
  "sdk"                           # the advert facade, the SDK facade, the channel bridge
  "level props"                   # what the layouts place: walls, doors, traps, soldiers; ambient props
  "player"                        # the runner: contacts, timed sequences, health, rage, animation hooks
  "boss"                          # the fight at the end of a level: fighters, the boss's bar, the gun fight
  "tutorial progress shop"        # tutorials; the level track; the shop, its items and the chests
  "flow"                          # the screen state machine, the level loader, the claim and menu screens
  "demo sdktest"                  # the demo scene and the SDK test panels
  "editor")                       # the level editor: beat lists, edits and their undo, the track rules

# Includes that still cross a wall, each "src/<file> <include>"; the check lets exactly these through and
# the build grants each to its one file only. Every entry is a debt: mend the include, then drop it here.
set(GOBBLE_WALL_CROSSINGS
  "src/platform/core/Component.cpp platform/scene/Reflection.h"
  "src/platform/core/World.cpp platform/prefs/Prefs.h"
  "src/platform/core/World.cpp platform/scene/Resources.h"
  "src/platform/core/Scheduler.cpp platform/scene/Reflection.h"
  "src/platform/core/SceneManager.cpp platform/scene/SceneLoader.h"
  )

# gobble_walls_below(<walls list var> <folder> <out var>): the folders <folder> may include, itself first;
# empty (and <out>_FOUND false) when the list does not name it.
function(gobble_walls_below walls folder out)
  set(_seen "")
  set(_found FALSE)
  foreach(_level ${${walls}})
    string(REPLACE " " ";" _names "${_level}")
    list(FILTER _names EXCLUDE REGEX "^$")
    if(folder IN_LIST _names)
      set(_found TRUE)
      break()
    endif()
    list(APPEND _seen ${_names})
  endforeach()
  if(_found)
    set(${out} ${folder} ${_seen} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
  set(${out}_FOUND ${_found} PARENT_SCOPE)
endfunction()

# gobble_walls_folders(<walls list var> <out var>): every folder of a list, bottom first.
function(gobble_walls_folders walls out)
  set(_all "")
  foreach(_level ${${walls}})
    string(REPLACE " " ";" _names "${_level}")
    list(FILTER _names EXCLUDE REGEX "^$")
    list(APPEND _all ${_names})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

