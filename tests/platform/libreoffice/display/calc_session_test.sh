#!/bin/bash
# examhost at a display with LibreOffice Calc as the spreadsheet, under a screen of its own
# (Xvfb): the sample
# question is authored with samples/author-teacher.script and answered with
# samples/answer-partial.script against Calc, with the lines the embedded spreadsheet gives;
# screenshots of the screen show the authoring window docked above Calc and the answering
# window beside it. Skipped (77) without the office, Xvfb, xdotool or ImageMagick's import.
#   calc_session_test.sh EXAMHOST SOURCE_DIR ARTEFACT_DIR BUILD_REGISTRY
set -u
examhost=$1 source=$2 artefacts=$3 registry=$4
[ -x /usr/lib/libreoffice/program/soffice ] || { echo "LibreOffice is not installed"; exit 77; }
for tool in xvfb-run xdotool import; do
  command -v $tool > /dev/null || { echo "$tool is not installed"; exit 77; }
done
if [ -z "${CALC_SESSION_SCREEN:-}" ]; then
  CALC_SESSION_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A copy of the build's store, where the office's server library is registered.
cp -r "$registry" "$scratch/registry"
export TABRIX_REGISTRY_ROOT="$scratch/registry" XDG_RUNTIME_DIR="$scratch/run"
unset TABRIX_OFFICE_HEADLESS
mkdir -p "$XDG_RUNTIME_DIR" "$artefacts"
chmod 700 "$XDG_RUNTIME_DIR"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

is_png() {
  [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$1 is not a PNG"
}

# Waits until FILE exists.
wait_file() {
  for _ in $(seq 600); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 was never written"
  return 1
}

# Waits for a visible top-level window of Calc's document frames; prints its id.
wait_calc() {
  timeout 60 xdotool search --sync --onlyvisible --class '^libreoffice-calc$' | head -1
}

# The whole screen as a PNG.
shoot_screen() {
  import -window root "$1" || fail "no screenshot of the screen"
}

# The result lines of a run: what was printed, with the run's own folder written DIR (as a
# Linux path and as the module writes it), without what only a display shows, a new question's
# name (new each run) written NEW-QUESTION.
results() {
  local module
  module=$(printf 'Z:%s' "$2" | sed 's|/|\\\\|g')
  sed -e "s|$2|DIR|g" -e "s|$module|DIR|g" "$1" |
    awk '/^display "/ { shown = 1; next } shown && /^ / { next } { shown = 0; print }' |
    grep -v '^shot ' | sed 's/^notify 1 [0-9A-F]\{32\}$/notify 1 NEW-QUESTION/'
}

# author SPREADSHEET TAG [SCREEN.png]: the sample authoring script; with SCREEN the screen is
# shot while the script waits before saving.
author() {
  local run="$scratch/$2"
  mkdir -p "$run/teacher" "$run/questions" "$run/descriptions" "$run/tmp"
  cp "$source/samples/source/start.xlsx" "$run/teacher/成绩表.xlsx"
  local workbook script
  workbook="Z:$(printf '%s' "$run/teacher/成绩表.xlsx" | tr / '\\')"
  script=$(sed '/^press 保存试题/d' "$source/samples/author-teacher.script")
  { printf '%s\n' "${script//@WORKBOOK@/$workbook}"
    [ $# -ge 3 ] && printf 'shot %s\nprint display\nwait 4\n' "$artefacts/author-window.png"
    printf 'press 保存试题\n'; } > "$run/a.script"
  TMPDIR="$run/tmp" TABRIX_SPREADSHEET=$1 "$examhost" author --questions "$run/questions" \
    --descriptions "$run/descriptions" --script "$run/a.script" > "$run/out.txt" 2> "$run/err.txt" &
  local host=$!
  # The window's own shot is written as the script starts waiting (what examhost prints reaches
  # the file only as it exits).
  if [ $# -ge 3 ] && wait_file "$artefacts/author-window.png"; then
    sleep 1.5  # Calc repaints where it was docked
    shoot_screen "$3"
  fi
  wait $host || fail "examhost author ($1) exited $?: $(tail -3 "$run/err.txt")"
  results "$run/out.txt" "$run" > "$run/results.txt"
}

# answer SPREADSHEET TAG: the sample answering script on a copy of the sample question.
answer() {
  local run="$scratch/$2"
  mkdir -p "$run/tmp"
  cp "$source/samples/question.dat" "$run/q.dat"
  TMPDIR="$run/tmp" TABRIX_SPREADSHEET=$1 "$examhost" answer "$run/q.dat" --dir "$run/exam" \
    --grading --script "$source/samples/answer-partial.script" > "$run/out.txt" 2> "$run/err.txt" ||
    fail "examhost answer ($1) exited $?: $(tail -3 "$run/err.txt")"
  results "$run/out.txt" "$run" > "$run/results.txt"
}

# Without a script the candidate works at the display: the screen is shot with the answering
# window and Calc up, then "完成" (334,114 56x22 in the window's client area) ends the run.
answer_at_display() {
  local run="$scratch/display-answer"
  mkdir -p "$run/tmp"
  cp "$source/samples/question.dat" "$run/q.dat"
  TMPDIR="$run/tmp" TABRIX_SPREADSHEET=libreoffice "$examhost" answer "$run/q.dat" \
    --dir "$run/exam" > "$run/out.txt" 2> "$run/err.txt" &
  local host=$! window
  window=$(timeout 60 xdotool search --sync --name '^试题描述$' | head -1)
  if [ -z "$window" ] || [ -z "$(wait_calc)" ]; then
    fail "the answering window or Calc was not shown"
  else
    sleep 2  # the workbook is drawn
    shoot_screen "$artefacts/answer-screen.png"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 334 + 28)) $((Y + 114 + 11)) click 1
  fi
  timeout 60 tail --pid=$host -f /dev/null || { kill $host; fail "examhost did not end"; }
  wait $host || fail "examhost answer at the display exited $?: $(tail -3 "$run/err.txt")"
  grep -qF "end: answering window closed, spreadsheets running 0" "$run/out.txt" ||
    fail "the answering run at the display did not end cleanly"
}

author embedded author-embedded
author libreoffice author-calc "$artefacts/author-screen.png"
diff "$scratch/author-embedded/results.txt" "$scratch/author-calc/results.txt" ||
  fail "authoring against Calc printed other lines than against the embedded spreadsheet"
grep -q '^notify 1 ' "$scratch/author-calc/results.txt" || fail "the question was not saved"
is_png "$artefacts/author-screen.png"
is_png "$artefacts/author-window.png"

answer embedded answer-embedded
answer libreoffice answer-calc
diff "$scratch/answer-embedded/results.txt" "$scratch/answer-calc/results.txt" ||
  fail "answering against Calc printed other lines than against the embedded spreadsheet"
grep -q '^notify 3 ' "$scratch/answer-calc/results.txt" || fail "the answer was not graded"
cp "$scratch/answer-calc/out.txt" "$artefacts/answer-calc.txt"

answer_at_display
is_png "$artefacts/answer-screen.png"
pgrep -f "$scratch/" > /dev/null && fail "an office of the test is still running"

[ $failures -eq 0 ] || exit 1
echo "ok"
