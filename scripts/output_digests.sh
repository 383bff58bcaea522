#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints one line per case, "NAME SHA256", of what barovane-cli writes for a
# table of equations, data types, outputs, translations and units, and of a
# few figures. tests/cli/output_digests.txt holds the digests pinned; after a
# change of output made on purpose, pin them again:
#   bash scripts/output_digests.sh build/cli/barovane-cli > tests/cli/output_digests.txt
set -u
cli=$(realpath "$1")
jobs=${2:-4}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Each data type over a range that crosses the two-phase region of methane.
declare -A range=(
    [vp]="--type V-P --tin 170 --pinit 1 --pfin 60"
    [vt]="--type V-T --pin 20 --tinit 120 --tfin 220"
    [tp]="--type T-P --vin 0.1 --tinit 150 --tfin 250"
    [family]="--type V-P --tin 150,170,185 --pinit 1 --pfin 60"
)
declare -A compareList=(
    [pr]=pr78,srk,rk,vdw [pr78]=pr,srk [srk]=pr,rk [rk]=pr,vdw [vdw]=pr,srk
)
cases=$dir/cases
for eos in pr pr78 srk rk vdw; do
    for type in vp vt tp family; do
        for output in csv json compare; do
            case $output in
                csv) how="--format csv" ;;
                json) how="--format json --overlays" ;;
                compare) how="--format json --overlays --compare ${compareList[$eos]}" ;;
            esac
            for translation in none peneloux; do
                for units in classic si eur us; do
                    echo "$eos.$type.$output.$translation.$units data --substance methane ${range[$type]} --div 12" \
                         "--eos $eos $how --translation $translation --units $units"
                done
            done
        done
    done
done > "$cases"
# Figures: the overlays, a family, the compared equations, a translation.
while read -r name args; do
    echo "figure.$name $args"
done >> "$cases" <<LIST
vp-all.svg --substance methane ${range[vp]} --div 40 --draw all
vp-all.png --substance methane ${range[vp]} --div 40 --draw all
vt-all.png --substance methane ${range[vt]} --div 40 --draw all
tp-all.svg --substance methane ${range[tp]} --div 40 --draw all
family.png --substance methane ${range[family]} --div 40 --draw critical,dome
compare.png --substance methane ${range[vp]} --div 40 --compare pr78,srk,rk,vdw --draw dome,critical
compare-tp.svg --substance methane ${range[tp]} --div 40 --compare srk,vdw --draw all
peneloux.png --substance methane ${range[vp]} --div 40 --translation peneloux --draw all
peneloux-compare.svg --substance methane ${range[vt]} --div 40 --translation peneloux --compare srk,rk --draw all
srk-us.png --substance methane ${range[vt]} --div 40 --eos srk --units us --draw all
srk-peneloux-vt.svg --substance propane --type V-T --pin 5 --tinit 200 --tfin 320 --div 40 --eos srk --translation peneloux --draw all,measured
LIST

# One case: its output (the file, or the figure) with the exit status and
# the error lines, digested.
one() {
    local name=$1 what=$2
    shift 2
    local out=$dir/$name.out
    if [ "$what" = data ]; then
        # shellcheck disable=SC2068
        "$cli" $@ --quiet --output "$out" > /dev/null 2> "$dir/$name.err"
    else
        "$cli" $@ --quiet --figure "$dir/$name" > /dev/null 2> "$dir/$name.err"
        out=$dir/$name
    fi
    local status=$?
    { echo "status $status"; cat "$out" 2>/dev/null; cat "$dir/$name.err"; } | sha256sum | cut -c1-64 > "$dir/$name.digest"
    rm -f "$out" "$dir/$name.err"
}
export -f one
export cli dir
# Figures name their file by the case; data cases carry the word "data".
sed -E 's/^(figure\.[^ ]+) /\1 figure /' "$cases" |
    xargs -P "$jobs" -L 1 bash -c 'one "$@"' _
while read -r name rest; do
    echo "$name $(cat "$dir/$name.digest" 2>/dev/null || echo missing)"
done < "$cases"
