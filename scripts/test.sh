#!/usr/bin/env bash
# Sets the suite up and runs every test: the unit tests and the end-to-end
# tests, all through CTest. A run that executes no test fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup.sh"
cd "$here"
# Two tests a core on a two-core machine: the end-to-end tests spend much of
# their time waiting on a terminal.
ctest --test-dir build --output-on-failure --no-tests=error -j 4 --timeout 900 "$@"
