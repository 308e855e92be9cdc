#!/usr/bin/env bash
# Runs one fuzzing harness for a number of seconds on its seeds:
#   run_harness.sh HARNESS SECONDS FUZZ_FOLDER
# The harness grows a corpus of its own in FUZZ_FOLDER/corpus/NAME (kept
# from run to run) and leaves any input that breaks a reader, with the
# report, in FUZZ_FOLDER/findings/. The exit status is the harness's: not 0
# when a reader crashed, leaked, ran out of memory or broke a sanitizer rule.
set -euo pipefail
# The harnesses change into a working folder of their own: every path given
# to the fuzzer must be absolute.
harness=$(realpath "$1")
seconds=$2
mkdir -p "$3"
folder=$(realpath "$3")
name=$(basename "$harness")
mkdir -p "$folder/corpus/$name" "$folder/findings"
exec "$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix="$folder/findings/$name-" -print_final_stats=1 \
  "$folder/corpus/$name" "$folder/seeds/$name"
