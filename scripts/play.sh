#!/usr/bin/env bash
# Set up, build and start the game: the window on a machine with a display, else (saying so) the headless
# game, which ends with a line saying what it ran and where the save is. Extra arguments go to the game
# (for example --scene game); --help prints the usage of the program that would run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null

desktop=0
if grep -q '^GOBBLE_HAVE_DESKTOP:INTERNAL=ON' build/release/CMakeCache.txt && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  desktop=1
fi

build() {
  cmake --build --preset release --target "$1"
}

for arg in "$@"; do
  if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
    program=gobblerun-headless
    [ "$desktop" -eq 1 ] && program=gobblerun
    # Nothing but the usage on stdout: the build's lines show only when it fails.
    if ! out=$(build "$program" 2>&1); then
      printf '%s\n' "$out" >&2
      exit 1
    fi
    exec "build/release/$program" --help
  fi
done

# The game scene, unless the caller names another (build index 0 is kept for the start scene).
case " $* " in
  *" --scene "*) ;;
  *) set -- --scene game "$@" ;;
esac

if grep -q '^GOBBLE_HAVE_DESKTOP:INTERNAL=ON' build/release/CMakeCache.txt; then
  if [ "$desktop" -eq 1 ]; then
    build gobblerun
    status=0
    build/release/gobblerun "$@" || status=$?
    # 3: no display or OpenGL context after all; anything else is the game's own ending.
    [ "$status" -ne 3 ] && exit "$status"
    echo "The game window cannot open on this display: running the headless game instead." >&2
  else
    echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running the headless game instead." >&2
  fi
else
  echo "The desktop window was not built (SDL2, SDL2_mixer, GLES or ImGui missing): running the headless game." >&2
fi
build gobblerun-headless
# 600 frames unless the caller says how long (the app refuses both --frames and --seconds).
case " $* " in
  *" --frames "* | *" --seconds "*) ;;
  *) set -- --frames 600 "$@" ;;
esac
exec build/release/gobblerun-headless "$@"
