#!/usr/bin/env bash
# scripts/check-module-includes.sh on a small source tree: it passes the
# tree whose modules include only themselves and their DEPS, and fails an
# include of a module above (or beside) the includer, naming its file and
# line, whatever the DEPS' layout in the CMakeLists.txt.
#   module_includes_check_test.sh CHECK_SCRIPT
set -euo pipefail

check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$tree/src/common" "$tree/src/session" "$tree/src/model" "$tree/src/host"
cat >"$tree/src/common/CMakeLists.txt" <<'EOF'
hlm_module(hlm_common SOURCES strings.cpp)
EOF
# A comment in the call, and DEPS over two lines.
cat >"$tree/src/session/CMakeLists.txt" <<'EOF'
hlm_module(hlm_session SOURCES
  messages.cpp  # DEPS hlm_model would be a cycle: this comment declares nothing
  DEPS hlm_common
    hlm_host_api)
EOF
cat >"$tree/src/model/CMakeLists.txt" <<'EOF'
hlm_module(hlm_model SOURCES export.cpp DEPS hlm_session hlm_common)
EOF
printf '#include "common/strings.h"\n#include <string>\n' >"$tree/src/common/strings.cpp"
printf '#include "common/strings.h"\n' >"$tree/src/common/strings.h"
printf '#include "session/messages.h"\n\n#include "common/strings.h"\n#include "uf.h"\n' \
  >"$tree/src/session/messages.cpp"
printf '#pragma once\n' >"$tree/src/session/messages.h"
printf '#include "model/export.h"\n#include "session/messages.h"\n#include "common/strings.h"\n' \
  >"$tree/src/model/export.cpp"

"$check" "$tree" >/dev/null 2>"$tree/clean.err" ||
  fail "the clean tree was refused: $(cat "$tree/clean.err")"

# Planted: common includes session (above it), session includes model (a
# module that depends on it), each after other lines.
printf '\n  #  include "session/messages.h"\n' >>"$tree/src/common/strings.h"
printf '#include "model/export.h"\n' >>"$tree/src/session/messages.cpp"
if "$check" "$tree" >/dev/null 2>"$tree/planted.err"; then
  fail "the planted includes were not found"
fi
for expected in "src/common/strings.h:3: includes a header of session" \
  "src/session/messages.cpp:5: includes a header of model"; do
  grep -qF "$expected" "$tree/planted.err" ||
    fail "no \"$expected\" in: $(cat "$tree/planted.err")"
done
[ "$(grep -c 'includes a header of' "$tree/planted.err")" -eq 2 ] ||
  fail "expected exactly the two planted includes: $(cat "$tree/planted.err")"
echo "the check passes the clean tree and names both planted includes"
