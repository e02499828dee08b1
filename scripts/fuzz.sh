#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each for SECONDS (default 5) on a copy of
# its seed corpus, with its dictionary from fuzz/dict/ where it has one. A crash leaves its input in
# build/fuzz/crashes/<target>/ and fails the run.
# Usage: scripts/fuzz.sh [SECONDS] [target-name...]     e.g. scripts/fuzz.sh 3600 save_string
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-5}"
shift || true
BUILD=build/fuzz
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARENA_FUZZ=ON \
    -DARENA_BUILD_TESTS=OFF -DARENA_BUILD_BENCH=OFF > /dev/null
fi
cmake --build "$BUILD" --target fuzz_all --parallel "$(nproc)" > /dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
failed=0
for name in "${targets[@]}"; do
  work="$BUILD/fuzz-work/$name"; crashes="$BUILD/crashes/$name"
  mkdir -p "$work" "$crashes"
  dict=(); [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  if "$BUILD/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -artifact_prefix="$crashes/" "${dict[@]}" \
      "$work" "fuzz/corpus/$name" > "$BUILD/fuzz-$name.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$BUILD/fuzz-$name.log" | tail -1) in ${SECONDS_EACH} s, no crash"
  else
    echo "fuzz $name: CRASH, see $BUILD/fuzz-$name.log and $crashes" >&2
    failed=1
  fi
done
exit $failed
