#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what .clang-format makes
# of it, naming each place; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "format: every C++ file is as .clang-format makes it"
