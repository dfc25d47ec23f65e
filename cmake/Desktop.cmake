# The desktop game `gobblerun`: SDL2 window, OpenGL ES 3 renderer (desktop GL 3.3 core as a fallback),
# ImGui draw lists for the UI, SDL_mixer audio. Optional: without these libraries the engine, the
# headless app and the tests still build.
option(GOBBLE_DESKTOP "Build the desktop game window (SDL2, SDL2_mixer, GLES 3, Dear ImGui)" ON)

set(GOBBLE_HAVE_DESKTOP OFF)
if(GOBBLE_DESKTOP)
  find_package(SDL2 CONFIG QUIET)
  find_package(SDL2_mixer CONFIG QUIET)
  pkg_check_modules(GLES QUIET IMPORTED_TARGET glesv2)
  pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
  if(SDL2_FOUND AND SDL2_mixer_FOUND AND GLES_FOUND AND IMGUI_FOUND)
    set(GOBBLE_HAVE_DESKTOP ON)
  else()
    message(STATUS "gobblerun (desktop window) skipped: needs SDL2, SDL2_mixer, glesv2 and imgui (scripts/setup.sh)")
  endif()
endif()

# scripts/play.sh reads this to know whether there is a window to open.
set(GOBBLE_HAVE_DESKTOP ${GOBBLE_HAVE_DESKTOP} CACHE INTERNAL "gobblerun is built")

if(GOBBLE_HAVE_DESKTOP)
  file(GLOB _shaders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/shaders/*.vert
       ${CMAKE_SOURCE_DIR}/src/platform/sdl/shaders/*.frag)
  set(_shader_cpp ${CMAKE_BINARY_DIR}/generated/ShaderFiles.cpp)
  add_custom_command(OUTPUT ${_shader_cpp}
    COMMAND ${CMAKE_COMMAND} -DOUT=${_shader_cpp} "-DSHADERS=${_shaders}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
    DEPENDS ${_shaders} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
    COMMENT "Embedding shaders" VERBATIM)

  # The SDL/GL/SDL_mixer layer: only the desktop programs link it.
  file(GLOB_RECURSE _sdl_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
  add_library(gobble_sdl OBJECT ${_sdl_src} ${_shader_cpp})
  target_link_libraries(gobble_sdl PUBLIC gobble_platform SDL2::SDL2 SDL2_mixer::SDL2_mixer PkgConfig::IMGUI)
  # Only the GL headers: the entry points are loaded from the context at run time.
  target_include_directories(gobble_sdl PUBLIC ${GLES_INCLUDE_DIRS})
  gobble_layer(gobble_sdl sdl)
  target_compile_definitions(gobble_sdl PUBLIC GOBBLE_UI_FONT="/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")

  add_executable(gobblerun src/app/desktop/main.cpp src/app/desktop/FocusPause.cpp ${GOBBLE_APP_COMMON_SOURCES}
    ${GOBBLE_BOT_SOURCES})
  target_link_libraries(gobblerun PRIVATE gobble_sdl)
  gobble_link_engine(gobblerun)
  gobble_layer(gobblerun all)
endif()

if(GOBBLE_HAVE_DESKTOP AND GOBBLE_BENCH)
  # Needs a GL context, so it stays out of gobble_bench (which runs anywhere).
  find_package(benchmark REQUIRED CONFIG)
  file(GLOB _render_bench CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/render/*.cpp)
  add_executable(gobble_render_bench ${_render_bench} ${GOBBLE_APP_COMMON_SOURCES})
  target_link_libraries(gobble_render_bench PRIVATE gobble_sdl benchmark::benchmark)
  gobble_link_engine(gobble_render_bench)
  gobble_layer(gobble_render_bench all)
endif()
