#!/usr/bin/env bash
# An installation as `cmake --install` lays it out: bin/hlmhost finds
# lib/libhlmverify.so beside it without being told, loads it, and the
# plug-in's main dialog opens from the menu with the installed dialog files.
#   installed_layout_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for installed in bin/hlmhost lib/libhlmverify.so lib/libufsim.so \
    share/hlmverify/vendor/application/hlmverify.dlg share/doc/hlmverify/README.md; do
  [ -e "$work/prefix/$installed" ] || { echo "not installed: $installed" >&2; exit 1; }
done

cat > "$work/part.json" <<'JSON'
{"part": {"name": "/parts/block.prt", "units": "metric"}}
JSON
cat > "$work/script.json" <<'JSON'
{"actions": [{"open_menu": "hlmverify.dlg", "close": "cancel"}]}
JSON
cd "$work"
env -u UGALLIANCE_DIR UGII_VENDOR_DIR="$work/prefix/share/hlmverify/vendor" \
  "$work/prefix/bin/hlmhost" run part.json --script script.json
