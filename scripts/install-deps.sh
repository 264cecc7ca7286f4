#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
# clang (/usr/bin/clang++) and libclang-rt-14-dev (libFuzzer and the sanitizer runtimes) build
# the fuzz targets; llvm-14 brings llvm-symbolizer, which puts source lines in their reports.
# protobuf is the record benchmark's peer only; the library never links it.
packages=(g++ cmake ninja-build make python3 libboost-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm-14
          libprotobuf-dev protobuf-compiler)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
