#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lines of a P-h (or T-s) chart drawn by matplotlib from the program's
JSON, as the program draws them: dome, critical point, every isoline
labelled on itself, log pressure, legend and title, 8 x 6 in at 400 dpi.
The yardstick of the whole-process comparison in energy_chart_vs_matplotlib.sh.

usage: energy_chart_matplotlib.py CHART.json OUT.png
"""
import json
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = ["#d55e00", "#0072b2", "#009e73", "#cc79a7", "#56b4e9", "#787878"]
NAMES = {"T": "isotherms", "P": "isobars", "s": "isentropes", "h": "isenthalps", "v": "isochores", "x": "quality"}


def main(source, target):
    with open(source, encoding="utf-8") as f:
        chart = json.load(f)
    ph = chart["type"] == "P-h"
    xk, yk = ("h", "P") if ph else ("s", "T")
    units = chart["units"]
    fig, ax = plt.subplots(figsize=(8, 6))
    dome = chart["dome"]
    ys = dome[yk]
    ax.plot(dome[xk + "Liq"], ys, color="black", lw=1.5, label="saturation")
    ax.plot(dome[xk + "Gas"], ys, color="black", lw=1.5)
    families = []
    named = set()
    ylo, yhi = min(ys), max(ys)
    xlo, xhi = math.inf, -math.inf
    labels = []
    for line in chart["isolines"]:
        q = line["quantity"]
        if q not in families:
            families.append(q)
        k = families.index(q)
        colour = COLOURS[k % len(COLOURS)]
        x, y = line[xk], line[yk]
        ax.plot(x, y, color=colour, lw=0.6, label=None if q in named else NAMES[q])
        named.add(q)
        if q == ("T" if ph else "P"):
            xlo, xhi = min(xlo, min(x)), max(xhi, max(x))
            ylo, yhi = min(ylo, min(y)), max(yhi, max(y))
        if len(x) >= 2:
            text = f"x = {line['value']}" if q == "x" else f"{line['value']} {units.get(q, '')}"
            labels.append((x, y, text, colour, 0.12 if q == "x" else 0.3 + 0.12 * (k % 4)))
    crit = chart["critical"]
    ax.plot([crit[xk]], [crit[yk]], "o", color="black", ms=4, label="critical point")
    if ph:
        ax.set_yscale("log")
    pad = 0.03 * (xhi - xlo)
    ax.set_xlim(xlo - pad, xhi + pad)
    ax.set_ylim(ylo, yhi)
    # Each label on its line, turned along it on the page.
    for x, y, text, colour, share in labels:
        at = min(len(x) - 2, int(share * len(x)))
        (px0, py0), (px1, py1) = ax.transData.transform([(x[at], y[at]), (x[at + 1], y[at + 1])])
        angle = math.degrees(math.atan2(py1 - py0, px1 - px0))
        if angle > 90:
            angle -= 180
        if angle < -90:
            angle += 180
        ax.text(x[at], y[at], text, fontsize=5, color=colour, ha="center", va="center", rotation=angle,
                clip_on=True, bbox=dict(boxstyle="square,pad=0.05", fc="white", ec="none"))
    ax.set_xlabel(f"{xk} ({units[xk]})")
    ax.set_ylabel(f"{yk} ({units[yk]})")
    ax.set_title(f"{chart['name']}: {chart['equation']}, {chart['type']} (reference: {chart['reference']})")
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.1), ncol=4, fontsize=7, frameon=False)
    fig.savefig(target, dpi=400, bbox_inches="tight")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
