#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzzing harness of build-sanitize/ (made by `scripts/test.sh
# --sanitize`) for SECONDS (default 30); fails on the first crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
source scripts/sanitizer_env.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for harness in build-sanitize/fuzz/fuzz_*; do
  [ -f "$harness" ] && [ -x "$harness" ] || continue
  name=$(basename "$harness")
  echo "== $name, ${seconds}s"
  mkdir -p "$work/$name"
  seeds=()
  [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds=("fuzz/seeds/${name#fuzz_}")
  dict=()
  [ -f "fuzz/${name#fuzz_}.dict" ] && dict=(-dict="fuzz/${name#fuzz_}.dict")
  if ! "$harness" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/" "${dict[@]}" "$work/$name" "${seeds[@]}" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$crash" ] || continue
      echo "input $(basename "$crash"), as hex:"
      od -A x -t x1z -v "$crash" | head -n 20
    done
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$name.log" || true
  fi
done
exit "$status"
