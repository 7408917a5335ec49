#!/bin/bash
# examhost at a display (run under xvfb-run): the answering and authoring windows are shown, the
# peers stand where the windows are with their texts, a person's clicks (xdotool) reach the
# module, screenshots are written; with --headless nothing is shown.
#   display_session_test.sh EXAMHOST SOURCE_DIR ARTEFACT_DIR CASE
set -u
examhost=$1 source=$2 artefacts=$3 case=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch/tmp" TABRIX_REGISTRY_ROOT="$scratch/registry" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR" "$artefacts"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$source/samples/question.dat" "$scratch/q.dat"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_line() {  # FILE TEXT: a line of FILE contains TEXT
  grep -qF -- "$2" "$1" || fail "no line with '$2' in $(basename "$1")"
}

is_png() {
  [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$1 is not a PNG"
}

# The lines under the window's title line: class, id, text, place, visibility of each child.
children() { sed -n "/^$1 /,/^[a-z]/p" "$2" | sed '1d;/^[a-z]/d'; }

# Waits for a top-level window whose title is exactly $1; prints its id.
wait_window() {
  timeout 20 xdotool search --sync --name "^$1\$" | head -1
}

# Waits until examhost has printed a line containing $1.
wait_output() {
  for _ in $(seq 200); do
    grep -qF -- "$1" "$scratch/out.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "examhost never printed '$1'"
}

# Clicks at client point x,y of window id.
click_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# Answers the message box titled $1 with Return (its default button).
answer_box() {
  local box
  box=$(wait_window "$1")
  [ -n "$box" ] || { fail "no message box '$1'"; return; }
  xdotool windowfocus --sync "$box" key Return
}

case $case in
answer_script)
  cat > "$scratch/s.script" <<'SCRIPT'
print window
print display
shot @SHOT@
press 完成
SCRIPT
  sed -i "s|@SHOT@|$artefacts/answer.png|" "$scratch/s.script"
  "$examhost" answer "$scratch/q.dat" --dir "$scratch/exam" --grading --script "$scratch/s.script" \
    > "$scratch/out.txt" 2> "$scratch/err.txt" || fail "examhost answer exited $?"
  children window "$scratch/out.txt" > "$scratch/window.txt"
  children display "$scratch/out.txt" > "$scratch/display.txt"
  [ "$(wc -l < "$scratch/window.txt")" -ge 7 ] || fail "the window has too few children"
  diff "$scratch/window.txt" "$scratch/display.txt" || fail "the peers differ from the windows"
  expect_line "$scratch/display.txt" 'Button 654 "评分" 166,114 56x22 visible'
  is_png "$artefacts/answer.png"
  expect_line "$scratch/out.txt" "end: answering window closed"
  ;;
answer_click)
  "$examhost" answer "$scratch/q.dat" --dir "$scratch/exam" --grading \
    > "$scratch/out.txt" 2> "$scratch/err.txt" &
  host=$!
  window=$(wait_window "试题描述")
  if [ -z "$window" ]; then
    fail "the answering window was not shown"
  else
    # The buttons' places in the window's client area: 评分 166,114, 重做 270,114, 完成 334,114.
    click_at "$window" $((166 + 28)) $((114 + 11))
    answer_box "评分"
    wait_output "prompt 评分:"
    click_at "$window" $((270 + 28)) $((114 + 11))
    answer_box "提示"
    wait_output "prompt 提示:"
    click_at "$window" $((334 + 28)) $((114 + 11))
  fi
  timeout 30 tail --pid=$host -f /dev/null || { kill $host; fail "examhost did not end"; }
  wait $host || fail "examhost answer exited $?"
  cp "$scratch/out.txt" "$artefacts/answer_click.txt"
  expect_line "$scratch/out.txt" "prompt 评分: 分数统计:"
  expect_line "$scratch/out.txt" "prompt 提示: 重考操作将还原你关于本题所有的操作，是否重考本题? -> Yes"
  expect_line "$scratch/out.txt" "notify 3 0 "
  expect_line "$scratch/out.txt" "end: answering window closed, spreadsheets running 0"
  ;;
author_script)
  mkdir -p "$scratch/teacher" "$scratch/questions" "$scratch/descriptions"
  cp "$source/samples/source/start.xlsx" "$scratch/teacher/成绩表.xlsx"
  workbook="Z:$(printf '%s' "$scratch/teacher/成绩表.xlsx" | tr / '\\')"
  script=$(sed '/^press 保存试题/d' "$source/samples/author-teacher.script")
  { printf '%s\n' "${script//@WORKBOOK@/$workbook}"
    printf 'print display\nshot %s\npress 保存试题\n' "$artefacts/author.png"; } > "$scratch/a.script"
  "$examhost" author --questions "$scratch/questions" --descriptions "$scratch/descriptions" \
    --script "$scratch/a.script" > "$scratch/out.txt" 2> "$scratch/err.txt" ||
    fail "examhost author exited $?"
  cp "$scratch/out.txt" "$artefacts/author.txt"
  # The drop-down list shows its field; the rest at the windows' rectangles.
  expect_line "$scratch/out.txt" 'ComboBox 0 "" 1,2 117x22 visible'
  expect_line "$scratch/out.txt" 'ListBox 1 "" 1,25 116x92 visible'
  expect_line "$scratch/out.txt" 'TabrixWnd:0 156 "保存试题" 242,2 60x20 visible'
  expect_line "$scratch/out.txt" 'SysListView32 3 "" 122,25 582x92 visible'
  expect_line "$scratch/out.txt" 'TabrixWnd:8 23 "把 A1:B2 设为粗体，并隐藏第 12 行。" 710,25 570x92 visible'
  expect_line "$scratch/out.txt" "notify 1 "
  is_png "$artefacts/author.png"
  ;;
author_type)
  # The script waits with the window up while a person types Chinese into the description.
  mkdir -p "$scratch/teacher" "$scratch/questions" "$scratch/descriptions"
  cp "$source/samples/source/start.xlsx" "$scratch/teacher/成绩表.xlsx"
  workbook="Z:$(printf '%s' "$scratch/teacher/成绩表.xlsx" | tr / '\\')"
  script=$(sed '/^press 保存试题/d;/^type /d' "$source/samples/author-teacher.script")
  { printf '%s\n' "${script//@WORKBOOK@/$workbook}"; printf 'wait 6\npress 保存试题\n'; } \
    > "$scratch/a.script"
  "$examhost" author --questions "$scratch/questions" --descriptions "$scratch/descriptions" \
    --script "$scratch/a.script" > "$scratch/out.txt" 2> "$scratch/err.txt" &
  host=$!
  window=$(wait_window "Excel出题工具")
  if [ -z "$window" ]; then
    fail "the authoring window was not shown"
  else
    sleep 1  # the window settles where it docks
    click_at "$window" 900 60  # inside the description (710,25 570x92)
    sleep 0.3
    # xdotool maps a spare key to each character it types; the first mapping may come too
    # late for the first character, so one is typed before the text checked for.
    xdotool type --delay 80 '表成绩ab'
  fi
  wait $host || fail "examhost author exited $?"
  rtf=$(ls "$scratch/descriptions"/*.rtf 2>/dev/null | head -1)
  [ -n "$rtf" ] || fail "no description was saved"
  # 成绩ab in GBK, as the description's RTF writes it.
  if [ -n "$rtf" ] && ! grep -qF -- "\\'b3\\'c9\\'bc\\'a8ab" "$rtf"; then
    fail "the description does not hold what was typed: $(tail -c 120 "$rtf" | tr "\n" " ")"
  fi
  ;;
author_quit)
  # Without a script the teacher works at the display; "退出" closes the window and ends the run.
  mkdir -p "$scratch/questions" "$scratch/descriptions"
  "$examhost" author --questions "$scratch/questions" --descriptions "$scratch/descriptions" \
    > "$scratch/out.txt" 2> "$scratch/err.txt" &
  host=$!
  window=$(wait_window "Excel出题工具")
  if [ -z "$window" ]; then
    fail "the authoring window was not shown"
  else
    click_at "$window" $((332 + 15)) $((2 + 10))  # 退出 332,2 30x20
  fi
  timeout 30 tail --pid=$host -f /dev/null || { kill $host; fail "examhost did not end"; }
  wait $host || fail "examhost author exited $?"
  ;;
headless)
  printf 'print display\n' > "$scratch/s.script"
  "$examhost" --headless answer "$scratch/q.dat" --dir "$scratch/exam" --script "$scratch/s.script" \
    > "$scratch/out.txt" 2> "$scratch/err.txt" && fail "print display ran headless"
  expect_line "$scratch/err.txt" "no display (examhost runs headless)"
  "$examhost" answer "$scratch/q.dat" --dir "$scratch/exam2" --headless \
    > "$scratch/out.txt" 2> "$scratch/err.txt"
  [ $? -eq 2 ] || fail "without a script and a display answer must refuse (exit 2)"
  expect_line "$scratch/err.txt" "QUESTION.dat, --dir and --script are needed"
  # A display that does not answer: headless, said once, and the run as before.
  printf 'press 完成\n' > "$scratch/done.script"
  DISPLAY=:999 "$examhost" answer "$scratch/q.dat" --dir "$scratch/exam3" \
    --script "$scratch/done.script" > "$scratch/out.txt" 2> "$scratch/err.txt" ||
    fail "with a display that does not answer examhost exited $?"
  expect_line "$scratch/err.txt" "cannot be opened; running headless"
  expect_line "$scratch/out.txt" "end: answering window closed"
  ;;
*)
  fail "unknown case $case"
  ;;
esac
[ $failures -eq 0 ] || { echo "--- examhost's error stream:"; cat "$scratch/err.txt"; exit 1; }
echo "ok"
