#!/usr/bin/env bash
# Runs one example part end to end through the stand-in host: writes the
# part's solids as STEP files, opens the part in hlmhost, plays the script of
# user actions against the plug-in (libhlmverify.so), and then shows every
# file the export wrote and the argument list the verifier was started with.
#
#   examples/run_example_part.sh EXAMPLE DOCUMENT
#
# Then checks the export (hlmhost run --check) and draws it (hlmhost preview
# into out/EXAMPLE/preview/). Works in out/EXAMPLE/ (the example's own files
# stay untouched), or in
# HLM_EXAMPLE_OUT/EXAMPLE/. The build tree is build/default unless
# HLM_BUILD_DIR names another one.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
example="$1"
document="$2"
build="${HLM_BUILD_DIR:-$root/build/default}"
# Absolute, since the run itself happens in the work folder.
if [ -d "$build" ]; then build="$(cd "$build" && pwd)"; fi
hlmhost="$build/bin/hlmhost"
make_solids="$build/examples/make_example_solids"
plugin="$build/lib/libhlmverify.so"
for needed in "$hlmhost" "$make_solids" "$plugin"; do
  if [ ! -e "$needed" ]; then
    echo "Missing $needed: build first (cmake --preset default && cmake --build --preset default)." >&2
    exit 1
  fi
done

work="${HLM_EXAMPLE_OUT:-$root/out}/$example"
rm -rf "$work"
mkdir -p "$work/output"
work="$(cd "$work" && pwd)"
cp "$root/examples/$example/$document" "$root/examples/$example/script.json" "$work/"
"$make_solids" "$example" "$work/solids" >/dev/null

# Where the verifier and its default templates live, and where the host finds
# the dialogs, the text catalogue and the tool-describing program.
export HALMOR_PRODUCTS="$root/examples/products"
export HALMOR_LIBRARY="$root/examples/library"
export UGII_VENDOR_DIR="$root/vendor"
unset UGALLIANCE_DIR TORVANE_LOG

echo "== hlmhost run $document --script script.json --check   (in $work)"
cd "$work"
# --check reads back everything the export wrote; its status is 3 when it
# found warnings only (docs/check.md lists the ones the examples show).
check_status=0
"$hlmhost" run "$document" --script script.json --plugin "$plugin" --check || check_status=$?
if [ "$check_status" -ne 0 ] && [ "$check_status" -ne 3 ]; then
  echo "The run or its check failed (exit status $check_status)." >&2
  exit 1
fi

echo
echo "== hlmhost preview: pictures of the tools and the setup in $work/preview"
base="$(basename "$document" .json)"
"$hlmhost" preview "output/$base.usr" --out preview >/dev/null
echo "  open $work/preview/index.html"

# The verifier runs in the background; give its stand-in a moment to record.
record="$work/output/torvane-arguments.txt"
for _ in $(seq 1 50); do
  [ -f "$record" ] && break
  sleep 0.1
done

describe() {
  case "$1" in
    *.tls) echo "tool library: $(grep -c '^TOOLID' "$1") tools with cutter and holder shapes" ;;
    *.usr) echo "verifier user file: units, tool library, toolpath list, models, views" ;;
    *.cls) echo "toolpath file (cutter-location source, APT) of one program group" ;;
    *.ptp) echo "toolpath file (post-processed G-code) of one program group" ;;
    *.dsn | *_dsn.stl) echo "design model (the finished part), faceted" ;;
    *.stk | *_stk.stl) echo "stock model (the raw material), faceted" ;;
    *.fxt | *_fxt.stl) echo "fixture model (what holds the part), faceted" ;;
    *torvane-arguments.txt) echo "what the stand-in verifier was started with" ;;
    *) echo "" ;;
  esac
}

echo
echo "== Files written to $work/output"
for file in "$work"/output/*; do
  printf '  %-28s %9s bytes  %s\n' "$(basename "$file")" "$(wc -c <"$file")" "$(describe "$file")"
done

echo
echo "== Settings stored with the part ($document, saved back by the host)"
grep -o '"HLM[^"]*": *"[^"]*"' "$work/$document" | sed 's/^/  /' || echo "  (none)"

echo
if [ -f "$record" ]; then
  echo "== The verifier was started with these arguments (one per line):"
  echo "  $HALMOR_PRODUCTS/commands/torvane"
  sed 's/^/  /' "$record"
else
  echo "== The verifier was not started (see the messages above)."
  exit 1
fi
