#!/usr/bin/env bash
# Configures and builds the project in BUILD_DIR (default: build).
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer;
# WERROR=1 makes compiler warnings errors (CI does); BUILD_TYPE sets the
# build type of a new build folder; CXX=clang++ builds with clang; JOBS sets
# the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
flags=()
[ "${WERROR:-0}" = 1 ] && flags+=(-DRIRUDIR_WERROR=ON)
[ -n "${BUILD_TYPE:-}" ] && flags+=("-DCMAKE_BUILD_TYPE=$BUILD_TYPE")
if [ "${SANITIZE:-0}" = 1 ]; then
  flags+=(-DCMAKE_BUILD_TYPE=Debug -DRIRUDIR_BENCH=OFF
          "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
          "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
          "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"
          "-DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address,undefined")
fi
cmake -S . -B "$BUILD_DIR" "${flags[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
