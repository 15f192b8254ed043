#!/usr/bin/env bash
# Server lines that could stall the client or grow its memory, against the
# running program: the client, on a virtual display, logs in to the practice
# server, which then sends one burst of such lines followed by a PING.
#   pictures: 300 PLACEDCARD lines naming cards without a picture. Counted:
#             the missing-picture boxes (each is closed as soon as it shows,
#             as a quick player would) and the time to the PING's answer.
#   flood:    one such line, whose box stays open, then 200 MB of INTCHECK
#             lines. Measured: how far the client's memory grows over the
#             lobby while the box is open; then the box is closed and the
#             time to the PING's answer taken.
#   turns:    PRSYES opening the board, then 20 PRSTURNS lines without a turn
#             count. Measured: the time to the PING's answer.
# The client runs from a copy of the program folder; CLIENT=folder measures
# another build's program against this build's practice server.
#   bench/stalls.sh [build folder] [pictures|flood|turns ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
checks=("$@")
[ ${#checks[@]} -gt 0 ] || checks=(pictures flood turns)
limit=${LIMIT:-90}  # seconds a check may take before it is given up
source "$root/bench/common.sh"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
now_ms() { date +%s%3N; }

# Box windows of the client now showing, one id a line.
boxes() { xdotool search --onlyvisible --name '^Fatal error$' 2>/dev/null || true; }
close_box() { xdotool windowfocus "$1" 2>/dev/null || true; xdotool key --window "$1" Return 2>/dev/null || true; }

start_display
round=0
for check in "${checks[@]}"; do
  round=$((round + 1))
  start_practice --stall-check "$check"
  if [ -n "${CLIENT:-}" ]; then rm -rf "$work/prog/corvanth"; cp "$CLIENT/corvanth" "$work/prog/corvanth"; fi
  (cd "$work/prog" && exec ./corvanth) >"$work/client.log" 2>&1 &
  client=$!
  pids+=($client)
  login "staller$round"
  for _ in $(seq 600); do grep -q " logged in " "$work/server.log" && break; sleep 0.1; done
  sleep 1.5  # the lobby settles; the burst goes 3 s after the lobby opens
  base=$(rss_kb $client)
  start=$(now_ms)
  shown=0 ; answered="" ; growth="" ; closed=""
  while [ $(( $(now_ms) - start )) -lt $((limit * 1000)) ]; do
    if line=$(grep -m1 '^BURST [A-Z]' "$work/server.log"); then
      answered=$(echo "$line" | awk '{print $4}')
      [ -n "$closed" ] && afterbox=$(( $(now_ms) - closed ))
      break
    fi
    for id in $(boxes); do
      # Counted as it is closed: a closed box's window id may come back for
      # the next box.
      shown=$((shown + 1))
      if [ "$check" = flood ] && [ -z "$growth" ]; then
        # The box holds dispatch: watch the memory while the server sends.
        for _ in $(seq 100); do sleep 0.2; done
        growth=$(( ($(hwm_kb $client) - base) / 1024 ))
        closed=$(now_ms)
      fi
      close_box "$id"
      for _ in $(seq 40); do boxes | grep -qx "$id" || break; sleep 0.05; done
    done
    sleep 0.05
  done
  [ -n "$answered" ] && ping="${answered} ms" || ping="no answer in ${limit} s"
  case $check in
    pictures) echo "pictures: $shown box(es); PING answered after $ping" ;;
    flood)    echo "flood:    memory grew ${growth:-?} MB over the lobby while the box was open (20 s); PING answered ${afterbox:-?} ms after the box closed ($ping after the write)" ;;
    turns)    echo "turns:    PING answered after $ping" ;;
  esac
  kill $client 2>/dev/null || true; wait $client 2>/dev/null || true
  kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true
done
