#!/usr/bin/env bash
# Installs what is missing, builds, starts the practice server on loopback,
# points the program's settings at it and starts the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" build
prog="$root/build/corvanth"
game_port=6060
web_port=6061

"$root/build/tools/practiceserver" --game-port $game_port --http-port $web_port &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

# Point the settings at the practice server (other keys are kept).
settings="$prog/settings.ini"
if grep -qi '^ServiceWebServer=' "$settings"; then
  sed -i "s|^ServiceWebServer=.*|ServiceWebServer=http://127.0.0.1:$web_port\r|I" "$settings"
else
  printf 'ServiceWebServer=http://127.0.0.1:%s\r\n' $web_port >> "$settings"
fi

cd "$prog"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the client under Xvfb (virtual display)."
  xvfb-run -a -s "-screen 0 1280x1024x24" ./corvanth
else
  ./corvanth
fi
