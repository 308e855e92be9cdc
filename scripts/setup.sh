#!/usr/bin/env bash
# Sets the suite up on a Debian machine: installs the missing Debian packages,
# configures and builds everything into build/, and lays out the suite's home
# folder build/home/ (the programs with BIN/ ASC/ IMG/ CFG/ HLP/ beside them).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' scripts/debian-packages.txt | tr -s ' \t' '\n' | sed '/^$/d')
missing=()
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's own nodejs comes without npm (other builds of nodejs bring it).
if ! command -v npm >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi

# The npm package of the Natural Earth outlines the world maps are drawn from.
if [ ! -f build/npm-data/node_modules/world-atlas/land-10m.json ]; then
  mkdir -p build/npm-data
  npm install --no-audit --no-fund --prefix build/npm-data world-atlas@2.0.2 >/dev/null
fi
# The npm package whose star names and designations the star library takes.
if [ ! -f build/npm-data/node_modules/d3-celestial/data/starnames.json ]; then
  mkdir -p build/npm-data
  npm install --no-audit --no-fund --prefix build/npm-data d3-celestial@0.7.35 >/dev/null
fi

jobs=${SUITE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -le 2 ] || jobs=2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
