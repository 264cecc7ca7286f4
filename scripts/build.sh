#!/usr/bin/env bash
# Builds the library in the release configuration and runs the example program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -x build/release/examples/cv_zodoviro_info_example ]; then
  build/release/examples/cv_zodoviro_info_example
fi
