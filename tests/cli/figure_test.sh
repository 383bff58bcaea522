#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --figure from the built program, with no display: the files, their
# formats, the usage errors, and a program that links no GUI library.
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

check "no GUI library linked" 0 "$(ldd "$cli" | grep -c -e Qt6 -e qcustomplot)"

vp=(--type V-P --substance methane --tin 152 --pinit 5 --pfin 60 --div 60)
tp=(--type T-P --substance "carbon dioxide" --vin 0.1 --tinit 220 --tfin 300 --div 40)

"$cli" "${vp[@]}" --figure "$dir/vp.png" --draw all --log-volume >"$dir/out" 2>"$dir/err"
check "figure status" 0 $?
check "nothing on the standard output" 0 "$(wc -c <"$dir/out")"
check "PNG written" "PNG image data" "$(file -b "$dir/vp.png" | cut -d, -f1)"
for ext in jpg tif pdf svg; do
    "$cli" "${tp[@]}" --figure "$dir/tp.$ext" --draw critical,measured --log-pressure 2>>"$dir/err"
    check "$ext status" 0 $?
done
check "JPEG" "JPEG image data" "$(file -b "$dir/tp.jpg" | cut -d, -f1)"
check "TIFF" "TIFF image data" "$(file -b "$dir/tp.tif" | cut -d, -f1)"
check "PDF" "%PDF-" "$(head -c 5 "$dir/tp.pdf")"
check "SVG" yes "$(grep -q '<svg' "$dir/tp.svg" && echo yes || echo no)"

# Without --draw: the plain run's figure; with --output the data as well.
"$cli" "${vp[@]}" --figure "$dir/plain.png" --output "$dir/plain.csv"
check "figure and data status" 0 $?
"$cli" "${vp[@]}" --output "$dir/data.csv"
cmp -s "$dir/plain.csv" "$dir/data.csv"
check "data as without --figure" 0 $?
cmp -s "$dir/plain.png" "$dir/vp.png"
check "overlays change the figure" 1 $?

# A family: every run on one chart; its last member alone is another figure.
fam=(--type V-P --substance methane --tin 140,152 --pinit 5 --pfin 60 --div 60)
"$cli" "${fam[@]}" --figure "$dir/family.svg" 2>>"$dir/err"
check "family figure status" 0 $?
"$cli" "${vp[@]}" --figure "$dir/last.svg" 2>>"$dir/err"
cmp -s "$dir/family.svg" "$dir/last.svg"
check "the kept run is drawn too" 1 $?
check "more drawn with the kept run" yes \
    "$([ "$(wc -c <"$dir/family.svg")" -gt "$(wc -c <"$dir/last.svg")" ] && echo yes || echo no)"

usage() {  # usage DESCRIPTION EXPECTED-LINE ARGS...
    local what=$1 line=$2
    shift 2
    "$cli" "$@" >/dev/null 2>"$dir/usage"
    check "$what status" 2 $?
    check "$what line" "barovane-cli: $line" "$(head -n 1 "$dir/usage")"
}
usage "--draw alone" "option --draw goes with --figure" "${vp[@]}" --draw all
usage "unknown suffix" "--figure: \"$dir/x.bmp\" names no figure format (png, jpg, tif, pdf or svg)" \
    "${vp[@]}" --figure "$dir/x.bmp"
usage "overlay of another type" "--draw: loop does not belong to data type T-P" "${tp[@]}" --figure "$dir/x.png" --draw loop
usage "unknown overlay" "--draw: unknown overlay \"dom\" (all, or loop, areas, dome, spinodal, critical, measured)" \
    "${vp[@]}" --figure "$dir/x.png" --draw dome,dom
usage "log axis of another type" "option --log-volume does not belong to data type T-P" \
    "${tp[@]}" --figure "$dir/x.png" --log-volume
check "usage errors write no figure" 0 "$(ls "$dir" | grep -c '^x\.')"

"$cli" "${vp[@]}" --figure "$dir/missing/vp.png" 2>"$dir/err"
check "unwritable figure status" 1 $?
check "unwritable figure line" "barovane-cli: cannot write $dir/missing/vp.png" "$(cut -d: -f1,2 "$dir/err" | head -n 1)"

# A name that is not UTF-8 is refused, never rewritten; one file named twice
# would lose the figure to the data.
usage "name not UTF-8" "--figure: file name \"$dir/x\\xFF.svg\" is not UTF-8" "${vp[@]}" --figure "$dir/x"$'\xff'.svg
usage "figure and data in one file" "--figure and --output name one file, \"$dir/x.svg\"" \
    "${vp[@]}" --figure "$dir/x.svg" --output "$dir/./x.svg"
ln -s "$dir/plain.png" "$dir/link.png"
usage "figure and data in one file by a link" "--figure and --output name one file, \"$dir/plain.png\"" \
    "${vp[@]}" --figure "$dir/plain.png" --output "$dir/link.png"
check "refused names write nothing" 0 "$(ls "$dir" | grep -c '^x')"

# For a slide: the size at 400 dpi (cropped, so at most 8 x 4.5 in plus the
# 0.1 in margins), the title as given or as the legend names the run; the
# data as without them.
"$cli" "${vp[@]}" --figure "$dir/slide.png" --figure-size 16:9 --font-scale 1.4 --line-width 2 --no-markers \
    --output "$dir/slide.csv" 2>>"$dir/err"
check "slide status" 0 $?
read -r w h < <(file -b "$dir/slide.png" | sed -E 's/.*, ([0-9]+) x ([0-9]+),.*/\1 \2/')
check "slide width" yes "$([ "$w" -le 3280 ] && [ "$w" -ge 3000 ] && echo yes || echo "no ($w)")"
check "slide height" yes "$([ "$h" -le 1880 ] && [ "$h" -ge 1700 ] && echo yes || echo "no ($h)")"
cmp -s "$dir/slide.csv" "$dir/data.csv"
check "slide data as without them" 0 $?
"$cli" "${vp[@]}" --figure "$dir/titled.svg" --title 2>>"$dir/err"
check "run title" 1 "$(grep -c '>Methane, 152.0 K<' "$dir/titled.svg")"
"$cli" "${vp[@]}" --figure "$dir/given.svg" --title "Lecture 3: methane" 2>>"$dir/err"
check "given title" 1 "$(grep -c '>Lecture 3: methane<' "$dir/given.svg")"
usage "slide option without a figure" "option --title goes with --figure" "${vp[@]}" --title
usage "bad slide size" "--figure-size: \"3:2\" is not 16:9, 4:3 or WxH in inches, each side from 2 to 20" \
    "${vp[@]}" --figure "$dir/y.png" --figure-size 3:2

# A translated family: the note says by how much, each kept curve names its
# translation, and the data of the figure's run is the translated one.
"$cli" "${fam[@]}" --translation peneloux --draw dome,critical --figure "$dir/shifted.svg" 2>>"$dir/err"
check "translated figure status" 0 $?
check "translation note" yes "$(grep -q 'Volumes translated (Péneloux): V − c,' "$dir/shifted.svg" && grep -q 'c = −0.0051542 L/mol' "$dir/shifted.svg" && echo yes || echo no)"
check "kept curve named with its translation" yes "$(grep -q 'Methane, 140.0 K (PR, Péneloux)' "$dir/shifted.svg" && echo yes || echo no)"
"$cli" "${fam[@]}" --draw dome,critical --figure "$dir/unshifted.svg" 2>>"$dir/err"
check "untranslated kept name as before" yes "$(grep -q '>Methane, 140.0 K<' "$dir/unshifted.svg" && echo yes || echo no)"

# The data asked for beside the figure, on the standard output too; data that
# cannot be written leaves no figure either.
"$cli" "${vp[@]}" --figure "$dir/dash.png" --output - >"$dir/dash.csv" 2>>"$dir/err"
check "--output - with a figure" 0 $?
cmp -s "$dir/dash.csv" "$dir/data.csv"
check "its data on the standard output" 0 $?
check "and its figure" "PNG image data" "$(file -b "$dir/dash.png" | cut -d, -f1)"
"$cli" "${vp[@]}" --figure "$dir/lone.png" --output "$dir/missing/a.csv" 2>/dev/null
check "unwritable data status" 1 $?
check "no figure without its data" no "$([ -e "$dir/lone.png" ] && echo yes || echo no)"

# Measured data asked for where the library has none: said, not silent.
"$cli" --type V-P --tc 190.6 --pc 45.4 --w 0.011 --tin 150 --pinit 5 --pfin 60 --div 20 --draw measured \
    --figure "$dir/own.svg" 2>"$dir/note"
check "nothing measured status" 0 $?
check "nothing measured note" "barovane-cli: note: --draw measured: nothing drawn, the library has no measured saturated liquid for a substance outside it" \
    "$(head -n 1 "$dir/note")"

# A typed title reads whole: control bytes as spaces, a title wider than the
# figure on a second line rather than cut at both ends.
"$cli" "${vp[@]}" --figure "$dir/ctl.svg" --title $'Lecture\x013' 2>>"$dir/err"
check "control byte as a space" 1 "$(grep -c '>Lecture 3<' "$dir/ctl.svg")"
"$cli" "${vp[@]}" --figure "$dir/bad.svg" --title $'Lecture\xff 3' 2>>"$dir/err"
# (the font lacks U+FFFD: its glyph and the rest are runs of their own)
check "invalid byte as U+FFFD, the rest kept" yes "$(grep -q '>Lecture<' "$dir/bad.svg" && grep -q $'>\xef\xbf\xbd<' "$dir/bad.svg" && grep -q '> 3<' "$dir/bad.svg" && echo yes || echo no)"
long="Methane near its critical point: the loop, the equal areas and the measured saturated liquid beside the model"
"$cli" "${vp[@]}" --figure "$dir/long.svg" --title "$long" 2>>"$dir/err"
check "long title starts whole" 1 "$(grep -c '>Methane near its critical point' "$dir/long.svg")"
check "long title ends whole" yes "$(grep -q 'beside the model<' "$dir/long.svg" && echo yes || echo no)"

# A damaged module beside the program: one escaped line, no crash.
mkdir "$dir/cut"
cp "$cli" "$dir/cut/"
head -c 100000 "$(dirname "$cli")/barovane-figure.so" >"$dir/cut/barovane-figure.so"
"$dir/cut/$(basename "$cli")" "${vp[@]}" --figure "$dir/cut/vp.png" 2>"$dir/err"
check "damaged module status" 1 $?
check "damaged module line" "barovane-cli: cannot write $dir/cut/vp.png: the figure module cannot be loaded: $dir/cut/barovane-figure.so: cut short" \
    "$(head -n 1 "$dir/err" | cut -d';' -f1)"
check "damaged module: one line" 1 "$(wc -l <"$dir/err")"

exit $((failures > 0))
