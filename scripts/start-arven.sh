#!/usr/bin/env bash
# Sets the suite up and starts the main program in its home folder.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/setup.sh"
home="$here/build/home"
if [ ! -x "$home/arven130" ]; then
  echo "arven130 is not built yet: the main program does not exist in this version of the suite." >&2
  exit 1
fi
cd "$home"
exec ./arven130 "$@"
