#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-san/ and runs every test there, the end-to-end tests included (the
# programs they drive are the sanitized ones). With clang installed the build
# uses it and adds the fuzzing harnesses of the file readers, each run for a
# few seconds as a test. The home folder's data are copied from build/, which
# scripts/setup.sh makes first when it is missing. Any sanitizer finding, in a
# test or in a program a test started, fails the run.
#   bash scripts/sanitize.sh                # everything
#   bash scripts/sanitize.sh -L e2e         # extra arguments go to ctest
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
[ -d build/home/BIN ] || bash scripts/setup.sh

jobs=${SUITE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -le 2 ] || jobs=2
compiler=()
fuzz=OFF
if command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fuzz=ON
fi
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Release -DSUITE_SANITIZE=ON -DSUITE_FUZZ=$fuzz \
  -DSUITE_HOME_DATA="$here/build/home" "${compiler[@]}" >/dev/null
cmake --build build-san -j "$jobs"

# Reports go to files as well as to the terminal: a program that a test
# drives inside its own terminal prints where no test reads.
reports="$here/build-san/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/report:log_exe_name=1:detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="log_path=$reports/report:log_exe_name=1:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

status=0
# Two tests a core: the end-to-end tests spend much of their time waiting.
ctest --test-dir build-san --output-on-failure --no-tests=error -j $((2 * jobs)) --timeout 900 "$@" || status=$?
if compgen -G "$reports/report*" >/dev/null; then
  echo "sanitize: findings of the sanitizers:"
  cat "$reports"/report*
  status=1
fi
exit $status
