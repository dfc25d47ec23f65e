# Engine and game code are object libraries: components register themselves from static
# initialisers, and a static archive would let the linker drop those objects.
function(gobble_object_library name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "/platform/sdl/")
  add_library(${name} OBJECT ${_src})
endfunction()

# Object files only reach the direct consumer, so every program links both layers itself.
function(gobble_link_engine target)
  target_link_libraries(${target} PRIVATE gobble_game gobble_platform)
endfunction()
