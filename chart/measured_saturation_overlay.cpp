// SPDX-License-Identifier: GPL-3.0-or-later
// The measured saturated liquid of a library compound over the V-P and V-T
// charts: one of the overlays' switches, kept apart from the model's own.

#include <QAction>
#include <QPen>
#include <cmath>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_overlays.h"
#include "chart_units.h"
#include "measured_saturation.h"
#include "number_text.h"
#include "user_measured.h"

namespace {

const QColor MeasuredColour(0, 158, 115);  // bluish green, as the measured vapour pressure
constexpr double LineWidthPt = 1.0;         // pt
constexpr double MarkPt = 6.0;              // its open circles, pt
constexpr double StatePt = 9.0;             // the run's measured state, pt
constexpr int Marks = 16;                   // open circles along the curve

// "\nmodel Vliq = 0.04128 L/mol (+1.23 %)": a line of its own, the readout's is full.
QString modelLine(double model, double measured, const UnitSystem& units) {
    if (!std::isfinite(model))
        return QStringLiteral("\nmodel: no saturated liquid at this temperature");
    const double percent = 100 * (model - measured) / measured;
    return QStringLiteral("\nmodel Vliq = ") + shownValue(model, Quantity::Volume, 5, units) + QStringLiteral(" (") +
           (percent >= 0 ? QStringLiteral("+") : QString()) + QString::number(percent, 'f', 2) + QStringLiteral(" %)");
}

QPen ring() {
    QPen p(MeasuredColour);
    p.setWidthF(pointsToPixels(1.0));
    return p;
}

}  // namespace

void ChartOverlays::showMeasuredSaturation(QCPLayer* marks, DataExtent& ex, DataExtent& ey) {
    const Kind kind = Kind::MeasuredSaturation;
    const bool vt = inputs_.TypeSelect == VT;
    const auto& env = envelope();
    const double Tlo = env && !env->T.empty() ? env->T.front() : 0;  // the dome's foot, K
    const auto side =
        userPoints_ ? UserLiquidSide(*userPoints_, vt) : MeasuredLiquidSaturation(inputs_.Mname, Tlo, inputs_.Tc, OverlayPoints);
    if (!side) {
        notes_[kind] = QStringLiteral("Measured saturation: none over the dome's temperatures");
        return;
    }
    const EquationOfState& eos = equationOfState();
    const auto critical = eos.criticalPoint(substance());
    // The equation's liquid as drawn: moved by its own shift under a translation.
    const auto modelVliq = [&](double T) {
        const auto sat = critical ? eos.saturationAt(substance(), *critical, T) : std::nullopt;
        return sat ? sat->Vliq - shift_ : std::nan("");
    };

    QPen line(MeasuredColour);
    line.setWidthF(pointsToPixels(LineWidthPt));
    QCPCurve* curve = addCurve(kind, side->V, vt ? side->T : side->P, line, QStringLiteral("measured saturated liquid"),
                               QStringLiteral("measured saturated liquid (%1)").arg(measuredSource_), marks);
    curve->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, ring(), QBrush(Qt::white), pointsToPixels(MarkPt)));
    curve->setScatterSkip(std::max(0, static_cast<int>(side->T.size()) / Marks - 1));
    shown_[kind].back().realVolume = true;
    std::vector<double> model(side->T.size());
    for (std::size_t i = 0; i < model.size(); ++i)
        model[i] = modelVliq(side->T[i]);
    const std::vector<double> measured = side->V;
    const std::vector<double> temperatures = side->T;
    shown_[kind].back().detail = [model, measured, temperatures, vt, units = units_](std::size_t i) {
        if (i >= model.size())
            return QString();
        const QString at =
            vt ? QString() : QStringLiteral(" at ") + shownValue(temperatures[i], Quantity::Temperature, 2, units);
        return at + modelLine(model[i], measured[i], units);
    };
    ex.add(side->V);
    ey.add(vt ? side->T : side->P);
    if (userPoints_) {
        // The file's own points: its every point shown, and no state of the library's.
        curve->setScatterSkip(0);
        notes_[kind] = QStringLiteral("Measured saturated liquid:\n%1 points from %2").arg(side->T.size()).arg(measuredSource_);
        return;
    }
    markDoubtful(kind, side->T, side->V, vt ? side->T : side->P, MeasuredLiquidDoubt(inputs_.Mname), marks);

    // The run's own measured state: at its temperature (V-P), or at the
    // temperature where the measured vapour pressure is the run's (V-T).
    const auto state = vt ? MeasuredLiquidAtPressure(inputs_.Mname, inputs_.Pin) : MeasuredLiquidAt(inputs_.Mname, state_.T);
    if (!state)
        return;
    const double y = vt ? state->T : state->P;
    QCPCurve* point = addCurve(kind, {state->V}, {y}, Qt::NoPen,
                               vt ? QStringLiteral("measured saturation at ") + valueIn(inputs_.Pin, Quantity::Pressure, 3)
                                  : QStringLiteral("measured saturated liquid at ") +
                                        valueIn(state->T, Quantity::Temperature, 2),
                               QStringLiteral("measured saturation (ChemSep)"), marks);
    point->setLineStyle(QCPCurve::lsNone);
    point->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, ring(), QBrush(Qt::white), pointsToPixels(StatePt)));
    shown_[kind].back().realVolume = true;
    const double m = vt ? modelVliq(state->T) : (state_.Vliq < state_.Vgas ? state_.Vliq - shift_ : std::nan(""));
    const double V = state->V;
    const double T = state->T;
    shown_[kind].back().detail = [m, V, T, vt, units = units_](std::size_t) {
        return (vt ? QStringLiteral(" at ") + shownValue(T, Quantity::Temperature, 2, units) : QString()) +
               modelLine(m, V, units);
    };
    ex.add(state->V);
    ey.add(y);
    notes_[kind] = QStringLiteral("Measured saturated liquid:\nV = ") + valueIn(V, Quantity::Volume, 5) +
                   QStringLiteral(" at ") + valueIn(T, Quantity::Temperature, 2) +
                   modelLine(m, V, units_).replace(QStringLiteral("\nmodel"), QStringLiteral("\nmodel:")) +
                   (notes_[kind].isEmpty() ? QString() : QStringLiteral("\n") + notes_[kind]);
}

void ChartOverlays::setMeasuredPoints(const MeasuredPoints& points, const QString& source) {
    userPoints_ = points;
    measuredSource_ = source;
    measured_.reset();
    updateAvailability();
    // Those on are drawn again from the file; those off wait for their switch.
    std::vector<Kind> on;
    for (Kind kind : {Kind::Measured, Kind::MeasuredSaturation})
        if (const auto found = switches_.find(kind); found != switches_.end() && found->second->isChecked())
            on.push_back(kind);
    showAgain(on);
}
