#!/usr/bin/env bash
# Set up, build both programs and play: the game in a window on a machine with a display; without one
# (saying so) the first level played off screen by its shipped script (data/scripts/first_run.txt), ending
# with a screenshot of it and the line saying where it is. Extra arguments go to the game (for example
# --scene demo, or --frames 1200); --help prints the usage of the program that would run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null

have_desktop=0
grep -q '^GOBBLE_HAVE_DESKTOP:INTERNAL=ON' build/release/CMakeCache.txt && have_desktop=1
display=0
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && display=1

# Both programs, so that every example in the README runs afterwards. Nothing but the game's own lines
# on stdout: the build's lines show only when it fails.
targets=(gobblerun-headless)
[ "$have_desktop" -eq 1 ] && targets+=(gobblerun)
if ! out=$(cmake --build --preset release --target "${targets[@]}" 2>&1); then
  printf '%s\n' "$out" >&2
  exit 1
fi

given() {  # given OPTION ARGS...: whether the caller passed OPTION
  local want="$1"
  shift
  for a in "$@"; do [ "$a" = "$want" ] && return 0; done
  return 1
}

for arg in "$@"; do
  if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
    program=gobblerun-headless
    [ "$have_desktop" -eq 1 ] && program=gobblerun
    exec "build/release/$program" --help
  fi
done

# The first level with its shipped script, unless the caller names a scene or a script of their own.
first_run=0
if ! given --scene "$@" && ! given --script "$@"; then
  first_run=1
  set -- --scene game "$@"
fi
script_args=()
[ "$first_run" -eq 1 ] && script_args=(--script data/scripts/first_run.txt)

if [ "$have_desktop" -eq 1 ] && [ "$display" -eq 1 ]; then
  status=0
  build/release/gobblerun "$@" || status=$?
  # 3: no display or OpenGL context after all; anything else is the game's own ending.
  [ "$status" -ne 3 ] && exit "$status"
  echo "The game window cannot open on this display: playing off screen instead." >&2
elif [ "$have_desktop" -eq 1 ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): playing off screen instead." >&2
fi

# 600 frames (10 s) unless the caller says how long.
length=()
given --frames "$@" || given --seconds "$@" || length=(--frames 600)

if [ "$have_desktop" -eq 1 ]; then
  shot="$PWD/build/release/play.png"
  given --screenshot "$@" && shot=""
  shot_args=()
  [ -n "$shot" ] && shot_args=(--screenshot "$shot")
  # A save of its own, fresh each time: the script is written for a first start.
  save_args=()
  if [ "$first_run" -eq 1 ] && ! given --data "$@"; then
    save="$PWD/build/release/play-save"
    rm -rf "$save"
    save_args=(--data "$save")
  fi
  # Only warnings and errors (the game's own diagnostics among them) unless the caller asks for more, and
  # no sound device wanted for a picture.
  quiet=()
  given --log-level "$@" || quiet=(--log-level warning)
  [ "$first_run" -eq 1 ] && echo "Playing the first level with data/scripts/first_run.txt." >&2
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" build/release/gobblerun \
    "${script_args[@]}" "${save_args[@]}" "${length[@]}" "${shot_args[@]}" "${quiet[@]}" "$@"
  [ -n "$shot" ] && echo "Screenshot of the last frame: $shot"
  exit 0
fi

echo "The desktop window was not built (SDL2, SDL2_mixer, GLES or ImGui missing): running the headless game." >&2
exec build/release/gobblerun-headless "${script_args[@]}" "${length[@]}" "$@"
