#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program on a virtual X screen with Qt's normal platform: a V-P run
# typed and clicked with xdotool, the "Graph" window seen, QUIT, exit status 0;
# first, the input window shown with each standard descriptor closed.
# Usage: smoke_test.sh path/to/barovane
set -u
program=${1:?path to barovane}
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is not installed" >&2; exit 1; }
done

if [[ -z "${SMOKE_INSIDE_X:-}" ]]; then
    SMOKE_INSIDE_X=1 exec timeout 150 xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" "$program"
fi

unset QT_QPA_PLATFORM
fail() { echo "smoke: $*" >&2; kill "$pid" 2>/dev/null; exit 1; }

# Started with a standard descriptor closed, the program must still come up:
# the display connection must not take the closed number and get our writes.
for closed in '<&-' '>&-' '2>&-'; do
    eval '"$program" '"$closed"' &'
    pid=$!
    window=$(timeout 20 xdotool search --sync --name '^Peng-Robinson Barovane$' | head -1)
    [[ -n "$window" ]] || fail "the input window did not appear with $closed"
    kill "$pid"
    wait "$pid" 2>/dev/null
done

"$program" &
pid=$!

input=$(timeout 20 xdotool search --sync --name '^Peng-Robinson Barovane$' | head -1)
[[ -n "$input" ]] || fail "the input window did not appear"
sleep 0.5

# Window-relative points inside the widgets of the input window.
click() { xdotool mousemove --window "$input" "$1" "$2" click 1; sleep 0.2; }
fill() { click "$1" "$2"; xdotool key --clearmodifiers ctrl+a; xdotool type --delay 10 "$3"; }

fill 240 120 methane
fill 240 160 190.6
fill 240 200 45.4
fill 240 240 0.011
click 60 330          # OK ?
fill 240 400 150      # Tin
fill 240 440 5        # Pinit
fill 240 480 60       # Pfin
fill 240 520 50       # div
click 60 570          # RUN

graph=$(timeout 30 xdotool search --sync --name '^Graph$' | head -1)
[[ -n "$graph" ]] || fail "the Graph window did not appear"
sleep 0.5
xdotool mousemove --window "$graph" 640 670 click 1   # QUIT

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after QUIT"
wait "$pid"
status=$?
[[ $status -eq 0 ]] || { echo "smoke: exit status $status" >&2; exit 1; }
echo "smoke: passed"
