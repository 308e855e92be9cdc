#!/bin/sh
# Writes QS55.MPC into the current folder: the 330 observations of the
# main-belt asteroid (12893) 1998 QS55 made from 2017 June to 2019 January,
# its last two oppositions among the observations that Debian's
# python3-astroquery ships as test data (scripts/setup.sh installs it), as
# the MPC's 80-column records. An existing QS55.MPC is kept as it is.
set -eu
data=/usr/lib/python3/dist-packages/astroquery/mpc/tests/data/mpc_obs.dat
if [ ! -r "$data" ]; then
  echo "$data is missing: install python3-astroquery (bash scripts/setup.sh does)." >&2
  exit 1
fi
if [ -e QS55.MPC ]; then
  echo "QS55.MPC is here already: it is kept as it is." >&2
  exit 1
fi
grep -o '"original_record": *"[^"]*"' "$data" | sed 's/^"original_record": *"//; s/"$//' |
  awk 'substr($0, 16, 4) >= "2017"' > QS55.MPC.tmp
mv QS55.MPC.tmp QS55.MPC
echo "QS55.MPC written: $(wc -l < QS55.MPC) observations of (12893) 1998 QS55, 2017 June to 2019 January."
