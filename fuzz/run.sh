#!/usr/bin/env bash
# Usage: fuzz/run.sh TARGET CORPUS WORK
# Runs the libFuzzer binary TARGET for $FUZZ_SECONDS (default 5), starting
# from the inputs in CORPUS (read only). New inputs go to WORK/corpus, a
# failing input to WORK, libFuzzer's output to WORK/log, its closing figures
# to WORK/figures. Fails, showing the report, on any finding.
set -uo pipefail
target=$1 corpus=$2 work=$3
mkdir -p "$work/corpus"
"$target" -max_total_time="${FUZZ_SECONDS:-5}" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$corpus" >"$work/log" 2>&1
rc=$?
grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added))' \
  "$work/log" >"$work/figures"
cat "$work/figures"
if [ $rc -ne 0 ]; then
  tail -n 80 "$work/log"  # the report, and the failing input's name
  echo "FAIL: ${target##*/} exited with status $rc; see $work" >&2
fi
exit $rc
