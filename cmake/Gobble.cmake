# Engine and game code are ordinary static libraries: component types register when a program calls
# their folders' RegisterTypes() (app/common/RegisterTypes.h), not from static initialisers.
function(gobble_object_library name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "/platform/sdl/")
  add_library(${name} STATIC ${_src})
endfunction()

# Every program links both layers.
function(gobble_link_engine target)
  target_link_libraries(${target} PRIVATE gobble_game gobble_platform)
endfunction()
