#!/usr/bin/env bash
# The main job: a teacher's question authored with `tabrix author` from a start and model
# workbook pair, then graded with `tabrix grade` against a full-marks, a partial and a blank
# submission; a scripted candidate answering it through the module's Answer export and its
# answering window, and what the host reads back; then the examination host played on sample
# answer files, printing the report, the score and the per-operation results.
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

echo "### examhost answer: a scripted candidate answers the question (samples/answer-partial.script)"
cp "$scratch/question.dat" "$scratch/answer.dat"
"$examhost" answer "$scratch/answer.dat" --dir "$scratch/candidate" --grading \
  --script samples/answer-partial.script
echo "--- the host reads back: score $("$examhost" score "$scratch/answer.dat")"
"$examhost" enum "$scratch/answer.dat"
echo "--- result workbook: $("$examhost" result-file "$scratch/answer.dat")"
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
