#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, integration, ui, e2e).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset default -j "$(nproc)" "$@"
