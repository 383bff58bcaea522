#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's figures are those the chart draws today: after a change to
# the chart, remake them with scripts/readme_figures.sh.
set -u
cli=$1 source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bash "$source/scripts/readme_figures.sh" "$cli" "$dir" || exit 1
failures=0
for f in "$source"/docs/figures/*.png; do
    cmp -s "$f" "$dir/$(basename "$f")" || { echo "FAIL: $(basename "$f") differs: run scripts/readme_figures.sh"; failures=$((failures + 1)); }
done
[ "$(ls "$dir" | wc -l)" = "$(ls "$source"/docs/figures/*.png | wc -l)" ] || { echo "FAIL: figures missing from docs/figures"; failures=$((failures + 1)); }
exit $((failures > 0))
