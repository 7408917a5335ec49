#!/usr/bin/env bash
# The main job: a teacher's question authored with `tabrix author` from a start and model
# workbook pair, then graded with `tabrix grade` against a full-marks, a partial and a blank
# submission; then the examination host played on sample answer files, printing the report, the
# score and the per-operation results that the host reads after an answering run.
set -euo pipefail
build=${1:-build}
examhost="$build/bin/examhost"
tabrix="$build/bin/tabrix"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The module's temporary work folder and registry go to a scratch folder.
export TMPDIR="$scratch" TABRIX_REGISTRY_ROOT="$scratch/registry"

echo "### tabrix author (samples/source/make_question.sh)"
samples/source/make_question.sh "$build" "$scratch/question.dat"
echo

echo "### tabrix grade question.dat model.xlsx partial.xlsx start.xlsx"
"$tabrix" grade "$scratch/question.dat" samples/source/model.xlsx samples/source/partial.xlsx \
  samples/source/start.xlsx --out "$scratch/graded"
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
