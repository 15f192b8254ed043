# Shared by the measuring scripts here: a virtual display, a copy of the
# program folder pointed at a practice server, and a login by mouse and keys.
# Source it after setting root and build; it sets work and cleans up on exit.

for tool in Xvfb xdotool python3; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool)"; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

start_display() {
  # Xvfb picks a free display itself and writes its number: another
  # program's display is never taken for ours.
  local fifo="$work/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  local disp
  read -r -t 20 disp <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$disp
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2; return 1
}

# start_practice [extra options...]: a copy of the program folder in
# $work/prog whose settings name a practice server started here.
start_practice() {
  rm -rf "$work/prog"
  cp -r "$build/corvanth" "$work/prog"
  local game web
  game=$(free_port); web=$(free_port)
  while [[ "$game" == *404* || "$game" == "$web" ]]; do game=$(free_port); done
  "$build/tools/practiceserver" --game-port "$game" --http-port "$web" "$@" >"$work/server.log" 2>&1 &
  server_pid=$!
  pids+=($server_pid)
  local settings="$work/prog/settings.ini"
  grep -vi '^ServiceWebServer=' "$settings" >"$settings.new" || true
  printf 'ServiceWebServer=http://127.0.0.1:%s\r\n' "$web" >>"$settings.new"
  mv "$settings.new" "$settings"
}

# wait_window name|--pid PID seconds: prints the window id once visible.
wait_window() {
  local what=$1 secs=$2 id
  for _ in $(seq $(( secs * 100 ))); do
    if [ "$what" = --pid ]; then
      id=$(xdotool search --onlyvisible --pid "$3" 2>/dev/null | head -1 || true)
    else
      id=$(xdotool search --onlyvisible --name "$what" 2>/dev/null | head -1 || true)
    fi
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.01
  done
  echo "no window $what" >&2; return 1
}

# login nick: on the start window, picks the practice server and logs in.
login() {
  local start X Y
  start=$(wait_window "Pick a Server" 60)
  sleep 3  # the server list arrives
  eval "$(xdotool getwindowgeometry --shell "$start")"
  click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
  click 60 50                       # the practice server in the list
  click 170 219; xdotool type --delay 30 "$1"
  click 170 243; xdotool type --delay 30 secret
  click 70 309                      # Login
}
