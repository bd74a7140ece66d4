#!/usr/bin/env bash
# run_fuzz.sh <fuzz target> <work folder> <seconds> <seed file or folder>...
# Runs the target on a fresh copy of its seeds (libFuzzer adds what it finds to the copy, never to
# the sources); a crash, hang or sanitizer report fails the run and leaves its input in the folder.
set -euo pipefail
target="$1" work="$2" seconds="$3"
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
for seed in "$@"; do
  if [ -d "$seed" ]; then cp "$seed"/* "$work/corpus/"; else cp "$seed" "$work/corpus/"; fi
done
exec "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus"
