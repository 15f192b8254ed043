#!/usr/bin/env bash
# Configures and builds into a build folder: tools/build.sh [folder] [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
# Clang, unless the caller chose a compiler: with precompiled headers it
# builds the tree in about a third of GCC's time.
if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# One job more than cores: a job waiting on the disk or on a precompiled
# header leaves its core to the next.
cmake --build "$dir" -j "$(( $(nproc) + 1 ))"
