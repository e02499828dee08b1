#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build/release >&2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run headless instead, for example:  ./run.sh --headless --autoplay --seconds 60 --stats-json stats.json" >&2
  echo "or under a virtual display:          xvfb-run -s '-screen 0 1080x1920x24' ./run.sh" >&2
  exit 2
fi
exec build/release/catarena "$@"
