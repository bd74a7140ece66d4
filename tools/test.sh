#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, integration, ui, e2e).
# LUMENO_PRESET=asan runs the same under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan).
# Each phase prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${LUMENO_PRESET:-default}"

timed() {
  local what=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "== ${preset}: ${what} took $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo ", failed (exit $status)")"
  return "$status"
}

timed install bash tools/install_deps.sh
# A build that runs out of disk fails with the compiler's "No space left on device": say what there was.
echo "== ${preset}: $(df -h --output=avail . | tail -1 | tr -d ' ') free on disk"
timed configure cmake --preset "$preset" >/dev/null
ccache --zero-stats >/dev/null
timed build cmake --build --preset "$preset" -j "$(nproc)"
ccache --show-stats | grep -Ei '^ *(hits|misses|cache size)' || true
export QT_QPA_PLATFORM=offscreen
# Twice as many jobs as cores: many tests spend their time waiting on a broker, a display or a peer.
timed tests ctest --preset "$preset" -j "$((2 * $(nproc)))" "$@"
