#!/usr/bin/env bash
# Authors the sample question with `tabrix author` from the workbooks in this folder (see
# make_workbooks.py): start.xlsx is the starting workbook, model.xlsx the teacher's workbook
# after the six operations below.
#   samples/source/make_question.sh [BUILD] [OUT.dat]    (defaults: build, samples/question.dat)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-$here/../question.dat}
"$build/bin/tabrix" author --start "$here/start.xlsx" --model "$here/model.xlsx" --out "$out" \
  --description "$here/description.rtf" \
  --op '单元格字体:字形@Sheet1!A1:B2' \
  --op '单元格图案:背景色@Sheet1!A2:E2' \
  --op '单元格数字@Sheet1!B3:D6' \
  --op '单元格对齐:水平对齐@Sheet1!B3:E7' \
  --op '行隐藏:隐藏@Sheet1#12' \
  --op '页面设置-页面:方向@Data=20' \
  --op '工作表'
