#!/usr/bin/env bash
# The main job: grades the sample question against a full-marks, a partial and a blank
# submission with `tabrix grade` and prints the three reports; then plays the examination host
# on sample answer files, printing the report, the score and the per-operation results that the
# host reads after an answering run.
set -euo pipefail
build=${1:-build}
examhost="$build/bin/examhost"
tabrix="$build/bin/tabrix"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The module's temporary work folder and registry go to a scratch folder.
export TMPDIR="$scratch" TABRIX_REGISTRY_ROOT="$scratch/registry"

echo "### tabrix grade samples/mixed.dat"
"$tabrix" grade samples/mixed.dat samples/submissions/full.xlsx samples/submissions/partial.xlsx \
  samples/submissions/blank.xlsx --out "$scratch/graded"
echo

samples=tests/data/questions/answer-files
for name in one_font_full one_font_half two_halves; do
  file="$samples/$name.dat"
  echo "=== $file"
  "$examhost" report "$file"
  echo "--- score: $("$examhost" score "$file")"
  "$examhost" enum "$file"
  echo
done
