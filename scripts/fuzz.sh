#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (preset "fuzz": clang, AddressSanitizer
# and UBSan) and runs each of them for a while.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default 60); TARGETs are folder names of fuzz/ (default
# all). A target's fuzz/<target>/dictionary, when present, is given to it. Inputs found along the way are kept in build/fuzz/corpus/<target>
# (the committed seeds in fuzz/<target>/corpus stay as they are), and an input
# that crashes, leaks, hangs (10 s) or runs out of memory is saved as
# build/fuzz/findings/<target>-<kind>-<hash>; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz.sh: SECONDS must be a whole number above 0, not \"$seconds\"" >&2
  exit 2
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/*/; do
    if [ -f "$dir/fuzz_target.cpp" ]; then targets+=("$(basename "$dir")"); fi
  done
fi
for target in "${targets[@]}"; do
  if [ ! -f "fuzz/$target/fuzz_target.cpp" ]; then
    echo "fuzz.sh: no fuzz target \"$target\" (a folder of fuzz/)" >&2
    exit 2
  fi
done

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi
mkdir -p build/fuzz/findings

passed=0
failed=()
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  log="build/fuzz/$target.log"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="build/fuzz/findings/$target-")
  if [ -f "fuzz/$target/dictionary" ]; then options+=(-dict="fuzz/$target/dictionary"); fi
  echo "fuzz: $target for ${seconds}s"
  if build/fuzz/fuzz/"fuzz_$target" "${options[@]}" "$corpus" "fuzz/$target/corpus" >"$log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /" || true
  else
    failed+=("$target")
    echo "fuzz: $target found a fault; its report (build/fuzz/$target.log) ends:" >&2
    tail -n 60 "$log" >&2
  fi
done

echo "fuzz: ${passed} passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}; the inputs are in build/fuzz/findings/" >&2
  exit 1
fi
