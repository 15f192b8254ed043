#!/usr/bin/env bash
# Installs what is missing, builds, starts the practice server on loopback,
# points the program's settings at it and starts the client.
#   tools/run.sh        one client
#   tools/run.sh --two  two clients, from two program folders (build/corvanth
#                       and a copy in build/corvanth-2), to chat and write
#                       private messages on one machine
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies=1
case "${1:-}" in
  --two) copies=2 ;;
  "") ;;
  *) echo "usage: tools/run.sh [--two]" >&2; exit 2 ;;
esac
bash "$root/tools/setup.sh" --with-music
bash "$root/tools/build.sh" build
game_port=6060
web_port=6061

"$root/build/tools/practiceserver" --game-port $game_port --http-port $web_port &
server=$!
pids=()
trap 'kill $server "${pids[@]}" 2>/dev/null || true' EXIT

# Point a program folder's settings at the practice server (other keys are kept).
point_at_practice_server() {
  local settings="$1/settings.ini" key
  # The web server and the treasure hunter's image host are both the practice server's web side.
  for key in ServiceWebServer ImageHost; do
    if grep -qi "^$key=" "$settings"; then
      sed -i "s|^$key=.*|$key=http://127.0.0.1:$web_port\r|I" "$settings"
    else
      printf '%s=http://127.0.0.1:%s\r\n' $key $web_port >> "$settings"
    fi
  done
}

folders=("$root/build/corvanth")
if [ $copies = 2 ]; then
  # One copy runs per program folder: the second player gets a folder of its
  # own, refreshed from the build (its config/ and logs/ are kept).
  second="$root/build/corvanth-2"
  mkdir -p "$second"
  cp -r "$root/build/corvanth/." "$second/"
  folders+=("$second")
fi
for prog in "${folders[@]}"; do
  point_at_practice_server "$prog"
done

run_clients() {
  for prog in "${folders[@]}"; do
    (cd "$prog" && ./corvanth) &
    pids+=($!)
  done
  wait "${pids[@]}"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the client under Xvfb (virtual display)."
  export -f run_clients
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -p folders); pids=(); $(declare -f run_clients); run_clients"
else
  run_clients
fi
