#!/usr/bin/env bash
# Installs what the build needs on Debian 12, when it is missing: clang with
# its sanitizer and libFuzzer runtimes (libclang-rt-dev) and llvm's symbolizer
# for the clang preset and the fuzz targets.
# As root it runs apt-get; otherwise it prints the one line to run.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libharfbuzz-dev libpng-dev libpolyclipping-dev nlohmann-json3-dev
  libssl-dev libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev llvm
  fonts-inter fonts-dejavu-core fonts-noto-cjk
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Some packages are missing. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
