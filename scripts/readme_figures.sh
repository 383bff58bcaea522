#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's figures with the command line's --figure: methane's
# isotherm at 152 K with every overlay, linear and logarithmic volume, and
# CO2's isochore at 0.1 L/mol beside the measured vapour pressure, and
# methane at 0.9 Tc with the four cubic equations and the measured liquid.
# Usage: readme_figures.sh [CLI [FOLDER]]  (default build/cli/barovane-cli, docs/figures)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/cli/barovane-cli}
out=${2:-docs/figures}
mkdir -p "$out"

isotherm=(--type V-P --substance methane --tin 152 --pinit 5 --pfin 60 --div 60 --draw all)
"$cli" "${isotherm[@]}" --figure "$out/methane-isotherm-152K.png"
"$cli" "${isotherm[@]}" --figure "$out/methane-isotherm-152K-log-volume.png" --log-volume
"$cli" --type T-P --substance "carbon dioxide" --vin 0.1 --tinit 220 --tfin 300 --div 40 \
    --draw critical,measured --figure "$out/carbon-dioxide-isochore-measured.png"
"$cli" --type V-P --substance methane --tin 171.504 --pinit 2 --pfin 60 --div 200 \
    --compare srk,rk,vdw --draw dome,critical,measured --log-volume --figure-size 16:9 \
    --figure "$out/methane-equations-0.9Tc.png"
