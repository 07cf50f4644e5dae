#!/usr/bin/env bash
# Installs what is missing, builds, and runs the bundled milling example
# through the stand-in host: the plug-in's main dialog exports the part and
# starts the (stand-in) verifier.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default >/dev/null
# Only what the example runs; scripts/test.sh builds the tests and benchmarks.
cmake --build --preset default -j "$(nproc)" --target hlmhost hlmverify ufsim_cad make_example_solids

# The milling part: solids, host run, and a list of what was written and how
# the verifier was started (examples/milling/run.sh checks the build's pieces).
exec examples/milling/run.sh
