#!/usr/bin/env bash
# Sets up, builds and runs every test. Pass a build directory and CMake options to test another configuration.
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR="${1:-build/release}"
shift || true
scripts/setup.sh "$BUILD_DIR" "$@"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
