#!/usr/bin/env bash
# Grading with LibreOffice Calc against grading with the embedded application: the question
# files of tests/data/questions with all their submissions, one submission at a time
# (--jobs 1), checked to give the same result bits, then the ratio of the times. Skips when the
# LibreOffice spreadsheet is not built.
set -euo pipefail
build=${1:-build}
tabrix="$build/bin/tabrix"
registry=$(cd "$build" && pwd)/registry
[ -x "$tabrix" ] || { echo "grade_libreoffice_bench: $tabrix is not built"; exit 0; }
[ -d "$registry/HKEY_CLASSES_ROOT/Excel.Application/libreoffice" ] ||
  { echo "grade_libreoffice_bench: the LibreOffice spreadsheet is not built"; exit 0; }
tabrix=$(cd "$(dirname "$tabrix")" && pwd)/tabrix
questions=$(cd "$(dirname "$0")/../tests/data/questions" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TABRIX_REGISTRY_ROOT="$registry" TABRIX_OFFICE_HEADLESS=1

# Every question with the submissions expected.json lists for it, graded by one spreadsheet.
grade_all() {
  local spreadsheet=$1
  python3 - "$questions" <<'PY' | while IFS= read -r line; do
import json, sys
expected = json.load(open(sys.argv[1] + "/expected.json"))
for question, facts in expected.items():
    print(" ".join([question] + list(facts["submissions"])))
PY
    set -- $line
    question=$1; shift
    (cd "$questions" && "$tabrix" grade "$question" "$@" --json --jobs 1 \
        --out "$work/out-$spreadsheet-$question" --spreadsheet "$spreadsheet" 2>/dev/null)
  done
}

start=$(date +%s.%N)
grade_all embedded > "$work/embedded.json"
middle=$(date +%s.%N)
grade_all libreoffice > "$work/libreoffice.json"
end=$(date +%s.%N)

python3 - "$work/embedded.json" "$work/libreoffice.json" "$start" "$middle" "$end" <<'PY'
import json, sys
def bits(path):
    return [(l["submission"], l["score"], [(r["code"], r["result"]) for r in l["records"] or []])
            for l in map(json.loads, open(path))]
embedded, office = bits(sys.argv[1]), bits(sys.argv[2])
if embedded != office:
    for a, b in zip(embedded, office):
        if a != b:
            print(f"differ: embedded {a}\n        libreoffice {b}")
    sys.exit("grade_libreoffice_bench: the spreadsheets grade differently")
start, middle, end = map(float, sys.argv[3:])
print(f"same result bits for {len(embedded)} submissions")
print(f"embedded {middle - start:.2f} s, libreoffice {end - middle:.2f} s, "
      f"ratio {(end - middle) / (middle - start):.0f}")
PY
