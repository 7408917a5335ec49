#!/usr/bin/env bash
# The main job: for now it lists what the build produced.
set -euo pipefail
build=${1:-build}
echo "Built in $build:"
find "$build" -maxdepth 3 -type f \( -name '*.so' -o -name 'examhost' -o -name 'tabrix' \) -printf '  %p\n' | sort
