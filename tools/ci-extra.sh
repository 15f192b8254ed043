#!/usr/bin/env bash
# The checks CI runs besides the test command: the tests in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzz target for a
# bounded time in a clang build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" --with-clang

echo "== Sanitizer build and tests"
bash "$root/tools/build.sh" build-asan -DCORVANTH_SANITIZE=ON -DCORVANTH_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" && ctest --output-on-failure -j "$(nproc)" --timeout 600)

echo "== Fuzz targets"
CC=clang CXX=clang++ bash "$root/tools/build.sh" build-fuzz -DCORVANTH_FUZZ=ON -DCORVANTH_TESTS=OFF -DCORVANTH_BENCH=OFF
seconds=${FUZZ_SECONDS:-30}
for f in "$root"/build-fuzz/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  echo "-- $(basename "$f") for ${seconds}s"
  corpus=$(mktemp -d)
  (cd "$corpus" && QT_QPA_PLATFORM=offscreen "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" 2>&1 | tail -n 3)
  rm -rf "$corpus"
done
