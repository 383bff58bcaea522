// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_units.h"

#include <qcustomplot.h>

#include "chart_readout.h"
#include "chart_units.h"
#include "equation_curves.h"
#include "kept_curves.h"
#include "run_label.h"

namespace {

// Builds from data() and size(), so the view does not need a terminator.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Both axis quantities follow from the data type. The readout gets the unit names and decimals,
// and the last argument is true for any non-classic system.
void showUnitTitles(QCustomPlot* plot, int typeSelect, const UnitSystem& units) {
    const Quantity x = axisQuantity(typeSelect, Qt::Horizontal);
    const Quantity y = axisQuantity(typeSelect, Qt::Vertical);
    plot->xAxis->setLabel(axisTitle(x, units.of(x)));
    plot->yAxis->setLabel(axisTitle(y, units.of(y)));
    // findChild searches all descendants. Without a readout, only the axis labels change.
    if (auto* readout = plot->findChild<ChartReadout*>())
        readout->setUnits(text(units.of(x).name), text(units.of(y).name), decimalsIn(5, units.of(x), units.molarMass),
                          decimalsIn(5, units.of(y), units.molarMass), !units.classic());
}

void nameInUnits(ChartReadout* readout, QCPCurve* run, const RunInputs* inputs, const RunState* state,
                 const EquationCurves* equations, const UnitSystem& units, bool beside) {
    if (!inputs || !state)
        return;
    // detailOf returns a function giving the same text for every point index: a newline followed
    // by the line, or empty text when the line is empty.
    const auto detailOf = [](const QString& line) {
        const QString detail = line.isEmpty() ? QString() : QLatin1Char('\n') + line;
        return [detail](std::size_t) { return detail; };
    };
    // Without kept curves beside it, the run's curve gets only its label.
    if (!beside)
        readout->setCurveName(run, runLabel(*inputs, units));
    else
        readout->setCurveName(run, runLabel(*inputs, units), detailOf(equilibriumLine(*inputs, *state, units)));
    if (!equations)
        return;
    // Only drawn curves that carry a detail are renamed. Each is matched to its equation by name,
    // and its equilibrium is shifted by that equation's translation before the line is built.
    for (const EquationCurves::Drawn& d : equations->drawn()) {
        if (d.detail.isEmpty())
            continue;
        for (Equation e : AllEquations)
            if (const DiagramRun* r = equations->run(e); r && d.name == QString::fromUtf8(EquationName(e)))
                readout->setCurveName(d.curve, d.name,
                                      detailOf(equilibriumLine(*inputs, translatedEquilibrium(r->state, equations->shift(e)), units)));
    }
}
