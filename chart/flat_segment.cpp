// SPDX-License-Identifier: GPL-3.0-or-later
#include "flat_segment.h"

#include <cmath>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "run_axes.h"
#include "run_label.h"

QVector<QCPCurveData> drawnRunPoints(const RunInputs& inputs, const RunState& state) {
    const auto [xs, ys] = runArrays(inputs.TypeSelect, state);
    const std::size_t n = std::min(xs->size(), ys->size());
    QVector<QCPCurveData> out;
    out.reserve(static_cast<qsizetype>(n + 2));
    // For T-P, an errored run, a single phase, or non-finite saturated volumes, the grid points
    // are returned unchanged.
    const bool flat = inputs.TypeSelect != TP && state.ErrorFlag == 0 && hasTwoPhases(inputs, state) &&
                      std::isfinite(state.Vliq) && std::isfinite(state.Vgas);
    // The flat line sits at Peq for V-P and at Teq for V-T.
    const double level = inputs.TypeSelect == VP ? state.Peq : state.Teq;  // atm or K
    for (std::size_t i = 0; i < n; ++i) {
        const double x = (*xs)[i];
        out.append(QCPCurveData(static_cast<double>(i), x, (*ys)[i]));
        if (!flat || i + 1 == n)
            continue;
        const double next = (*xs)[i + 1];
        // The saturated volumes strictly between this point and the next,
        // in the order the line travels.
        double sat[2] = {state.Vliq, state.Vgas};  // L/mol
        // Example: going from x = 5 to x = 1 with Vliq 2 and Vgas 4, the swap gives 4 first, then
        // 2, matching the direction of travel.
        if (next < x)
            std::swap(sat[0], sat[1]);
        const double lo = std::min(x, next), hi = std::max(x, next);
        int k = 0;
        for (double v : sat)
            if (v > lo && v < hi)
                out.append(QCPCurveData(static_cast<double>(i) + (++k) / 3.0, v, level));
    }
    return out;
}

bool drawFlatSegment(FastCurve* curve, const RunInputs& inputs, const RunState& state) {
    const QVector<QCPCurveData> points = drawnRunPoints(inputs, state);
    // An equal count means nothing was inserted, so the curve is left untouched.
    if (points.size() == curve->dataCount())
        return false;
    curve->data()->set(points, true);
    curve->setAddedPoints(true);
    return true;
}
