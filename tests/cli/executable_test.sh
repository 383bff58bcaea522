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
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_nobody[@]}" test -x "$cli"; then
        # A clone in a private folder (a 0700 home, /root) is closed to other users.
        echo "SKIP: --output /dev/stdout as a user without privileges: that user cannot reach $cli"
    else
        # The pipe must be the user's own, as it is when a user runs the pipeline.
        "${as_nobody[@]}" bash -c '"$0" "${@}" --output /dev/stdout | cat' "$cli" "${run[@]}" >"$dir/nobody.csv"
        cmp -s "$dir/stdout.csv" "$dir/nobody.csv"
        check "--output /dev/stdout into a pipe, as a user without privileges" 0 $?
    fi
fi

# A name of one of our own descriptors is written through that descriptor,
# as "-" is: appended where the shell appends, between what the shell puts
# around it where it truncates, and never by replacing the shell's file.
log=$dir/log.txt
data=$(cat "$dir/stdout.csv")
for form in /dev/stdout:1 /dev/fd/1:1 /proc/self/fd/1:1 /dev/stderr:2 /dev/fd/2:2 /proc/self/fd/2:2 \
    /dev/fd/3:3 /proc/self/fd/3:3 FILE:1 FILE:2; do
    path=${form%:*} fd=${form##*:}
    [ "$path" = FILE ] && path=$log
    printf 'keep\n' >"$log"
    eval '"$cli" "${run[@]}" --output "$path" '"$fd"'>>"$log"'
    check "--output $path with $fd>> status" 0 $?
    check "--output $path with $fd>> keeps what was there" "keep
$data" "$(cat "$log")"
    printf 'keep\n' >"$log"
    eval '{ echo header >&'"$fd"'; "$cli" "${run[@]}" --output "$path"; echo footer >&'"$fd"'; } '"$fd"'>"$log"'
    check "--output $path with $fd> status" 0 $?
    check "--output $path with $fd> goes between header and footer" "header
$data
footer" "$(cat "$log")"
done

# Started with a standard descriptor closed: it stays unusable (a closed
# standard output is a write error), and no file takes its number.
"$cli" "${run[@]}" --output "$dir/closed0.csv" <&-
check "run with the standard input closed" 0 $?
cmp -s "$dir/stdout.csv" "$dir/closed0.csv"
check "its file" 0 $?
"$cli" "${run[@]}" --output "$dir/closed1.csv" >&-
check "run with --output and the standard output closed" 0 $?
cmp -s "$dir/stdout.csv" "$dir/closed1.csv"
check "its file" 0 $?
"$cli" "${run[@]}" --tfin 1 --output "$dir/closed2.csv" 2>&-
check "usage error with the standard error closed" 2 $?
check "leaves no file" no "$([ -e "$dir/closed2.csv" ] && echo yes || echo no)"

# Write errors of every kind of output are reported, with the system's reason.
full=no
[ -w /dev/full ] && full=yes
for request in --help --version "${run[*]}" "--list-substances methane"; do
    read -ra args <<<"$request"
    "$cli" "${args[@]}" >&- 2>"$dir/err"
    check "$request with the standard output closed" 1 $?
    check "$request with the standard output closed: message" \
        "barovane-cli: cannot write the standard output: Bad file descriptor" "$(cat "$dir/err")"
    if [ $full = yes ]; then
        "$cli" "${args[@]}" >/dev/full 2>"$dir/err"
        check "$request into a full device" 1 $?
        check "$request into a full device: message" \
            "barovane-cli: cannot write the standard output: No space left on device" "$(cat "$dir/err")"
    fi
done

# What the user typed comes back with its control bytes escaped: nothing of
# it may reach the terminal as a command.
while IFS='|' read -r description typed shown; do
    text=$(printf '%b' "$typed")
    "$cli" --list-substances "$text" 2>"$dir/err" >/dev/null
    check "$description: status" 1 $?
    check "$description: message" "barovane-cli: no substance matches \"$shown\"" "$(cat "$dir/err")"
done <<'EOF_CASES'
escape sequence|\e[31mRED|\x1B[31mRED
carriage return|ok\rforged|ok\x0Dforged
bell and delete|\a\x7f|\x07\x7F
C1 control introducer|\xc2\x9b31m|\xC2\x9B31m
bytes that are not UTF-8|\xff\xfe|\xFF\xFE
EOF_CASES
"$cli" --type V-P --substance "$(printf 'x\ny\e[2J')" --tin 150 --pinit 1 --pfin 40 --div 5 2>"$dir/err"
check "unknown substance with control bytes: status" 2 $?
check "unknown substance with control bytes: message" \
    'barovane-cli: --substance: no substance named "x\x0Ay\x1B[2J" in the library (see --list-substances)' \
    "$(head -n 1 "$dir/err")"
"$cli" "${run[@]}" --output "$dir/$(printf 'no\e]0;folder')/out.csv" 2>"$dir/err"
check "unwritable output with control bytes: status" 1 $?
check "unwritable output with control bytes: message" \
    "barovane-cli: cannot write $dir/no\\x1B]0;folder/out.csv: No such file or directory" "$(cat "$dir/err")"

# The longest name one argument can carry is answered at once, without matches.
"$cli" --type V-P --substance "$(head -c 126000 /dev/zero | tr '\0' a)" --tin 150 --pinit 1 --pfin 40 \
    --div 5 2>"$dir/err"
check "126 kB substance name: status" 2 $?
check "126 kB substance name: no close matches" "in the library (see --list-substances)" \
    "$(head -n 1 "$dir/err" | tail -c 39)"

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

[ "$failures" -eq 0 ]
