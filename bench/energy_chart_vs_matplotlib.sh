#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole process of a P-h figure with every default isoline at 400 dpi,
# against matplotlib drawing the same lines from the JSON (its Python start
# and imports included), runs taken in turn so that a noisy machine weighs
# on both alike. Wall seconds, one line per run.
#
# usage: energy_chart_vs_matplotlib.sh BUILD_DIR [RUNS] [SUBSTANCE]
set -eu
build=$1
runs=${2:-7}
substance=${3:-propane}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/cli/barovane-cli"
python=${PYTHON:-/usr/bin/python3}  # the one with Debian's matplotlib
"$cli" --type P-h --substance "$substance" --format json --output "$work/chart.json"
now() { date +%s.%N; }
i=0
printf 'run  barovane-cli  matplotlib\n'
while [ "$i" -lt "$runs" ]; do
    t0=$(now)
    "$cli" --type P-h --substance "$substance" --figure "$work/ours.png"
    t1=$(now)
    "$python" "$here/energy_chart_matplotlib.py" "$work/chart.json" "$work/theirs.png"
    t2=$(now)
    printf '%3d  %12.3f  %10.3f\n' "$i" "$(echo "$t1 - $t0" | bc)" "$(echo "$t2 - $t1" | bc)"
    i=$((i + 1))
done
