#!/usr/bin/env bash
# Soak benchmark of tabrix grade: 10 000 submissions of the sample question, 1 % of them hostile
# (FIFOs, bytes that are no workbook, truncated packages, folders, empty files), graded with
# --jobs = the cores. Reports the wall time, the peak memory of the largest process, and
# whether anything was lost: every submission must have exactly one result line, every good one
# the score it deserves and every hostile one an error.
#   bench/soak_bench.sh [BUILD] [COUNT]
set -euo pipefail
build=${1:-build}
count=${2:-10000}
tabrix="$build/bin/tabrix"
[ -x "$tabrix" ] || { echo "soak_bench: $tabrix is not built"; exit 0; }
here=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" TABRIX_REGISTRY_ROOT="$work/registry"
mkdir -p "$TMPDIR" "$work/subs"
q="$here/samples/question.dat"
good=("$here/samples/source/model.xlsx" "$here/samples/source/partial.xlsx" "$here/samples/source/start.xlsx")
scores=(100 46 0)
hostile=0
for ((i = 0; i < count; i++)); do
  name=$(printf '%s/subs/s%05d.xlsx' "$work" "$i")
  if ((i % 100 == 37)); then
    case $(((i / 100) % 5)) in
      0) mkfifo "$name" ;;
      1) head -c 20000 /dev/urandom > "$name" ;;
      2) head -c 4000 "${good[0]}" > "$name" ;;
      3) mkdir "$name" ;;
      4) : > "$name" ;;
    esac
    hostile=$((hostile + 1))
  else
    ln -s "${good[$((i % 3))]}" "$name"
  fi
done
echo "soak: $count submissions, $hostile hostile, --jobs $(nproc)"
"$python" - "$tabrix" "$q" "$work" "$count" <<'PY'
import json, os, resource, subprocess, sys, time
tabrix, q, work, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
subs = sorted(os.path.join(work, "subs", n) for n in os.listdir(os.path.join(work, "subs")))
list_file = os.path.join(work, "list")
start = time.monotonic()
with open(os.path.join(work, "out.jsonl"), "w") as out:
    # The submissions go in groups, as a centre would hand over a long list.
    for first in range(0, len(subs), 2000):
        group = subs[first:first + 2000]
        subprocess.run([tabrix, "grade", q, *group, "--json", "--jobs", str(os.cpu_count()),
                        "--timeout", "20", "--out", os.path.join(work, "out%05d" % first)],
                       stdout=out, stderr=subprocess.DEVNULL, check=False)
wall = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
lines = [json.loads(l) for l in open(os.path.join(work, "out.jsonl"))]
by_sub = {}
for l in lines:
    by_sub.setdefault(l["submission"], []).append(l)
expected = {"model.xlsx": 100, "partial.xlsx": 46, "start.xlsx": 0}
lost = [s for s in subs if len(by_sub.get(s, [])) != 1]
wrong = []
for s in subs:
    got = by_sub.get(s, [None])[0]
    if got is None:
        continue
    target = os.path.realpath(s)
    want = expected.get(os.path.basename(target)) if os.path.islink(s) else None
    if want is None and got["error"] is None:
        wrong.append(s)
    if want is not None and (got["error"] is not None or got["score"] != want):
        wrong.append(s)
print("wall time %.1f s (%.0f submissions/s), peak memory of the largest process %.0f MB" % (wall, count / wall, peak))
print("lines %d, lost or repeated %d, wrong %d" % (len(lines), len(lost), len(wrong)))
sys.exit(1 if lost or wrong else 0)
PY
