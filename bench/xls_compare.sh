#!/usr/bin/env bash
# Opening a large legacy binary workbook, whole process: `tabrix inspect` of the .xls against
# the same workbook as .xlsx, and against LibreOffice converting the .xls to csv. The workbook
# is bench_xlsx_read's, turned into .xls by LibreOffice. The commands run in turns, round by
# round; the medians and the median of the per-round ratios are printed.
set -euo pipefail
build=${1:-build}
bench="$build/bench/bench_xlsx_read"
tabrix="$build/bin/tabrix"
if [ ! -x "$bench" ] || [ ! -x "$tabrix" ]; then echo "xls_compare: not built"; exit 0; fi
if ! command -v soffice >/dev/null; then echo "xls_compare: LibreOffice is not installed"; exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="-env:UserInstallation=file://$work/profile"
"$bench" --write "$work/book.xlsx"
soffice "$profile" --headless --convert-to xls --outdir "$work" "$work/book.xlsx" >/dev/null 2>&1
[ -f "$work/book.xls" ] || { echo "xls_compare: LibreOffice made no .xls"; exit 0; }
python3 - "$tabrix" "$work" "$profile" <<'PY'
import statistics, subprocess, sys, time
tabrix, work, profile = sys.argv[1:]
commands = {
    "tabrix inspect .xls": [tabrix, "inspect", f"{work}/book.xls", "--json"],
    "tabrix inspect .xlsx": [tabrix, "inspect", f"{work}/book.xlsx", "--json"],
    "LibreOffice .xls to csv": ["soffice", profile, "--headless", "--convert-to", "csv",
                                "--outdir", f"{work}/csv", f"{work}/book.xls"],
}
times = {name: [] for name in commands}
for round_ in range(5):
    names = list(commands)
    names = names[round_ % len(names):] + names[:round_ % len(names)]
    for name in names:
        start = time.perf_counter()
        subprocess.run(commands[name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times[name].append(time.perf_counter() - start)
ours = times["tabrix inspect .xls"]
for name, spent in times.items():
    ratio = statistics.median(t / o for t, o in zip(spent, ours))
    print(f"{name:26s} {statistics.median(spent) * 1000:9.1f} ms   {ratio:5.2f}x the .xls")
PY
