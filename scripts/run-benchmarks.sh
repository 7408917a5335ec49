#!/usr/bin/env bash
# Runs the benchmarks under bench/ (not part of the tests).
set -euo pipefail
build=${1:-build}
for b in $(find "$build/bench" -type f -executable -name 'bench_*' 2>/dev/null | sort); do
  echo "== $(basename "$b")"; "$b"
done
for s in bench/*.sh; do [ -f "$s" ] && { echo "== $s"; bash "$s" "$build"; }; done
exit 0
