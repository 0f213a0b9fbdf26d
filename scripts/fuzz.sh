#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS seconds:
#   bash scripts/fuzz.sh TARGET SECONDS     (TARGET: profile, series, ...)
# Builds the tree with clang, coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer in FUZZ_DIR (default build-fuzz), starts from
# the target's seed corpus and dictionary and keeps what it finds in
# FUZZ_DIR/fuzz/TARGET_corpus. A crash leaves its input in
# FUZZ_DIR/fuzz/TARGET_crashes/ and fails the run. JOBS sets the build's
# parallel jobs (default 4). SEED fixes the fuzzer's random seed, so that a
# run can be repeated input for input (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: bash scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1 seconds=$2
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$FUZZ_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRIRUDIR_FUZZ=ON -DRIRUDIR_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link $san" \
  "-DCMAKE_EXE_LINKER_FLAGS=$san" "-DCMAKE_SHARED_LINKER_FLAGS=$san" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$san" >/dev/null
cmake --build "$FUZZ_DIR" -j "${JOBS:-4}" --target "${target}_fuzz"
dir=$FUZZ_DIR/fuzz
mkdir -p "$dir/${target}_corpus" "$dir/${target}_crashes"
dict=()
[ -f "$dir/$target.dict" ] && dict=("-dict=$dir/$target.dict")
seed=()
[ -n "${SEED:-}" ] && seed=("-seed=$SEED")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$FUZZ_DIR/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -artifact_prefix="$dir/${target}_crashes/" -print_final_stats=1 "${dict[@]}" "${seed[@]}" \
  "$dir/${target}_corpus" "$dir/${target}_seeds"
