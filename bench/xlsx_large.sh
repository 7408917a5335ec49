#!/usr/bin/env bash
# Large workbooks, as whole commands: `tabrix inspect` loading plain workbooks of 10 k to 5 M
# cells (bench/make_big_workbook.py) against the floor (bench_xlsx_read --scan-seconds: inflate
# every entry and count its tags), openpyxl in full and read-only mode and LibreOffice headless
# converting to csv, each where installed. Each size is timed in turns, round by round
# (LARGE_BENCH_ROUNDS, default 3), and reported as the median of the per-round ratios; the peak
# memory is tabrix's largest resident size. LARGE_BENCH_SIZES picks the sizes ("10k 1m 5x1m 5m",
# add "grid" for the whole 256 x 65 536 grid); LARGE_BENCH_OTHERS=0 leaves out the other readers.
set -euo pipefail
build=${1:-build}
tabrix="$build/bin/tabrix"
scan="$build/bench/bench_xlsx_read"
[ -x "$tabrix" ] && [ -x "$scan" ] || { echo "xlsx_large: $tabrix or $scan is not built"; exit 0; }
here=$(cd "$(dirname "$0")" && pwd)
python=${PYTHON:-/usr/bin/python3}
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work" TABRIX_REGISTRY_ROOT="$work/registry"
rounds=${LARGE_BENCH_ROUNDS:-3}
others=${LARGE_BENCH_OTHERS:-1}
have_openpyxl=0
[ "$others" = 1 ] && "$python" -c 'import openpyxl' 2>/dev/null && have_openpyxl=1
have_soffice=0
[ "$others" = 1 ] && command -v soffice >/dev/null && have_soffice=1

seconds() {  # wall seconds of a command
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  "$python" -c "print($end - $start)"
}

peak_kb() {  # largest resident size of a command, in KiB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}

printf '%-6s %9s %8s %9s %9s %8s %7s %8s %8s %8s\n' size cells "xml MB" "tabrix s" "cells/s" "peak MB" "x xml" "x floor" "openpyxl" "LO"
for size in ${LARGE_BENCH_SIZES:-10k 1m 5x1m 5m}; do
  case $size in
    10k) shape="1000 10 1" ;; 1m) shape="100000 10 1" ;; 5x1m) shape="100000 10 5" ;;
    5m) shape="500000 10 1" ;; grid) shape="65536 256 1" ;; *) echo "xlsx_large: unknown size $size"; continue ;;
  esac
  book="$work/$size.xlsx"
  # shellcheck disable=SC2086
  "$python" "$here/make_big_workbook.py" "$book" $shape
  read -r rows columns sheets <<<"$shape"
  cells=$((rows * columns * sheets))
  xml=$(unzip -l "$book" | awk '/worksheets\/sheet/ {s += $1} END {print s}')
  ratios_floor=() ratios_openpyxl=() ratios_lo=() times=()
  for ((round = 0; round < rounds; round++)); do
    ours=$(seconds "$tabrix" inspect "$book")
    floor=$("$scan" --scan-seconds "$book")
    times+=("$ours")
    ratios_floor+=("$("$python" -c "print($ours / $floor)")")
    if [ "$have_openpyxl" = 1 ] && [ "$cells" -le 5000000 ]; then
      mode=$([ "$cells" -le 1000000 ] && echo full || echo read-only)
      theirs=$("$python" -W ignore "$here/xlsx_openpyxl_load.py" "$mode" "$book" | cut -d' ' -f1)
      ratios_openpyxl+=("$("$python" -c "print($theirs / $ours)")")
    fi
    if [ "$have_soffice" = 1 ] && [ "$cells" -le 5000000 ]; then
      theirs=$(seconds soffice --headless -env:UserInstallation=file://"$work/lo" --convert-to csv --outdir "$work/csv" "$book")
      ratios_lo+=("$("$python" -c "print($theirs / $ours)")")
    fi
  done
  peak=$(peak_kb "$tabrix" inspect "$book")
  "$python" - "$size" "$cells" "$xml" "$peak" "${times[*]}" "${ratios_floor[*]}" "${ratios_openpyxl[*]:-}" "${ratios_lo[*]:-}" <<'PY'
import statistics, sys
size, cells, xml, peak = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) * 1024
def median(text):
    values = [float(v) for v in text.split()]
    return statistics.median(values) if values else None
ours, floor, openpyxl, lo = (median(a) for a in sys.argv[5:9])
show = lambda r: f"{r:7.1f}x" if r is not None else "       -"
print(f"{size:6} {cells:9d} {xml / 2**20:8.1f} {ours:9.3f} {cells / ours / 1e6:8.2f}M {peak / 2**20:8.0f} "
      f"{peak / xml:6.1f}x {show(floor)} {show(openpyxl)} {show(lo)}")
PY
done
echo "cells/s: tabrix inspect, the whole process; x xml: peak memory over the sheets' XML; x floor:"
echo "tabrix's time over the floor's; openpyxl (full up to 1 M cells, read-only above) and LO:"
echo "their time over tabrix's. Medians of the per-round ratios."
