#!/usr/bin/env bash
# Installs what is missing, builds, and starts the display. Arguments are passed on (a pairing payload).
# Without a settings file it starts the local demo instead (tools/demo.sh): a private broker, the fake back
# end, the display paired with them and a point-of-sale simulator, all on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
settings="${LUMENO_DISPLAY_SETTINGS:-${XDG_CONFIG_HOME:-$HOME/.config}/lumeno/lumeno-display/settings.json}"
if [ ! -e "$settings" ]; then
  echo "No settings file at $settings: starting the local demo."
  [ $# -eq 0 ] || echo "(the demo pairs by itself: arguments ignored)"
  exec bash tools/demo.sh
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec build/default/src/lumeno-display "$@"
