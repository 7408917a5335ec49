#!/usr/bin/env bash
# Grading benchmark, as whole commands: one submission of a ten-record question over 3000
# formatted cells with `tabrix grade` against the openpyxl baseline (grade_openpyxl.py, checked
# to give the same results), timed in turns round by round (GRADE_BENCH_ROUNDS, default 9) and
# reported as the median of the per-round ratios, so that the machine's load weighs on both
# alike; then 200 submissions with --jobs N (the cores) against --jobs 1, next to a CPU-bound
# control that shows how far this machine itself scales. Uses hyperfine when installed, a
# plain timing loop otherwise.
set -euo pipefail
build=${1:-build}
tabrix="$build/bin/tabrix"
[ -x "$tabrix" ] || { echo "grade_bench: $tabrix is not built"; exit 0; }
tabrix=$(cd "$(dirname "$tabrix")" && pwd)/tabrix
here=$(cd "$(dirname "$0")" && pwd)
# Debian's python3-openpyxl belongs to the system interpreter, which a PATH may shadow.
python=${PYTHON:-/usr/bin/python3}
[ -x "$python" ] || python=python3
"$python" -c 'import openpyxl' 2>/dev/null || { echo "grade_bench: python3-openpyxl is not installed"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" TABRIX_REGISTRY_ROOT="$work/registry"
mkdir -p "$TMPDIR"
"$python" "$here/grade_make_question.py" "$work"
q="$work/question.dat"
subs=("$work/answer.xlsx" "$work/partial.xlsx" "$work/start.xlsx")

# Same results from both graders, submission by submission.
"$tabrix" grade "$q" "${subs[@]}" --json --out "$work/check" > "$work/tabrix.json"
"$python" "$here/grade_openpyxl.py" "$q" "${subs[@]}" > "$work/openpyxl.json"
"$python" - "$work/tabrix.json" "$work/openpyxl.json" <<'PY'
import json, sys
ours = [json.loads(l) for l in open(sys.argv[1])]
theirs = [json.loads(l) for l in open(sys.argv[2])]
def key(line):
    return line["score"], [(r["code"], r["weight"], r["result"], r["score"]) for r in line["records"]]
for a, b in zip(ours, theirs):
    if a["error"] is not None or key(a) != key(b):
        sys.exit(f"grade_bench: results differ for {a['submission']}:\n  tabrix   {key(a)} {a['error']}\n  openpyxl {key(b)}")
    print(f"same results: {a['submission'].rsplit('/', 1)[-1]:14} score {a['score']}")
if len(ours) != len(theirs):
    sys.exit("grade_bench: the graders printed different numbers of lines")
PY

# Mean seconds of a command: hyperfine's mean, or the mean of a plain loop.
mean_seconds() {
  local runs=$1; shift
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/h.json" "$*" >/dev/null 2>&1
    "$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$work/h.json"
  else
    local start end
    start=$(date +%s.%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
    end=$(date +%s.%N)
    "$python" -c "print(($end - $start) / $runs)"
  fi
}

# Round by round, the two graders in turns (the first one alternating), one ratio a round.
rounds=${GRADE_BENCH_ROUNDS:-9}
timings=()
for ((round = 0; round < rounds; round++)); do
  if ((round % 2 == 0)); then
    ours=$(mean_seconds 10 "$tabrix" grade "$q" "$work/partial.xlsx")
    theirs=$(mean_seconds 2 "$python" "$here/grade_openpyxl.py" "$q" "$work/partial.xlsx")
  else
    theirs=$(mean_seconds 2 "$python" "$here/grade_openpyxl.py" "$q" "$work/partial.xlsx")
    ours=$(mean_seconds 10 "$tabrix" grade "$q" "$work/partial.xlsx")
  fi
  timings+=("$ours,$theirs")
done

mkdir -p "$work/batch"
for i in $(seq -w 1 200); do cp "${subs[$((10#$i % 3))]}" "$work/batch/s$i.xlsx"; done
cores=$(nproc)
one=$(mean_seconds 3 "$tabrix" grade "$q" "$work"/batch/*.xlsx --jobs 1)
many=$(mean_seconds 3 "$tabrix" grade "$q" "$work"/batch/*.xlsx --jobs "$cores")

# What this machine itself gives: a CPU-bound control (gzip), as many copies as cores at once
# against one copy, so that the scaling above can be read against the machine's own.
head -c 6000000 /dev/urandom | base64 > "$work/control.txt"
printf '#!/bin/sh\nfor i in $(seq "$1"); do gzip -c -6 "%s" > /dev/null & done; wait\n' "$work/control.txt" > "$work/control.sh"
control_one=$(mean_seconds 3 sh "$work/control.sh" 1)
control_many=$(mean_seconds 3 sh "$work/control.sh" "$cores")

"$python" - "$one" "$many" "$cores" "$control_one" "$control_many" "${timings[@]}" <<'PY'
import statistics, sys
one, many = map(float, sys.argv[1:3])
cores = int(sys.argv[3])
control_one, control_many = map(float, sys.argv[4:6])
rounds = [tuple(map(float, t.split(","))) for t in sys.argv[6:]]
ratios = [theirs / ours for ours, theirs in rounds]
ours = statistics.median(o for o, _ in rounds)
theirs = statistics.median(t for _, t in rounds)
print(f"one submission, {len(rounds)} rounds in turns: openpyxl {theirs * 1000:8.1f} ms, "
      f"tabrix grade {ours * 1000:8.1f} ms (medians)")
print(f"  openpyxl takes {statistics.median(ratios):.1f}x as long, the median of the per-round ratios "
      f"(rounds from {min(ratios):.1f}x to {max(ratios):.1f}x; goal: at least 40x)")
print(f"200 submissions: --jobs 1 {one:6.2f} s, --jobs {cores} {many:6.2f} s: "
      f"{one / many:.1f}x faster, {one / many / cores * 100:.0f}% of linear")
print(f"control (gzip, {cores} copies at once against one): "
      f"{control_one / control_many * 100:.0f}% of linear on this machine")
PY
