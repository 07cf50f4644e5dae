#!/usr/bin/env bash
# Installs what is missing, builds, and runs the bundled milling example
# through the stand-in host: the plug-in's main dialog exports the part and
# starts the (stand-in) verifier.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

if [ ! -x build/default/src/host/hlmhost/hlmhost ] || [ ! -f examples/milling/run.sh ]; then
  echo "The stand-in host or the milling example is not built yet; the build above is all there is to run."
  exit 0
fi
exec examples/milling/run.sh
