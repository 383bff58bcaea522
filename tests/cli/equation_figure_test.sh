#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --eos and --compare with --figure from the built program: the model's
# figure as it was, a rival's of its own, and the compared curves named in
# the legend of every format.
set -u
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected $2, got $3"
        failures=$((failures + 1))
    fi
}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

vp=(--type V-P --substance methane --tin 171.504 --pinit 5 --pfin 60 --div 60)
"$cli" "${vp[@]}" --figure "$dir/plain.png" --draw dome
"$cli" "${vp[@]}" --figure "$dir/pr.png" --draw dome --eos pr
check "--eos pr draws the model's figure" yes "$(cmp -s "$dir/plain.png" "$dir/pr.png" && echo yes || echo no)"
"$cli" "${vp[@]}" --figure "$dir/vdw.png" --draw dome --eos vdw
check "--eos vdw status" 0 $?
check "a rival's figure differs" no "$(cmp -s "$dir/plain.png" "$dir/vdw.png" && echo yes || echo no)"

"$cli" "${vp[@]}" --figure "$dir/compare.svg" --draw dome,critical --compare srk,rk,vdw
check "--compare status" 0 $?
for name in "Methane, 171.504 K, Peng-Robinson" "Soave-Redlich-Kwong" "Redlich-Kwong" "van der Waals" \
    "saturation dome (Peng-Robinson)"; do
    check "legend names $name" 1 "$(grep -c ">$name<" "$dir/compare.svg" | awk '{print ($1 > 0)}')"
done
"$cli" "${vp[@]}" --figure "$dir/compare.pdf" --compare pr78
check "--compare into pdf" "PDF document" "$(file -b "$dir/compare.pdf" | cut -d, -f1)"

# --draw measured on V-P and V-T: the measured saturated liquid with the run's
# measured state; not part of all, whose figures stay as they were.
vt=(--type V-T --substance methane --pin 20 --tinit 120 --tfin 250 --div 60)
for run in vp vt; do
    declare -n args=$run
    "$cli" "${args[@]}" --figure "$dir/$run-measured.svg" --draw measured
    check "$run --draw measured status" 0 $?
    for name in "measured saturated liquid (ChemSep)" "measured saturation (ChemSep)"; do
        check "$run legend names $name" 1 "$(grep -c ">$name<" "$dir/$run-measured.svg" | awk '{print ($1 > 0)}')"
    done
    "$cli" "${args[@]}" --figure "$dir/$run-all.svg" --draw all
    check "$run --draw all leaves it out" 0 "$(grep -c 'ChemSep' "$dir/$run-all.svg")"
done
"$cli" --type V-P --tc 190 --pc 45 --w 0.01 --tin 150 --pinit 5 --pfin 60 --div 20 --figure "$dir/own.svg" --draw measured
check "no measured data, nothing drawn" 0 "$(grep -c 'ChemSep' "$dir/own.svg")"

"$cli" "${vp[@]}" --figure "$dir/bad.png" --compare bwr 2>"$dir/err"
check "unknown equation is a usage error" 2 $?
check "no figure after a usage error" no "$([ -e "$dir/bad.png" ] && echo yes || echo no)"
exit $((failures > 0))
