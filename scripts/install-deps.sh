#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks, the
# fuzz targets and the stand-in host need. Idempotent: when everything is
# present it does nothing.
set -euo pipefail

packages=(
  g++ cmake make ninja-build pkg-config clang-format binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev libtbb-dev
  clang-14 libclang-rt-14-dev llvm-14   # fuzz/: libFuzzer, its runtime, the symbolizer
  librsvg2-bin libpng-dev               # the preview tests: the renderer and the PNG reader
  strace                                # the installed-layout test: the files a run touches
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
