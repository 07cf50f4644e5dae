#!/usr/bin/env bash
# The example parts' documents are what make_example_toolpaths writes: made
# again here and compared byte for byte, so that neither can drift.
#   example_documents_test.sh MAKE_EXAMPLE_TOOLPATHS EXAMPLES_DIR
set -euo pipefail
generator="$1"
examples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for pair in milling/bracket.json turning/shaft.json; do
  part="${pair%%/*}"
  "$generator" "$part" "$work/$part.json" >/dev/null
  if ! cmp -s "$work/$part.json" "$examples/$pair"; then
    echo "examples/$pair differs from what make_example_toolpaths $part writes:" >&2
    diff "$work/$part.json" "$examples/$pair" | head -20 >&2 || true
    status=1
  fi
done
exit "$status"
