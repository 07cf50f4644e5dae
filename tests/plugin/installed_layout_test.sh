#!/usr/bin/env bash
# An installation as `cmake --install` lays it out: bin/hlmhost finds
# lib/libhlmverify.so beside it without being told, loads it, and the
# plug-in's main dialog opens from the menu with the installed dialog files.
# The CAD kernel (OpenCASCADE) is a library of its own, lib/libufsim_cad.so,
# opened only when a part has a STEP or BREP solid: without it an STL part
# still runs, and a STEP part is refused naming the missing library.
#   installed_layout_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for installed in bin/hlmhost lib/libhlmverify.so lib/libufsim.so lib/libufsim_cad.so \
    share/hlmverify/vendor/application/hlmverify.dlg share/doc/hlmverify/README.md; do
  [ -e "$work/prefix/$installed" ] || { echo "not installed: $installed" >&2; exit 1; }
done

for program in bin/hlmhost lib/libufsim.so; do
  if readelf -d "$work/prefix/$program" | grep -q 'NEEDED.*libTK'; then
    echo "$program needs OpenCASCADE's libraries at start-up" >&2
    exit 1
  fi
done

cat > "$work/part.json" <<'JSON'
{"part": {"name": "/parts/block.prt", "units": "metric"}}
JSON
cat > "$work/stl_part.json" <<'JSON'
{"part": {"name": "/parts/block.prt", "units": "metric"},
 "solids": [{"name": "DESIGN", "stl": "block.stl"}]}
JSON
cat > "$work/step_part.json" <<'JSON'
{"part": {"name": "/parts/block.prt", "units": "metric"},
 "solids": [{"name": "DESIGN", "step": "block.step"}]}
JSON
printf 'solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\nendloop\nendfacet\nendsolid s\n' >"$work/block.stl"
echo "not a STEP file" >"$work/block.step"
cat > "$work/script.json" <<'JSON'
{"actions": [{"open_menu": "hlmverify.dlg", "close": "cancel"}]}
JSON
cd "$work"
hlmhost() {
  env -u UGALLIANCE_DIR UGII_VENDOR_DIR="$work/prefix/share/hlmverify/vendor" \
    "$work/prefix/bin/hlmhost" "$@"
}
hlmhost run part.json --script script.json

# refused PART EXPECTED WHY: the run of PART fails with an error matching
# EXPECTED; WHY says what was being checked.
refused() {
  if hlmhost run "$1" --script script.json 2>"$work/errors.txt"; then
    echo "$3: $1 ran" >&2
    exit 1
  fi
  grep -q "$2" "$work/errors.txt" || {
    echo "$3: unexpected error for $1:" >&2
    cat "$work/errors.txt" >&2
    exit 1
  }
}

# With the kernel: the STEP file is read by OpenCASCADE, which refuses it.
refused step_part.json 'block.step: not a readable STEP file' "an unreadable STEP file"

# Without the kernel: STL parts run, STEP parts say what is missing.
rm "$work/prefix/lib/libufsim_cad.so"
hlmhost run stl_part.json --script script.json
refused step_part.json 'the CAD kernel cannot be loaded: .*libufsim_cad.so' "no CAD kernel"
