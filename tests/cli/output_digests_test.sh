#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What barovane-cli writes for a table of equations, data types, outputs,
# translations and units, and a few figures, against the digests pinned in
# output_digests.txt. After a change of output made on purpose, pin them
# again with scripts/output_digests.sh.
set -u
cli=$1 source=$2
pinned="$source/tests/cli/output_digests.txt"
now=$(mktemp)
trap 'rm -f "$now"' EXIT
bash "$source/scripts/output_digests.sh" "$cli" > "$now" || exit 1
failures=0
while read -r name digest; do
    got=$(grep -m1 "^$name " "$now" | cut -d' ' -f2)
    if [ -z "$got" ]; then
        echo "FAIL: $name: no longer written"
        failures=$((failures + 1))
    elif [ "$got" != "$digest" ]; then
        echo "FAIL: $name: output changed"
        failures=$((failures + 1))
    fi
done < "$pinned"
while read -r name digest; do
    grep -q "^$name " "$pinned" || { echo "FAIL: $name: not pinned"; failures=$((failures + 1)); }
done < "$now"
[ $failures -eq 0 ] || echo "$failures cases differ; if on purpose: bash scripts/output_digests.sh $cli > $pinned"
exit $((failures > 0))
