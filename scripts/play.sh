#!/usr/bin/env bash
# Set up, build and start the game: the window on a machine with a display, else (saying so) the headless
# game. Extra arguments go to the game (for example --scene game).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null

# The game scene, unless the caller names another (build index 0 is kept for the start scene).
case " $* " in
  *" --scene "*) ;;
  *) set -- --scene game "$@" ;;
esac

if grep -q '^GOBBLE_HAVE_DESKTOP:INTERNAL=ON' build/release/CMakeCache.txt; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cmake --build --preset release --target gobblerun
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
cmake --build --preset release --target gobblerun-headless
exec build/release/gobblerun-headless --frames 600 "$@"
