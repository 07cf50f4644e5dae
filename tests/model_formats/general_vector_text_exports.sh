#!/usr/bin/env bash
# The model writers with HLM_VECTOR_TEXT=general against the default choice,
# end to end: the formatter in use is asked of the model-format tests (their
# JSON report), then the milling example's design, stock and fixture are
# exported through hlmhost and the plug-in in each of the four model formats,
# once with each setting, and every model file must be the same bytes.
#   general_vector_text_exports.sh BUILD_DIR MODEL_FORMATS_TESTS WORK_DIR
# WORK_DIR is emptied first and kept afterwards for a look at the files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "$1" && pwd)"
model_formats_tests="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The formatter the writers use with the environment given as env(1) arguments.
formatter_in_use() {
  env "$@" "$model_formats_tests" --gtest_filter=VectorTextChoice.TheWritersUseTheFormatterReported \
    --gtest_output="json:$work/formatter.json" >"$work/formatter.log" 2>&1 ||
    fail "the model-format test of the formatter in use failed: $(cat "$work/formatter.log")"
  sed -n 's/.*"vector_text_formatter": *"\([a-z0-9]*\)".*/\1/p' "$work/formatter.json"
}
default_formatter="$(formatter_in_use -u HLM_VECTOR_TEXT)"
general_formatter="$(formatter_in_use HLM_VECTOR_TEXT=general)"
echo "formatter in use: $default_formatter by default, $general_formatter with HLM_VECTOR_TEXT=general"
[ "$general_formatter" = general ] ||
  fail "HLM_VECTOR_TEXT=general left the writers with '$general_formatter'"

cp "$root/examples/milling/bracket.json" "$work/"
"$build/examples/make_example_solids" milling "$work/solids" >/dev/null
export HALMOR_PRODUCTS="$root/examples/products"
export HALMOR_LIBRARY="$root/examples/library"
export UGII_VENDOR_DIR="$root/vendor"
unset UGALLIANCE_DIR

# Exports the models with FLAGS into $work/SETTING/FORMAT/ (SETTING default
# or general).
export_models() {
  local format="$1" flags="$2" setting="$3"
  local out="$work/$setting/$format"
  mkdir -p "$out"
  local vector_text=(-u HLM_VECTOR_TEXT)
  if [ "$setting" = general ]; then vector_text=(HLM_VECTOR_TEXT=general); fi
  # shellcheck disable=SC2086 # the format's flags are words
  (cd "$work" && env "${vector_text[@]}" TORVANE_LOG="$out/torvane-arguments.txt" \
    "$build/bin/hlmhost" run bracket.json --no-save --quiet --output-dir "$out" \
    --base-name bracket --design DESIGN --stock STOCK --fixture FIXTURE $flags) ||
    fail "hlmhost run $flags ($setting) exited with status $?"
}

for format_flags in "polygon-text:--model-format polygon" \
  "polygon-binary:--model-format polygon --binary" \
  "stl-text:--model-format stl" "stl-binary:--model-format stl --binary"; do
  format="${format_flags%%:*}" flags="${format_flags#*:}"
  export_models "$format" "$flags" default
  export_models "$format" "$flags" general
  models=()
  for model in bracket.dsn bracket.stk bracket.fxt bracket_dsn.stl bracket_stk.stl \
    bracket_fxt.stl; do
    if [ -f "$work/default/$format/$model" ]; then models+=("$model"); fi
  done
  [ "${#models[@]}" -eq 3 ] || fail "$format wrote ${#models[@]} model files, not 3: ${models[*]-}"
  for model in "${models[@]}"; do
    cmp "$work/default/$format/$model" "$work/general/$format/$model" ||
      fail "$format: $model differs between the default and HLM_VECTOR_TEXT=general"
  done
  echo "$format: ${models[*]} the same bytes with either formatter"
done
