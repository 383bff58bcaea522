#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --figure in every unit system: the axis titles read back from the PDF's
# text, for each data type; classic is the figure drawn without --units.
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

vp=(--type V-P --substance methane --tin 150 --pinit 1 --pfin 40 --div 40)
vt=(--type V-T --substance methane --pin 10 --tinit 120 --tfin 200 --div 40)
tp=(--type T-P --substance methane --vin 0.1 --tinit 150 --tfin 250 --div 40)
titles() {  # the figure's axis titles, sorted, on one line
    pdftotext "$1" - | grep -E '^(Volume|Pressure|Temperature) \(' | sort | tr '\n' ';'
}
while read -r preset T P V; do
    "$cli" "${vp[@]}" --units "$preset" --figure "$dir/vp.pdf"
    check "$preset V-P" "Pressure ($P);Volume ($V);" "$(titles "$dir/vp.pdf")"
    "$cli" "${vt[@]}" --units "$preset" --figure "$dir/vt.pdf"
    check "$preset V-T" "Temperature ($T);Volume ($V);" "$(titles "$dir/vt.pdf")"
    "$cli" "${tp[@]}" --units "$preset" --figure "$dir/tp.pdf" --draw all
    check "$preset T-P" "Pressure ($P);Temperature ($T);" "$(titles "$dir/tp.pdf")"
done <<'LIST'
classic K atm L/mol
si K Pa m³/mol
ksi K kPa L/mol
eur °C bar L/mol
us °F psia ft³/lbmol
LIST

# The ticks follow: the isotherm's 12.4 L/mol is 199 ft³/lbmol.
"$cli" "${vp[@]}" --units us --figure "$dir/us.pdf"
"$cli" "${vp[@]}" --figure "$dir/atm.pdf"
check "ticks in ft³/lbmol" yes "$(pdftotext "$dir/us.pdf" - | grep -qx '200' && echo yes || echo no)"
check "ticks in L/mol" no "$(pdftotext "$dir/atm.pdf" - | grep -qx '200' && echo yes || echo no)"
# The legend names the run's constant in the chosen unit, with the true minus.
"$cli" "${vp[@]}" --units eur --draw critical --figure "$dir/legend.pdf"
check "legend in °C" yes "$(pdftotext "$dir/legend.pdf" - | grep -q 'Methane, −123.15 °C' && echo yes || echo no)"
# So does the title --title draws without a text; no legend is drawn beside it.
"$cli" "${vp[@]}" --units eur --title --figure "$dir/title.pdf"
check "title in °C" yes "$(pdftotext "$dir/title.pdf" - | grep -q 'Methane, −123.15 °C' && echo yes || echo no)"
"$cli" "${vp[@]}" --title --figure "$dir/title.pdf"
check "title in K" yes "$(pdftotext "$dir/title.pdf" - | grep -q 'Methane, 150.0 K' && echo yes || echo no)"
"$cli" "${vp[@]}" --figure "$dir/atm.svg"
"$cli" "${vp[@]}" --units classic --figure "$dir/classic.svg"
cmp -s "$dir/atm.svg" "$dir/classic.svg"
check "classic is the figure without --units" 0 $?

exit $((failures > 0))
