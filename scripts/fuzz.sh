#!/usr/bin/env bash
# Runs the fuzzing harnesses of the file readers for as long as asked, one
# after the other (or several side by side), on the clang sanitizer build
# that scripts/sanitize.sh makes (build-san/, made here when it is missing).
#   bash scripts/fuzz.sh                 # each harness for an hour
#   bash scripts/fuzz.sh 600             # each for ten minutes
#   bash scripts/fuzz.sh 3600 body_set   # only the harnesses whose name holds "body_set"
#   SUITE_JOBS=3 bash scripts/fuzz.sh    # three harnesses at a time
# Each harness keeps its corpus in build-san/fuzz/corpus/ from run to run;
# an input that breaks a reader is left with its report in
# build-san/fuzz/findings/ (replay it: build-san/fuzz/<harness> <file>).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
seconds=${1:-3600}
filter=${2:-}
if ! ls build-san/fuzz/fuzz_* >/dev/null 2>&1; then
  command -v clang++ >/dev/null 2>&1 || { echo "fuzz: clang is not installed"; exit 1; }
  bash scripts/sanitize.sh -L fuzz
fi
jobs=${SUITE_JOBS:-1}
status=0
running=0
for harness in build-san/fuzz/fuzz_*; do
  [ -x "$harness" ] || continue
  case "$(basename "$harness")" in *"$filter"*) ;; *) continue ;; esac
  echo "fuzz: $(basename "$harness") for $seconds s"
  bash tests/fuzz/run_harness.sh "$harness" "$seconds" build-san/fuzz \
    > "build-san/fuzz/$(basename "$harness").log" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
if ls build-san/fuzz/findings/* >/dev/null 2>&1; then
  echo "fuzz: inputs that broke a reader:"
  ls -l build-san/fuzz/findings/
  status=1
fi
exit $status
