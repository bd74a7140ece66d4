#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, integration, ui, e2e).
# LUMENO_PRESET=asan runs the same under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${LUMENO_PRESET:-default}"
bash tools/install_deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$(nproc)" "$@"
