// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_curves.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "equation_of_state.h"
#include "flat_segment.h"
#include "run_label.h"

namespace {

constexpr double KeptWidthPt = 1.5;  // as the run's line, pt
const QString KeptLayer = QStringLiteral("kept");

// One magenta hue from light to dark: a sequential palette that
// colour-blind readers read in order by its lightness alone, of a hue the
// overlays and the run leave free (their red, orange, purple, blues and
// greens lie 35 degrees or more from it), light enough at its start to
// stand on white.
const std::array<QColor, 5> Sequence = {
    QColor(240, 170, 220),
    QColor(226, 110, 190),
    QColor(200, 40, 150),
    QColor(150, 10, 110),
    QColor(100, 0, 80),
};

}  // namespace

QColor keptColour(std::size_t rank, std::size_t count) {
    const double t = count > 1 ? static_cast<double>(rank) / static_cast<double>(count - 1) : 0.5;
    const double at = t * (Sequence.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), Sequence.size() - 2);
    const double f = at - static_cast<double>(i);
    const QColor& a = Sequence[i];
    const QColor& b = Sequence[i + 1];
    const auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

KeptCurves::KeptCurves(QCustomPlot* plot) : QObject(plot), plot_(plot) {}

QString translationTitle(TranslationMethod method) {
    const std::string_view name = translationDisplayName(method);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString keptName(const RunInputs& inputs, const VolumeTranslation& translation, const UnitSystem& units) {
    // Short, for a legend that may hold several of them.
    const auto equation = static_cast<Equation>(inputs.eos);
    QStringList parts;
    if (EquationOfStateOf(equation).named() || translation.method != TranslationMethod::None) {
        parts << QString::fromUtf8(EquationOfStateOf(equation).abbreviation());
    }
    if (translation.method != TranslationMethod::None)
        parts << translationTitle(translation.method);
    const QString name = runLabel(inputs, units);
    return parts.isEmpty() ? name : name + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void KeptCurves::set(std::span<const FamilyCurve> runs, std::span<const VolumeTranslation> translations) {
    for (const Curve& c : curves_)
        plot_->removePlottable(c.curve);
    curves_.clear();
    if (runs.empty())
        return;
    // Under everything else the plot draws, overlays included.
    if (!plot_->layer(KeptLayer))
        plot_->addLayer(KeptLayer, plot_->layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    // Coloured in the order of their constants, whatever the order given.
    std::vector<std::size_t> order(runs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&runs](std::size_t a, std::size_t b) {
        return FamilyConstant(*runs[a].first) < FamilyConstant(*runs[b].first);
    });
    std::vector<std::size_t> rank(runs.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        rank[order[r]] = r;
    for (const auto& [inputs, state] : runs) {
        const std::size_t i = curves_.size();
        const auto [x, y] = runArrays(inputs->TypeSelect, *state);
        auto* curve = new FastCurve(plot_->xAxis, plot_->yAxis);
        curve->setLayer(KeptLayer);
        QPen pen(keptColour(rank[i], runs.size()));
        pen.setWidthF(pointsToPixels(KeptWidthPt));
        curve->setPen(pen);
        curve->setLineStyle(QCPCurve::lsLine);
        curve->setScatterStyle(QCPScatterStyle::ssNone);
        curve->setSelectable(QCP::stNone);
        setSeriesData(curve, *x, *y);
        drawFlatSegment(curve, *inputs, *state);
        DataExtent ex, ey;
        ex.add(*x);
        ey.add(*y);
        const VolumeTranslation translation = i < translations.size() ? translations[i] : VolumeTranslation{};
        RunState atEquilibrium = translatedEquilibrium(*state, translation);
        const QString equilibrium = equilibriumLine(*inputs, atEquilibrium);
        curves_.push_back({curve, keptName(*inputs, translation, UnitSystem{}), equilibrium, reducedScale(*inputs), ex, ey,
                           inputs, translation, std::move(atEquilibrium)});
    }
}
