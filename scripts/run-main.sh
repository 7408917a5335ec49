#!/usr/bin/env bash
# The main job: a scripted teacher authors a question in the module's authoring window through
# SetTQ, a scripted candidate answers it through Answer and the answering window, and the host
# reads the result back; then a question authored with `tabrix author` from a start and model
# workbook pair is graded with `tabrix grade` against a full-marks, a partial and a blank
# submission; last the host is played on sample answer files.
set -euo pipefail
build=${1:-build}
examhost="$build/bin/examhost"
tabrix="$build/bin/tabrix"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The module's temporary work folder and registry go to a scratch folder.
export TMPDIR="$scratch" TABRIX_REGISTRY_ROOT="$scratch/registry"

echo "### examhost author: a scripted teacher authors a question through SetTQ (samples/author-teacher.script)"
mkdir -p "$scratch/teacher" "$scratch/questions" "$scratch/descriptions"
cp samples/source/start.xlsx "$scratch/teacher/成绩表.xlsx"
workbook="Z:$(printf '%s' "$scratch/teacher/成绩表.xlsx" | tr / '\\')"
script=$(<samples/author-teacher.script)
printf '%s\n' "${script//@WORKBOOK@/$workbook}" > "$scratch/author.script"
"$examhost" author --questions "$scratch/questions" --descriptions "$scratch/descriptions" \
  --script "$scratch/author.script"
authored=$(ls "$scratch/questions"/*.dat)
echo "--- saved: $(basename "$authored")"
"$tabrix" show "$authored"
echo

echo "### tabrix author (samples/source/make_question.sh)"
samples/source/make_question.sh "$build" "$scratch/question.dat"
echo

echo "### tabrix grade question.dat model.xlsx partial.xlsx start.xlsx"
"$tabrix" grade "$scratch/question.dat" samples/source/model.xlsx samples/source/partial.xlsx \
  samples/source/start.xlsx --out "$scratch/graded"
echo

echo "### examhost answer: a scripted candidate answers the teacher's question through Answer (samples/answer-partial.script)"
cp "$authored" "$scratch/answer.dat"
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
