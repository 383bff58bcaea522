// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_curves.h"

#include <array>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "run_label.h"

namespace {

constexpr double KeptWidthPt = 1.5;  // as the run's line, pt
const QString KeptLayer = QStringLiteral("kept");

// Okabe and Ito's palette for colour-blind readers, without its black, which
// is the run's; first the colours furthest from the overlays' blue dome,
// green spinodal and bluish-green measured curve, the pale yellow last.
const std::array<QColor, 7> Palette = {
    QColor(213, 94, 0),     // vermilion
    QColor(204, 121, 167),  // reddish purple
    QColor(230, 159, 0),    // orange
    QColor(86, 180, 233),   // sky blue
    QColor(0, 114, 178),    // blue
    QColor(0, 158, 115),    // bluish green
    QColor(240, 228, 66),   // yellow
};

}  // namespace

QColor keptColour(std::size_t i) { return Palette[i % Palette.size()]; }

Qt::PenStyle keptDashes(std::size_t i) {
    const Qt::PenStyle rounds[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    return rounds[(i / Palette.size()) % 3];
}

KeptCurves::KeptCurves(QCustomPlot* plot) : QObject(plot), plot_(plot) {}

void KeptCurves::set(std::span<const FamilyCurve> runs) {
    for (const Curve& c : curves_)
        plot_->removePlottable(c.curve);
    curves_.clear();
    if (runs.empty())
        return;
    // Under everything else the plot draws, overlays included.
    if (!plot_->layer(KeptLayer))
        plot_->addLayer(KeptLayer, plot_->layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    for (const auto& [inputs, state] : runs) {
        const std::size_t i = curves_.size();
        const auto [x, y] = runArrays(inputs->TypeSelect, *state);
        auto* curve = new FastCurve(plot_->xAxis, plot_->yAxis);
        curve->setLayer(KeptLayer);
        QPen pen(keptColour(i));
        pen.setWidthF(pointsToPixels(KeptWidthPt));
        pen.setStyle(keptDashes(i));
        curve->setPen(pen);
        curve->setLineStyle(QCPCurve::lsLine);
        curve->setScatterStyle(QCPScatterStyle::ssNone);
        curve->setSelectable(QCP::stNone);
        setSeriesData(curve, *x, *y);
        DataExtent ex, ey;
        ex.add(*x);
        ey.add(*y);
        curves_.push_back({curve, runLabel(*inputs), equilibriumLine(*inputs, *state), reducedScale(*inputs), ex, ey});
    }
}
