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

# On the switches: the isotherms inside the dome, the measured heat of
# vaporization and a rival's dome, each named in the legend.
"$cli" --type P-h --substance propane --isolines T --draw loop,measured --compare srk --figure "$dir/more.pdf"
check "P-h drawn status" 0 $?
more=$(pdftotext "$dir/more.pdf" - 2>/dev/null)
for name in metastable unstable "measured heat of vaporization (ChemSep)" Soave-Redlich-Kwong; do
    check "legend names $name" yes "$(echo "$more" | grep -qF "$name" && echo yes || echo no)"
done
# A slide: 16:9 at 400 dpi, with its title.
"$cli" --type T-s --substance water --isolines P --figure "$dir/slide.png" --figure-size 16:9 --font-scale 1.5 --title "Water for the slide"
check "slide status" 0 $?
check "slide size" "3200 x 1800" "$(file "$dir/slide.png" | grep -o '[0-9]* x [0-9]*')"
"$cli" --type T-s --substance water --isolines P --figure "$dir/slide.pdf" --title "Water for the slide"
check "slide title" yes "$(pdftotext "$dir/slide.pdf" - | grep -qx 'Water for the slide' && echo yes || echo no)"

"$cli" --type P-h --substance propane --figure "$dir/none/ph.png" 2>/dev/null
check "unwritable figure status" 1 $?
check "unwritable figure leaves nothing" no "$([ -e "$dir/none/ph.png" ] && echo yes || echo no)"
exit $((failures > 0))
