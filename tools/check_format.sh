#!/usr/bin/env bash
# Fails when a C++ file under src or tests differs from what clang-format makes of it (.clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests demo -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run -Werror
