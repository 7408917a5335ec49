#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each, on its seed corpus when it has one.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
found=0
while IFS= read -r fuzzer; do
  found=1
  name=$(basename "$fuzzer")
  corpus=$(mktemp -d)
  seeds="tests/fuzz/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" 2>"$corpus.log" || {
    tail -n 60 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done < <(find "$build" -type f -executable -name 'fuzz_*' | sort)
[ $found -eq 1 ] || echo "no fuzz targets built"
