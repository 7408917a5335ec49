#!/usr/bin/env bash
# Compares opening and reading every cell property of a 50 000-cell workbook: our reader
# (bench_xlsx_read) against its floor and against openpyxl (python3-openpyxl) on the same file.
set -euo pipefail
build=${1:-build}
bench="$build/bench/bench_xlsx_read"
[ -x "$bench" ] || { echo "xlsx_compare: $bench is not built"; exit 0; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write "$work/book.xlsx"
"$bench"
ours=$("$bench" --seconds "$work/book.xlsx")
# Debian's python3-openpyxl belongs to the system interpreter, which a PATH may shadow.
python=${PYTHON:-/usr/bin/python3}
[ -x "$python" ] || python=python3
if "$python" -c 'import openpyxl' 2>/dev/null; then
  theirs=$("$python" "$here/xlsx_openpyxl.py" "$work/book.xlsx")
  "$python" - "$ours" "$theirs" <<'PY'
import sys
ours, theirs = float(sys.argv[1]), float(sys.argv[2])
print(f"openpyxl: {theirs * 1000:8.2f} ms, ours: {ours * 1000:8.2f} ms")
print(f"openpyxl takes {theirs / ours:.1f}x as long as our reader (goal: at least 20x)")
PY
else
  echo "python3-openpyxl is not installed; no comparison with openpyxl"
fi
