#!/usr/bin/env bash
# Builds the managed exporter and its stand-ins with mcs, then runs the test program twice:
# headless (DISPLAY unset) and under Xvfb. Every run is bounded by timeout. The last line is
# the total "N passed, N failed"; the exit status is non-zero on any failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$here/bin
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

passed=0
failed=0

# Adds the counts of a run's closing line; a run without one counts as one failure.
tally() {
  local log=$1 rc=$2 line
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "run ended without a summary (exit $rc)"
    failed=$((failed + 1))
    return
  fi
  passed=$((passed + $(echo "$line" | cut -d' ' -f1)))
  failed=$((failed + $(echo "$line" | cut -d' ' -f3)))
  if [ "$rc" -ne 0 ] && [ "$(echo "$line" | cut -d' ' -f3)" -eq 0 ]; then
    echo "run exited with $rc"
    failed=$((failed + 1))
  fi
}

run() {
  local name=$1
  shift
  echo "== $name"
  "$@" >"$logs/$name.log" 2>&1
  local rc=$?
  grep -v -e '^WARNING: The runtime version' -e '^Using default runtime' "$logs/$name.log" | sed 's/^/  /'
  tally "$logs/$name.log" "$rc"
}

echo "== build"
if ! timeout 300 "$here/build.sh"; then
  echo "0 passed, 1 failed"
  exit 1
fi

tests=(mono --debug "$bin/TabrixTests.exe")
run headless env -u DISPLAY timeout --kill-after=10 360 "${tests[@]}" headless --scripts "$here/tests"
run display timeout --kill-after=10 360 xvfb-run -a -s "-screen 0 1024x768x24" "${tests[@]}" display --scripts "$here/tests"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
