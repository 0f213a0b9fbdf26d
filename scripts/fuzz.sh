#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS seconds:
#   bash scripts/fuzz.sh TARGET SECONDS     (TARGET: profile, series, ...)
# or merges what runs found into the corpus kept in the repository:
#   bash scripts/fuzz.sh --merge TARGET
# Builds the tree with clang, coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer in FUZZ_DIR (default build-fuzz). A run starts
# from the kept corpus (fuzz/corpus/TARGET), the target's seeds and its
# dictionary, and keeps what it finds in FUZZ_DIR/fuzz/TARGET_corpus. A
# crash leaves its input in FUZZ_DIR/fuzz/TARGET_crashes/ and fails the run.
# --merge makes fuzz/corpus/TARGET the smallest set of inputs that covers
# what the kept corpus and the runs' finds cover, and refuses one over 1 MB
# (commit it then, so that CI and later runs start where this one left
# off). JOBS sets the build's parallel jobs (default 4). SEED fixes the
# fuzzer's random seed, so that a run can be repeated input for input (CI
# sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
merge=false
if [ "${1:-}" = --merge ] && [ $# -eq 2 ]; then
  merge=true
  target=$2
elif [ $# -eq 2 ]; then
  target=$1 seconds=$2
else
  echo "usage: bash scripts/fuzz.sh TARGET SECONDS | bash scripts/fuzz.sh --merge TARGET" >&2
  exit 2
fi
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
kept=fuzz/corpus/$target
mkdir -p "$dir/${target}_corpus" "$dir/${target}_crashes" "$kept"
dict=()
[ -f "$dir/$target.dict" ] && dict=("-dict=$dir/$target.dict")
seed=()
[ -n "${SEED:-}" ] && seed=("-seed=$SEED")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if $merge; then
  merged=$(mktemp -d)
  trap 'rm -rf "$merged"' EXIT
  # The seeds go in first, so that they are the coverage to add to and are
  # not kept a second time: only inputs that reach beyond them stay. Inputs
  # are cut shorter and shorter until the corpus fits in 1 MB.
  for len in 65536 16384 4096 1024; do
    rm -rf "${merged:?}"/*
    for seed in "$dir/${target}_seeds"/*; do
      [ -f "$seed" ] && cp "$seed" "$merged/seed-$(basename "$seed")"
    done
    "$FUZZ_DIR/bin/${target}_fuzz" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len=$len \
      "$merged" "$kept" "$dir/${target}_corpus" 2>/dev/null
    rm -f "$merged"/seed-*
    bytes=$(cat "$merged"/* 2>/dev/null | wc -c)
    [ "$bytes" -le $((1024 * 1024)) ] && break
  done
  if [ "$bytes" -gt $((1024 * 1024)) ]; then
    echo "fuzz.sh: the merged $target corpus holds $bytes bytes, over 1 MB; $kept left as it was" >&2
    exit 1
  fi
  rm -rf "$kept"
  mkdir -p "$kept"
  cp "$merged"/* "$kept"/ 2>/dev/null || true
  echo "fuzz.sh: $kept: $(ls "$kept" | wc -l) inputs, $bytes bytes"
  exit 0
fi
# The kept corpus is read, never written: new finds go to the build's.
exec "$FUZZ_DIR/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -artifact_prefix="$dir/${target}_crashes/" -print_final_stats=1 "${dict[@]}" "${seed[@]}" \
  "$dir/${target}_corpus" "$kept" "$dir/${target}_seeds"
