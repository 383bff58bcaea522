#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks what a user gets:
# programs that run from there, valid menu entry and metadata, icons at their
# sizes and on the window, manual pages that render cleanly and name the
# options of --help.
# Usage: install_test.sh BUILD_DIR VERSION APP_ID GUI(0|1)
set -u
build=${1:?build dir} version=${2:?version} id=${3:?application id} gui=${4:?0 or 1}
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=/usr
log=$(DESTDIR=$dest cmake --install "$build" --prefix "$prefix" 2>&1) \
    || { echo "$log"; echo "FAIL: cmake --install"; exit 1; }
root=$dest$prefix

cli=$root/bin/barovane-cli
[ "$("$cli" --version)" = "barovane-cli $version" ] || fail "--version says: $("$cli" --version)"
rows=$("$cli" --type V-P --tc 190.6 --pc 45.4 --w 0.011 --tin 150 --pinit 5 --pfin 60 --div 10 | wc -l)
[ "$rows" = 12 ] || fail "installed barovane-cli run gave $rows lines, not 12"

doc=$root/share/doc/barovane
for f in README.md LICENSE NOTICES Artistic_license_2_0.txt copyright changelog.gz; do
    [ -s "$doc/$f" ] || fail "missing $doc/$f"
done

# man --warnings reports roff mistakes on stderr; a clean page prints nothing there.
pages=(man1/barovane-cli.1.gz)
[ "$gui" = 1 ] && pages+=(man1/barovane.1.gz)
for page in "${pages[@]}"; do
    file=$root/share/man/$page
    [ -s "$file" ] || { fail "missing $file"; continue; }
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
# The page describes every option the program knows, and no other.
page_options=$(MANWIDTH=200 man -l "$root/share/man/man1/barovane-cli.1.gz" 2>/dev/null |
               grep -o -- '--[a-z][a-z-]*' | sort -u)
help_options=$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
for option in $(comm -23 <(echo "$help_options") <(echo "$page_options")); do
    fail "barovane-cli.1 does not describe $option"
done
for option in $(comm -13 <(echo "$help_options") <(echo "$page_options")); do
    fail "barovane-cli.1 describes $option, which --help does not know"
done

if [ "$gui" = 1 ]; then
    # The figure module is found from the installed program, with no display.
    (unset DISPLAY WAYLAND_DISPLAY; "$cli" --type V-P --tc 190.6 --pc 45.4 --w 0.011 --tin 150 --pinit 5 \
        --pfin 60 --div 10 --figure "$dest/figure.svg" --draw all) || fail "installed barovane-cli --figure failed"
    [ -s "$dest/figure.svg" ] || fail "installed barovane-cli --figure wrote nothing"

    desktop=$root/share/applications/$id.desktop
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name icon $id"
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ -x "$root/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"

    metainfo=$root/share/metainfo/$id.metainfo.xml
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"

    icons=$root/share/icons/hicolor
    [ -s "$icons/scalable/apps/$id.svg" ] || fail "missing the scalable icon"
    for size in 48 128 256; do
        png=$icons/${size}x${size}/apps/$id.png
        # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
        read -r w h < <(od -An -tu1 -j16 -N8 "$png" 2>/dev/null |
                        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
        [ "${w:-}x${h:-}" = "${size}x${size}" ] || fail "$png is ${w:-?}x${h:-?}, not ${size}x${size}"
    done

    # The installed program on a virtual X screen: it finds its libraries and
    # plugins, opens its input window, and that window carries the icon.
    icon_sizes=$(timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
        "$1" 2>/dev/null & pid=$!
        window=$(timeout 20 xdotool search --sync --name "^Peng-Robinson Barovane\$" | head -1)
        [ -n "$window" ] && xprop -id "$window" _NET_WM_ICON | grep -ao "Icon ([0-9]* x [0-9]*)"
        kill "$pid"' _ "$root/bin/barovane")
    [ -n "$icon_sizes" ] || fail "installed barovane showed no input window with an icon"
    grep -q "Icon (48 x 48)" <<<"$icon_sizes" || fail "window icon sizes: ${icon_sizes:-none}"
fi

if [ "$failures" -eq 0 ]; then echo "install test: passed"; fi
[ "$failures" -eq 0 ]
