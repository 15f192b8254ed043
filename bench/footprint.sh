#!/usr/bin/env bash
# Memory idle in the lobby and time to the first window: the client beside
# bare Qt programs (bare_window, built beside it), on a virtual display,
# alternated for a few rounds; medians and their ratios are printed.
# Time to the first window: from starting the process to its first visible
# window, against the minimal Qt Widgets program. Memory: the proportional
# and resident set sizes (PSS, RSS) after a few idle seconds, the client's in
# the lobby of a practice server, against the minimal program and against a
# fair baseline: a bare program showing a window of the lobby window's size
# (as the client showed it that round) with the lobby's background picture
# and a connected QTcpSocket; and that baseline again with text shown and a
# sound played (bare_lobby), as the lobby has them.
#   bench/footprint.sh [build folder]     (ROUNDS=5 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${ROUNDS:-5}
source "$root/bench/common.sh"

now_ms() { date +%s%3N; }
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

start_display
results="$work/results"
: >"$results"

# measure_bare who program [options...]: one bare program, to its first
# window, then a few idle seconds; its row goes to the results.
measure_bare() {
  local who=$1 program=$2 t0 t1 bare
  shift 2
  t0=$(now_ms)
  "$build/bench/$program" "$@" >/dev/null 2>&1 &
  bare=$!
  pids+=($bare)
  wait_window --pid 10 "$bare" >/dev/null
  t1=$(now_ms)
  sleep 5
  echo "$who $((t1 - t0)) $(pss_kb $bare) $(rss_kb $bare)" >>"$results"
  kill $bare; wait $bare 2>/dev/null || true
}

for round in $(seq "$rounds"); do
  measure_bare bare bare_window

  # The client, to its first window, then into the lobby.
  start_practice
  t0=$(now_ms)
  (cd "$work/prog" && exec ./corvanth) >"$work/client.log" 2>&1 &
  client=$!
  pids+=($client)
  wait_window --pid 30 "$client" >/dev/null
  t1=$(now_ms)
  login "bencher$round"
  for _ in $(seq 300); do grep -q " logged in " "$work/server.log" && break; sleep 0.1; done
  sleep 8
  echo "client $((t1 - t0)) $(pss_kb $client) $(rss_kb $client)" >>"$results"
  # The lobby window's size, for the fair baseline.
  size=$(xdotool search --onlyvisible --pid "$client" 2>/dev/null | while read -r id; do
           eval "$(xdotool getwindowgeometry --shell "$id")"; echo "$((WIDTH * HEIGHT)) ${WIDTH}x${HEIGHT}"
         done | sort -n | tail -1 | cut -d' ' -f2)
  kill $client; wait $client 2>/dev/null || true

  # The fair baseline: the lobby's size and picture, a connected socket. The
  # practice server still runs, as it did beside the client: it maps the same
  # Qt libraries, and proportional sizes share those pages with it.
  # Then the same with what the lobby does beyond it: text in a chat display,
  # a list and labels, and a sound played through the sound stack.
  lobby=(--picture "$build/corvanth/skins/control-panel.jpg" --size "${size:-779x582}")
  measure_bare fair bare_window "${lobby[@]}"
  measure_bare lobbylike bare_lobby "${lobby[@]}" --text --sound "$build/corvanth/wavs/connmade.wav"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
done

python3 - "$results" <<'PY'
import sys, statistics
rows = {"bare": [], "fair": [], "lobbylike": [], "client": []}
for line in open(sys.argv[1]):
    who, ms, pss, rss = line.split()
    rows[who].append((int(ms), int(pss), int(rss)))
def med(who, i):
    return statistics.median(r[i] for r in rows[who])
for label, i, unit, scale in (("first window", 0, "ms", 1), ("memory (PSS)", 1, "MB", 1024), ("memory (RSS)", 2, "MB", 1024)):
    c, b, f = med("client", i) / scale, med("bare", i) / scale, med("fair", i) / scale
    line = f"{label:14} client {c:8.1f} {unit}   minimal {b:8.1f} {unit} ratio {c / b:5.2f}x"
    if i > 0:
        l = med("lobbylike", i) / scale
        line += f"   fair baseline {f:8.1f} {unit} ratio {c / f:5.2f}x"
        line += f"   with text and sound {l:8.1f} {unit} ratio {c / l:5.2f}x"
    print(line + f"   ({len(rows['client'])} rounds)")
PY
