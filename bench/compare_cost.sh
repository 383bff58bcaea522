#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# What --compare srk,vdw,rk,pr78 to a JSON file costs over the one run, for
# one or two builds of the command line (before and after a change), runs
# taken in turn so that a noisy machine weighs on all alike. The target is
# at most 2.5 times the one run. Per run: wall and CPU seconds (user +
# system) of the whole process, to a regular file as users write it.
#
# usage: compare_cost.sh CLI [OTHER_CLI] [RUNS] [DIV]
set -eu
first=$1
second=${2:-}
runs=${3:-7}
div=${4:-200000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line="--type V-P --substance methane --tin 171.5 --pinit 5 --pfin 60 --div $div --format json"
# wall and CPU seconds of one command
timed() {
    /usr/bin/time -f '%e %U %S' -o "$work/t" "$@" >/dev/null
    awk '{ printf "%6.3f %6.3f", $1, $2 + $3 }' "$work/t"
}
printf 'run  cli  one: wall   cpu   compare: wall   cpu   ratio wall  cpu\n'
i=0
while [ "$i" -lt "$runs" ]; do
    for cli in $first $second; do
        # shellcheck disable=SC2086
        one=$(timed "$cli" $line --output "$work/one.json")
        # shellcheck disable=SC2086
        four=$(timed "$cli" $line --compare srk,vdw,rk,pr78 --output "$work/four.json")
        tag=$([ "$cli" = "$first" ] && echo A || echo B)
        echo "$i $tag $one $four" | awk '{ printf "%3d  %s   %6.3f %6.3f        %6.3f %6.3f     %5.2f %5.2f\n",
                                              $1, $2, $3, $4, $5, $6, $5 / $3, $6 / $4 }'
    done
    i=$((i + 1))
done
