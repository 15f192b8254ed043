#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" build
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
