#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --against-measured --figure from the built program, with no display: the
# deviation chart in each format, with the data still going to --output.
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

"$cli" --against-measured n-decane --translation peneloux --figure "$dir/d.png" >"$dir/out" 2>"$dir/err"
check "figure status" 0 $?
check "nothing on the standard output" 0 "$(wc -c <"$dir/out")"
check "PNG written" "PNG image data, 2400 x 1800" "$(file -b "$dir/d.png" | cut -d, -f1-2)"
"$cli" --against-measured methane --figure "$dir/d.svg" --output "$dir/d.txt" --format csv 2>>"$dir/err"
check "svg status" 0 $?
check "SVG names a property" 1 "$(grep -c -m1 'heat of vaporization' "$dir/d.svg")"
check "data beside the figure" 151 "$(wc -l <"$dir/d.txt")"
"$cli" --against-measured methane --figure "$dir/d.pdf" 2>>"$dir/err"
check "PDF written" "PDF document" "$(file -b "$dir/d.pdf" | cut -d, -f1)"
"$cli" --against-measured methane --figure "$dir/missing/d.png" 2>"$dir/err2"
check "unwritable figure status" 1 $?
check "one line naming it" 1 "$(grep -c "cannot write .*missing/d.png" "$dir/err2")"
check "no diagnostics" 0 "$(wc -c <"$dir/err")"
exit $((failures > 0))
