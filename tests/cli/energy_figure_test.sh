#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --figure for P-h and T-s: the axes in the units asked for and the lines
# labelled on themselves, read back from the PDF's text; a figure that
# cannot be written fails and leaves nothing.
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

"$cli" --type P-h --substance propane --units eur --isolines T,x --figure "$dir/ph.pdf"
check "P-h status" 0 $?
text=$(pdftotext "$dir/ph.pdf" - 2>/dev/null)
check "P-h axes" "P (bar);h (kJ/kg);" "$(echo "$text" | grep -E '^(h|P) \(' | LC_ALL=C sort | tr '\n' ';')"
check "P-h isotherm label" yes "$(echo "$text" | grep -q '^25 °C$' && echo yes || echo no)"
# Rotated, the quality labels come back in pieces.
check "P-h quality label" yes "$(echo "$text" | grep -q '^x=' && echo yes || echo no)"

"$cli" --type T-s --substance water --energy-unit Btu/lb --molar-mass 18.015 --isolines P --figure "$dir/ts.pdf"
check "T-s status" 0 $?
check "T-s axes" "T (K);s (Btu/(lb R));" "$(pdftotext "$dir/ts.pdf" - | grep -E '^(s|T) \(' | LC_ALL=C sort | tr '\n' ';')"

"$cli" --type P-h --substance propane --figure "$dir/none/ph.png" 2>/dev/null
check "unwritable figure status" 1 $?
check "unwritable figure leaves nothing" no "$([ -e "$dir/none/ph.png" ] && echo yes || echo no)"
exit $((failures > 0))
