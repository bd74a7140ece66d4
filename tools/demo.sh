#!/usr/bin/env bash
# The local demo, on this machine only (loopback): a private RabbitMQ broker, the fake back end, the display
# configured for them and paired with the demo's point of sale, and the point-of-sale simulator that plays
# a cash-desk loop through the broker. Ctrl-C stops everything it started.
#
# Environment:
#   LUMENO_BUILD_DIR      folder of the built programs (default build/default)
#   LUMENO_DEMO_PAIRING   "payload" (default): paired by the command line; "code": unpaired, the connect
#                         dialog asks for the code printed below
#   LUMENO_DEMO_DIR       working folder (kept); default a temp folder removed at the end
set -euo pipefail
cd "$(dirname "$0")/.."

build="${LUMENO_BUILD_DIR:-build/default}"
build="$(cd "$build" && pwd)"
pairing="${LUMENO_DEMO_PAIRING:-payload}"
case "$pairing" in payload | code) ;; *)
  echo "LUMENO_DEMO_PAIRING must be payload or code" >&2
  exit 2
  ;;
esac

if [ -n "${LUMENO_DEMO_DIR:-}" ]; then
  dir="$LUMENO_DEMO_DIR"
  keep=1
  mkdir -p "$dir"
else
  dir="$(mktemp -d "${TMPDIR:-/tmp}/lumeno-demo-XXXXXX")"
  keep=0
fi
chmod 700 "$dir"

pids=()
stopping=0
# Each program runs in a session of its own (setsid), so that one signal reaches it and its children;
# they are stopped in the reverse order of their start, the broker last.
stop_all() {
  [ "$stopping" = 1 ] && return
  stopping=1
  trap '' INT TERM HUP
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid="${pids[i]}"
    kill -TERM -- "-$pid" 2>/dev/null || true
    # The broker shuts its node down in a few seconds; the others end at once.
    for _ in $(seq 1 150); do
      kill -0 -- "-$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [ "$keep" = 1 ] || rm -rf "$dir"
  echo "demo: stopped"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

start() {
  setsid "$@" &
  pids+=($!)
}

wait_for_file() {
  local file="$1" what="$2" seconds="$3"
  for _ in $(seq 1 $((seconds * 10))); do
    [ -s "$file" ] && return 0
    for pid in "${pids[@]}"; do
      kill -0 "$pid" 2>/dev/null || {
        echo "demo: $what ended before it was ready" >&2
        exit 1
      }
    done
    sleep 0.1
  done
  echo "demo: $what not ready after $seconds s" >&2
  exit 1
}

for program in lumeno-display lumeno-fake-back-end lumeno-demo-broker lumeno-pos-simulator; do
  [ -x "$build/src/$program" ] || [ -x "$build/demo/$program" ] || {
    echo "demo: $program is not built in $build" >&2
    exit 1
  }
done

echo "demo: starting a private broker (a few seconds)..."
start "$build/demo/lumeno-demo-broker" --address-file "$dir/broker.json"
# The broker program bounds its boots itself (each goes on while the broker makes progress, three at
# most): wait as long as it runs; the wait ends at once when it gives up.
wait_for_file "$dir/broker.json" "the broker" 1800

password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
LUMENO_DEMO_AUTH_PASSWORD="$password" start "$build/demo/lumeno-fake-back-end" \
  --broker-file "$dir/broker.json" --url-file "$dir/back_end_url"
wait_for_file "$dir/back_end_url" "the fake back end" 20
url="$(cat "$dir/back_end_url")"

# The display in a home of its own: its pairing, preferences, caches and log file stay in the demo folder.
# Its output (boot lines, Qt's messages) goes to a file there, so the terminal keeps the demo's own lines.
mkdir -p "$dir/home/Documents" "$dir/data/lumeno/lumeno-display" "$dir/config" "$dir/cache"
(
  umask 077
  cat >"$dir/settings.json" <<EOF
{
  "auth_base_url": "$url",
  "payloads_base_url": "$url",
  "terminals_base_url": "$url",
  "auth_password": "$password",
  "fallback_settings_pin": "1234"
}
EOF
  # Its log file is on: what the display does can be read in home/Documents/app_logs.txt.
  echo '{"ServiceDebug.keyCachedLogsInFile": true}' >"$dir/data/lumeno/lumeno-display/preferences.json"
)

arguments=()
if [ "$pairing" = payload ]; then
  arguments=("$("$build/demo/lumeno-pos-simulator" --print-pairing-payload)")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" \
  XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache" LUMENO_DISPLAY_SETTINGS="$dir/settings.json" \
  start "$build/src/lumeno-display" "${arguments[@]}" >"$dir/display_output.txt" 2>&1
display=${pids[-1]}

start "$build/demo/lumeno-pos-simulator" --broker-file "$dir/broker.json" --back-end "$url"

cat <<EOF

demo: running. The display shows the cash desk of the café «Самовар»: idle slideshow, an order growing
      line by line, a loyalty guest, a discount, paying and paid, then again.
      back end $url, display log $dir/home/Documents/app_logs.txt
      display output (boot lines, Qt messages) $dir/display_output.txt
      service mode: double tap the order view, settings icon, PIN 1234
EOF
code="$("$build/demo/lumeno-pos-simulator" --print-connection-code)"
if [ "$pairing" = code ]; then
  cat <<EOF
      pairing: type the connection code $code in the display's connect dialog, press the button,
      then confirm the restaurant
EOF
else
  echo "      connection code $code: pairs the display again after unbinding it in the service mode"
fi
echo "      Ctrl-C stops everything."

# Ends with the first program that ends (closing the display's window ends the demo). A display that
# failed shows the end of its output here, before the folder goes.
status=0
wait -n -p ended || status=$?
if [ "${ended:-}" = "$display" ] && [ "$status" != 0 ]; then
  echo "demo: the display ended with status $status; the end of its output:" >&2
  tail -n 20 "$dir/display_output.txt" >&2
fi
exit "$status"
