#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --save-setup and --setup from the built program: a setup draws the same
# figure and writes the same data byte for byte, options beside it win, and
# a bad setup is refused naming its key, with nothing written.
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
same() {  # same DESCRIPTION FILE1 FILE2
    if ! cmp -s "$2" "$3"; then
        echo "FAIL: $1: $2 and $3 differ"
        failures=$((failures + 1))
    fi
}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Saved beside a run, opened for another: the same figure, in every kind of setting.
runs=(
    "vp|--type V-P --substance methane --tin -120degC --pinit 5 --pfin 60 --div 80 --draw all --log-volume --units eur --figure-size 16:9 --font-scale 1.4 --title"
    "family|--type V-P --substance ethane --tin 250,270,290 --pinit 5 --pfin 60 --div 40 --compare srk,vdw --translation peneloux --draw dome,critical --line-width 2 --no-markers"
    "vt|--type V-T --tc 190.6 --pc 45.4 --w 0.011 --name gas --pin 20 --tinit 100 --tfin 300 --div 40 --eos srk --draw dome --title Isobar"
    "tp|--type T-P --substance propane --vin 0.2 --tinit 250 --tfin 380 --div 40 --translation fitted --draw critical,measured --log-pressure --pressure-unit bar"
)
for entry in "${runs[@]}"; do
    name=${entry%%|*}
    read -ra line <<<"${entry#*|}"
    "$cli" "${line[@]}" --figure "$dir/$name-a.svg" --save-setup "$dir/$name.json" 2>"$dir/err"
    check "$name: saved" 0 $?
    check "$name: version" yes "$(grep -q '"version": 1,' "$dir/$name.json" && echo yes || echo no)"
    "$cli" --setup "$dir/$name.json" --figure "$dir/$name-b.svg" 2>>"$dir/err"
    check "$name: opened" 0 $?
    same "$name: the figure again" "$dir/$name-a.svg" "$dir/$name-b.svg"
done
# A bitmap too, and the data: the same bytes from the setup as from the line.
vp=(--type V-P --substance methane --tin 150 --pinit 5 --pfin 60 --div 60)
"$cli" "${vp[@]}" --draw loop,areas --figure "$dir/a.png" --save-setup "$dir/s.json"
"$cli" --setup "$dir/s.json" --figure "$dir/b.png"
same "PNG" "$dir/a.png" "$dir/b.png"
"$cli" "${vp[@]}" --format json --overlays >"$dir/a.json"
"$cli" --setup "$dir/s.json" --format json --overlays >"$dir/b.json"
same "JSON data" "$dir/a.json" "$dir/b.json"
# Saved from a line that opened one: what it does not change stays.
"$cli" --setup "$dir/s.json" --tin 160 --save-setup "$dir/s2.json" --output "$dir/x.csv"
check "resaved" 0 $?
"$cli" --setup "$dir/s2.json" --figure "$dir/c.png"
"$cli" "${vp[@]/150/160}" --draw loop,areas --figure "$dir/d.png"
same "an override saved" "$dir/c.png" "$dir/d.png"

# Compared equations have no room in the data file: the setup still gives it, and keeps them.
"$cli" --setup "$dir/family.json" --output "$dir/family.csv" --save-setup "$dir/family2.json"
check "rivals and a data file" 0 $?
check "rivals kept" yes "$(grep -q '"compare": \["srk", "vdw"\]' "$dir/family2.json" && echo yes || echo no)"

# Options beside the setup win, one value at a time.
"$cli" --setup "$dir/s.json" --font-scale 2 --draw dome --figure "$dir/e.svg"
"$cli" "${vp[@]}" --font-scale 2 --draw dome --figure "$dir/f.svg"
same "overridden figure options" "$dir/e.svg" "$dir/f.svg"
"$cli" --setup "$dir/s.json" --substance ethane --tin 250 --format json >"$dir/g.json"
"$cli" --type V-P --substance ethane --tin 250 --pinit 5 --pfin 60 --div 60 --format json >"$dir/h.json"
same "another substance" "$dir/g.json" "$dir/h.json"
"$cli" --setup "$dir/s.json" --type V-T --pin 10 --tinit 100 --tfin 200 >"$dir/i.csv"
"$cli" --type V-T --tc "$(grep '"Tc"' "$dir/s.json" | tr -dc '0-9.')" --pc "$(grep '"Pc"' "$dir/s.json" | tr -dc '0-9.')" \
    --w "$(grep '"w"' "$dir/s.json" | tr -dc '0-9.')" --name Methane --pin 10 --tinit 100 --tfin 200 --div 60 >"$dir/j.csv"
same "another data type" "$dir/i.csv" "$dir/j.csv"

# Kept curves, reduced coordinates and a view written by hand reach the figure.
sed -e 's/"reduced": false/"reduced": true/' -e 's/"view": null/"view": {"x": [0.2, 5], "y": [0, 2]}/' \
    -e 's/"kept": \[\]/"kept": [{"type": "V-P", "name": "Ethane", "Tc": 305.3, "Pc": 48.2, "w": 0.099, "Tin": 280, "Pinit": 5, "Pfin": 60, "div": 40, "equation": "pr", "translation": "none"}]/' \
    "$dir/s.json" >"$dir/k.json"
"$cli" --setup "$dir/k.json" --figure "$dir/k.svg"
check "kept, reduced and view: status" 0 $?
check "kept curve in the legend" yes "$(grep -q 'Ethane' "$dir/k.svg" && echo yes || echo no)"
check "reduced axis" yes "$(grep -q 'V/Vc' "$dir/k.svg" && echo yes || echo no)"

# Refusals: exit 2, one line naming the key, nothing written.
refused() {  # refused DESCRIPTION SED-EXPRESSION EXPECTED-TEXT
    sed -e "$2" "$dir/s.json" >"$dir/bad.json"
    rm -f "$dir/none.png"
    "$cli" --setup "$dir/bad.json" --figure "$dir/none.png" --save-setup "$dir/none.json" 2>"$dir/err"
    check "$1: status" 2 $?
    check "$1: message" yes "$(head -n 1 "$dir/err" | grep -qF -- "$3" && echo yes || echo no)"
    check "$1: no figure" no "$([ -e "$dir/none.png" ] && echo yes || echo no)"
    check "$1: no setup" no "$([ -e "$dir/none.json" ] && echo yes || echo no)"
}
refused "version" 's/"version": 1/"version": 7/' "--setup: \"$dir/bad.json\": version: unknown version 7"
refused "type" 's/"div": 60/"div": "60"/' "run.div: is a text, not a number"
refused "range" 's/"fontScale": 1/"fontScale": 0.1/' "figure.fontScale: 0.1 is not a number from 0.5 to 4"
refused "equation" 's/"equation": "pr"/"equation": "bwr"/' "equation: unknown value \"bwr\""
refused "unit" 's/"P": "atm"/"P": "furlong"/' "units.P: unknown unit \"furlong\""
refused "overlay" 's/"loop"/"loops"/' "overlays[0]: unknown overlay \"loops\""
"$cli" --setup "$dir/missing.json" --figure "$dir/none.png" 2>"$dir/err"
check "missing file: status" 2 $?
check "missing file: message" yes "$(grep -qF "missing.json\": cannot be read" "$dir/err" && echo yes || echo no)"
"$cli" --setup "$dir/s.json" --setup "$dir/s.json" 2>"$dir/err"
check "given twice" 2 $?
"$cli" "${vp[@]}" --figure "$dir/same.png" --save-setup "$dir/same.png" 2>"$dir/err"
check "one file for both" 2 $?
"$cli" --against-measured methane --setup "$dir/s.json" 2>"$dir/err"
check "not with --against-measured" 2 $?
# A failed run saves nothing.
"$cli" --type V-P --tc 190.6 --pc 45.4 --w 0.011 --tin -5 --pinit 5 --pfin 60 --div 10 --save-setup "$dir/failed.json" >/dev/null 2>&1
check "failed run: no setup" no "$([ -e "$dir/failed.json" ] && echo yes || echo no)"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
