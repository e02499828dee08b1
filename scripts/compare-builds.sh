#!/usr/bin/env bash
# Plays the same seeded autoplay match in two builds and fails when their statistics differ.
# Usage: scripts/compare-builds.sh BUILD_A BUILD_B [SECONDS] [SEED]
set -euo pipefail
A="$1"; B="$2"; SECONDS_OF_PLAY="${3:-600}"; SEED="${4:-11}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {  # build, name
  "$1/catarena" --headless --autoplay --seconds "$SECONDS_OF_PLAY" --seed "$SEED" \
    --data-dir "$work/$2" --stats-json "$work/$2.json" 2>/dev/null
  grep -v '"wall_seconds"' "$work/$2.json" > "$work/$2.stats"
}
run "$A" a & pa=$!
run "$B" b & pb=$!
wait "$pa"; wait "$pb"
if ! diff -u "$work/a.stats" "$work/b.stats"; then
  echo "seed $SEED, $SECONDS_OF_PLAY s: the statistics of $A and $B differ" >&2
  exit 1
fi
echo "seed $SEED, $SECONDS_OF_PLAY s of play: $A and $B agree"
