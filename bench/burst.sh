#!/usr/bin/env bash
# The two bursts in the running program: the client, on a virtual display,
# logs in to the practice server, which then sends it 20,000 chat lines and
# 10,000 NEWPLAYER lines, each burst in one write followed by a PING, and
# logs the time from the write to the PING's answer. The same is measured for
# as many INTCHECK lines (they only set two counters), and the difference is
# the cost of the burst itself. bare_burst does the same with bare Qt widgets
# in the same run, once with its chat display shown and once with it hidden
# (a hidden display lays nothing out: the least a chat burst can cost); the
# ratios to both are printed at the end.
#   bench/burst.sh [build folder]      (CHAT=20000 PLAYERS=10000 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
chat=${CHAT:-20000}
players=${PLAYERS:-10000}
source "$root/bench/common.sh"

start_display
start_practice --chat-burst "$chat" --player-burst "$players"
(cd "$work/prog" && exec ./corvanth) >"$work/client.log" 2>&1 &
pids+=($!)
login bencher

echo "client: waiting for the bursts (this takes a while on a slow tree)..."
for _ in $(seq 36000); do
  grep -q '^BURST done' "$work/server.log" && break
  if ! kill -0 "$server_pid" 2>/dev/null; then echo "the practice server ended"; exit 1; fi
  sleep 0.1
done
grep '^BURST' "$work/server.log" | sed 's/^/client: /'

echo "bare: the same bursts into bare widgets, the chat display shown..."
"$build/bench/bare_burst" --chat-burst "$chat" --player-burst "$players" >"$work/bare.log" 2>&1
grep '^BURST' "$work/bare.log" | sed 's/^/bare:   /'
echo "hidden: the same bursts, the bare chat display hidden..."
"$build/bench/bare_burst" --chat-burst "$chat" --player-burst "$players" --hidden-chat >"$work/hidden.log" 2>&1
grep '^BURST' "$work/hidden.log" | sed 's/^/hidden: /'

python3 - "$work/server.log" "$work/bare.log" "$work/hidden.log" <<'PY'
import sys
def bursts(path):
    out, last = {}, None
    for line in open(path):
        f = line.split()
        if len(f) == 4 and f[0] == "BURST":
            word, n, ms = f[1], int(f[2]), int(f[3])
            if word == "INTCHECK":
                last = ms
            else:
                out[word] = (n, ms, last)
    return out
client, bare, hidden = bursts(sys.argv[1]), bursts(sys.argv[2]), bursts(sys.argv[3])
for word in ("CHAT", "NEWPLAYER"):
    if word not in client or word not in bare or word not in hidden:
        continue
    n, ms, base = client[word]
    _, bms, bbase = bare[word]
    _, hms, hbase = hidden[word]
    c, b, h = ms - base, bms - bbase, hms - hbase
    print(f"{word:9} {n:6} lines: client {c/1000:7.2f} s ({1000*c/n:7.3f} µs a line)   "
          f"bare shown {b/1000:6.2f} s, ratio {c/max(b,1):6.2f}x   "
          f"bare hidden {h/1000:6.2f} s, ratio {c/max(h,1):6.2f}x   "
          f"(INTCHECK: client {base} ms, bare {bbase} ms, hidden {hbase} ms)")
PY
