#!/usr/bin/env bash
# The main job: plays the examination host on sample answer files. For each one it prints the
# report, the score and the per-operation results that the host reads after an answering run.
set -euo pipefail
build=${1:-build}
examhost="$build/bin/examhost"
samples=tests/data/questions/answer-files
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The module's temporary work folder and registry go to a scratch folder.
export TMPDIR="$scratch" TABRIX_REGISTRY_ROOT="$scratch/registry"
for name in one_font_full one_font_half two_halves; do
  file="$samples/$name.dat"
  echo "=== $file"
  "$examhost" report "$file"
  echo "--- score: $("$examhost" score "$file")"
  "$examhost" enum "$file"
  echo
done
