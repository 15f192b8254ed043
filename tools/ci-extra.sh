#!/usr/bin/env bash
# The checks CI runs besides the test command: the tests in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzz target for a
# bounded time in a clang build. It also installs the package tools, so the
# tests of tests/install build the Debian package and check it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" --with-clang --with-packaging

# One clang build serves both checks: every library carries the sanitizers
# and the fuzzer's coverage, the tests link the sanitizers alone and only the
# fuzz targets link libFuzzer. It optimises lightly and keeps line tables
# only: instrumented code with full debug information takes twice as long to
# compile, and reports still name the file and line.
lean=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")

echo "== Instrumented build (sanitizers and fuzzer coverage) and its tests"
CC=clang CXX=clang++ bash "$root/tools/build.sh" build-asan -DCORVANTH_FUZZ=ON -DCORVANTH_BENCH=OFF -DCORVANTH_HEADER_CHECK=OFF "${lean[@]}"
# intercept_tls_get_addr=0: clang 14's leak checker keeps stale records of
# the thread-local blocks of threads that have ended, and its scan at exit
# then crashes on them (a toolkit thread that ended before the check is
# enough). Without the interception the blocks are not tracked at all.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Left to the plain build, which runs them all: the scaled runs (the same
# windows' looks and places at 150 % and 200 %), which add layout, not code;
# and the real program under openbox and xfwm4, whose code paths the same
# tests under metacity run here too (metacity's are the most: its mark of
# attention, its stacking of boxes). The boards held back are the exception:
# they run here under xfwm4, which focuses a window brought back from
# minimised (metacity does not), and under metacity in the plain build only.
(cd "$root/build-asan" &&
  ctest --output-on-failure -j "$(nproc)" --timeout 600 \
    -E '^scaled_|^WindowManagers/.*/openbox|^WindowManagers/(NewAccountPlace|SecondStart|SharedFocus)\.[^/]*/xfwm4|^WindowManagers/BoardFocus\.[^/]*/metacity')

echo "== Fuzz targets"
seconds=${FUZZ_SECONDS:-30}
# One target, its output in $2; fails when the target found a fault.
fuzz_one() {
  local f=$1 out=$2 name corpus dict fresh=""
  name=$(basename "$f")
  corpus=$(mktemp -d)
  local args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10)
  local seeds=()
  # A target's committed seeds (fuzz/corpus/<target>/) and dictionary
  # (fuzz/<target>.dict), when it has them. The receive loop's are made
  # afresh from the dispatch table at every run, so a word added to it is
  # reached at once; hand-made seeds committed for it run beside them.
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  dict="$root/fuzz/$name.dict"
  if [ "$name" = fuzz_receive ]; then
    fresh=$(mktemp -d)
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
      "$root/build-asan/tools/fuzzseeds" "$fresh" "$corpus/fresh.dict" >/dev/null
    cp -n "$root/fuzz/corpus/$name"/* "$fresh"/ 2>/dev/null || true
    seeds=("$fresh")
    dict="$corpus/fresh.dict"
  fi
  [ -f "$dict" ] && args+=(-dict="$dict")
  local status=0
  (cd "$corpus" && QT_QPA_PLATFORM=offscreen "$f" "${args[@]}" "$corpus" "${seeds[@]}") >"$out" 2>&1 || status=$?
  rm -rf "$corpus" ${fresh:+"$fresh"}
  return "$status"
}
# Each target is one process on one core: as many run side by side as there
# are cores, and their reports are printed in order once all have ended.
outputs=$(mktemp -d)
names=()
pids=()
for f in "$root"/build-asan/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  name=$(basename "$f")
  fuzz_one "$f" "$outputs/$name" &
  names+=("$name")
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    echo "-- ${names[$i]} for ${seconds}s"
    tail -n 3 "$outputs/${names[$i]}"
  else
    failed=1
    echo "-- ${names[$i]} for ${seconds}s: FAILED"
    tail -n 80 "$outputs/${names[$i]}"
  fi
done
rm -rf "$outputs"
[ "$failed" -eq 0 ]
