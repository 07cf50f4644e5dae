#!/usr/bin/env bash
# Fails when a module of src/ includes the header of a module it does not
# declare: every `#include "<folder>/..."` in src/<module>/ must name the
# module's own folder or one of the DEPS of its hlm_module() call in
# src/<module>/CMakeLists.txt (hlm_<folder>). The build lets a module reach
# its dependencies' dependencies too; this check asks each module to
# declare every module it includes, so that the declared graph
# (docs/architecture.md) is the graph of the includes.
#   scripts/check-module-includes.sh [SOURCE_ROOT]   (default: this checkout)
set -euo pipefail

root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
src="$root/src"

# The DEPS of the hlm_module() call in a CMakeLists.txt, one per line.
declared_deps() {
  sed 's/#.*//' "$1" | tr '\n' ' ' | sed -n 's/.*hlm_module(\([^)]*\)).*/\1/p' |
    tr -s ' \t' '\n' | sed -n '/^DEPS$/,$p' | sed '1d'
}

is_folder() { [ -d "$src/$1" ]; }

problems=0
modules=0
for cmake_lists in "$src"/*/CMakeLists.txt; do
  grep -q 'hlm_module(' "$cmake_lists" || continue
  module_dir="$(dirname "$cmake_lists")"
  module="$(basename "$module_dir")"
  modules=$((modules + 1))
  allowed=" $module "
  while read -r dep || [ -n "$dep" ]; do
    case "$dep" in hlm_*) allowed+="${dep#hlm_} " ;; esac
  done < <(declared_deps "$cmake_lists")

  # FILE:LINE:TEXT of each quoted include with a folder, in file order.
  while IFS= read -r hit; do
    [[ "$hit" =~ ^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*\"([A-Za-z0-9_]+)/ ]] ||
      continue
    file="${BASH_REMATCH[1]}" line_number="${BASH_REMATCH[2]}" folder="${BASH_REMATCH[3]}"
    is_folder "$folder" || continue
    [[ "$allowed" == *" $folder "* ]] && continue
    deps="${allowed#" $module "}"
    deps="${deps% }"
    echo "${file#"$root"/}:$line_number: includes a header of $folder, but hlm_$module" \
      "declares only: ${deps:-nothing}" >&2
    problems=$((problems + 1))
  done < <(find "$module_dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' || true)
done

if [ "$modules" -eq 0 ]; then
  echo "no hlm_module() found under $src" >&2
  exit 1
fi
if [ "$problems" -ne 0 ]; then
  echo "$problems include(s) outside the declared dependencies; add the module to DEPS" \
    "when it is below, or move the code" >&2
  exit 1
fi
echo "module includes: the $modules modules include only themselves and their declared DEPS"
