#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --panels: the views of one isotherm in one figure, each with its axis
# titles, read back from the PDF's text; refusals leave nothing.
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
run=(--type V-P --substance methane --tin 150 --pinit 1 --pfin 60 --div 20)

"$cli" "${run[@]}" --panels pv,gp,zp,pt,ts --figure "$dir/all.pdf"
check "status" 0 $?
titles=$(pdftotext "$dir/all.pdf" - 2>/dev/null | grep -E '^(Volume|Pressure|Gibbs|Z$|Temperature|Entropy)' | LC_ALL=C sort -u | tr '\n' ';')
check "axis titles" "Entropy (J/(mol K));Gibbs energy (J/mol);Pressure (atm);Temperature (K);Volume (L/mol);Z;" "$titles"
check "legend names the unstable part" yes "$(pdftotext "$dir/all.pdf" - | grep -q 'isotherm, unstable' && echo yes || echo no)"

"$cli" "${run[@]}" --panels=zp --figure "$dir/z.svg"
check "one panel status" 0 $?

while IFS='|' read -r what args; do
    # shellcheck disable=SC2086
    "$cli" $args --figure "$dir/bad.png" 2>/dev/null
    check "$what status" 2 $?
    check "$what leaves nothing" no "$([ -e "$dir/bad.png" ] && echo yes || echo no)"
done <<'CASES'
unknown panel|--type V-P --substance methane --tin 150 --pinit 1 --pfin 60 --div 20 --panels pv,xy
panel twice|--type V-P --substance methane --tin 150 --pinit 1 --pfin 60 --div 20 --panels pv,pv
not an isotherm|--type V-T --substance methane --pin 10 --tinit 100 --tfin 200 --div 20 --panels pv
G without a heat capacity|--type V-P --name X --tc 300 --pc 40 --w 0.1 --tin 250 --pinit 1 --pfin 60 --div 20 --panels gp
CASES

"$cli" "${run[@]}" --panels pv 2>"$dir/err"
check "without --figure status" 2 $?
check "without --figure names it" yes "$(grep -q -- '--figure' "$dir/err" && echo yes || echo no)"
"$cli" --type V-P --name X --tc 300 --pc 40 --w 0.1 --tin 250 --pinit 1 --pfin 60 --div 20 --panels pv,zp,pt --figure "$dir/x.svg"
check "v, Z and P-T need no heat capacity" 0 $?
exit $((failures > 0))
