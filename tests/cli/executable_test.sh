#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built command-line program the way a script would.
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

run=(--type V-P --tc 190.6 --pc 45.4 --w 0.011 --name methane --tin 150 --pinit 1 --pfin 40 --div 50)

"$cli" --help >"$dir/help" 2>/dev/null
check "--help status" 0 $?
check "--help text" usage: "$(head -c 6 "$dir/help")"

"$cli" "${run[@]}" >"$dir/stdout.csv"
check "run status" 0 $?
"$cli" "${run[@]}" --output "$dir/out.csv"
check "run status with --output" 0 $?
cmp -s "$dir/stdout.csv" "$dir/out.csv"
check "stdout and --output bytes" 0 $?
check "data lines" 52 "$(wc -l <"$dir/stdout.csv")"

"$cli" "${run[@]}" --div 1.5 --output "$dir/bad.csv" 2>"$dir/err"
check "usage error status" 2 $?
check "usage error leaves no file" no "$([ -e "$dir/bad.csv" ] && echo yes || echo no)"
check "usage error line" "barovane-cli: option --div given twice" "$(head -n 1 "$dir/err")"

"$cli" "${run[@]}" --output - >"$dir/dash.csv"
check "--output - status" 0 $?
cmp -s "$dir/stdout.csv" "$dir/dash.csv"
check "--output - is the standard output" 0 $?
"$cli" "${run[@]}" --output /dev/stdout | cat >"$dir/devstdout.csv"
cmp -s "$dir/stdout.csv" "$dir/devstdout.csv"
check "--output /dev/stdout into a pipe" 0 $?
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    # The pipe must be the user's own, as it is when a user runs the pipeline.
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        bash -c '"$0" "${@}" --output /dev/stdout | cat' "$cli" "${run[@]}" >"$dir/nobody.csv"
    cmp -s "$dir/stdout.csv" "$dir/nobody.csv"
    check "--output /dev/stdout into a pipe, as a user without privileges" 0 $?
fi

# Interrupted while computing or writing a large file: the earlier file or
# the whole new one stays, and nothing else.
set -m  # background jobs keep the default action of SIGINT
mkdir "$dir/int"
big=(--type V-P --tc 190.6 --pc 45.4 --w 0.011 --tin 150 --pinit 5 --pfin 60 --div 1000000 --format json)
for signal in INT TERM; do
    for delay in 0.3 0.9; do
        echo earlier >"$dir/int/out.json"
        "$cli" "${big[@]}" --output "$dir/int/out.json" &
        sleep "$delay"
        kill -s "$signal" $! 2>/dev/null
        { wait $!; } 2>/dev/null
        out=$dir/int/out.json
        check "SIG$signal after ${delay}s leaves one file" out.json "$(ls -A "$dir/int")"
        whole=no
        if [ "$(cat "$out")" = earlier ] ||
            { [ "$(head -c 8 "$out")" = '{"type":' ] && [ "$(tail -c 2 "$out" | head -c 1)" = '}' ]; }; then
            whole=yes
        fi
        check "SIG$signal after ${delay}s leaves the earlier or the whole new file" yes "$whole"
    done
done
set +m

if [ -w /dev/full ]; then
    "$cli" "${run[@]}" >/dev/full 2>/dev/null
    check "full device status" 1 $?
fi

[ "$failures" -eq 0 ]
