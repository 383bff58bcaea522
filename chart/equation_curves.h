// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The same run computed with the rival cubic equations, one switch each
// under "Compare with": each draws its equation's curve over the run's
// range (its own flat segment at its own equilibrium), named after the
// equation in the legend and the readout. While the figure's dome or
// critical point is on, each compared equation draws its own too. Runs are
// computed the first time their switch is turned on. This layer only draws
// and says when it changed; the figure gives the legend, the view and the
// readout their parts.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "chart_view.h"
#include "equation_of_state.h"
#include "volume_translation.h"

class QAction;
class QCPCurve;
class QCustomPlot;

class EquationCurves : public QObject {
    Q_OBJECT
public:
    // `inputs` must outlive the plot, which owns this object.
    EquationCurves(QCustomPlot* plot, const RunInputs& inputs, Equation runEquation);

    Equation runEquation() const { return runEquation_; }
    // One per equation but the run's, in the order of AllEquations.
    const std::vector<QAction*>& switches() const { return order_; }
    QAction* action(Equation equation) const;
    void switchOn(const std::vector<Equation>& equations);
    bool anyOn() const;

    // Whether each compared equation draws its dome and critical point.
    void setEnvelopes(bool dome, bool critical);

    struct Drawn {
        QCPCurve* curve;
        QString name;        // in the readout
        QString legendName;  // empty: not in the legend
        QString detail;      // more for the readout, on lines of its own
        // An isotherm of the equation (V-P), drawn at its own volume shift
        // (L/mol): the readout can stand on the equation's states along it.
        std::optional<Equation> isotherm;
        double shift = 0;
    };
    // What is drawn now: each equation's curve, then its dome and critical point.
    std::vector<Drawn> drawn() const;
    // The extent of all that is drawn, in the model's units.
    std::pair<DataExtent, DataExtent> extent() const;

    // The run of an equation switched on at least once; null otherwise.
    const DiagramRun* run(Equation equation) const;

    // Each equation's volumes moved by its own shift of `method` (none where
    // it has no such shift); an isochore runs at the typed Vin plus it.
    void setTranslation(TranslationMethod method);
    VolumeTranslation shift(Equation equation) const;
    // Whether `curve` is one of this layer's, drawn at its own shift.
    bool owns(const QCPCurve* curve) const;

signals:
    void switched();

private:
    struct Shown {
        std::vector<Drawn> drawn;
        DataExtent x, y;
    };
    void toggled(Equation equation, bool on);
    void redraw(Equation equation);
    void clear(Equation equation);
    // Each equation switched on drawn again, and said once.
    void redrawShown();

    QCustomPlot* plot_;
    const RunInputs& inputs_;
    Equation runEquation_;
    std::map<Equation, QAction*> switches_;
    std::vector<QAction*> order_;
    std::map<Equation, Shown> shown_;
    std::map<Equation, std::unique_ptr<DiagramRun>> runs_;
    bool dome_ = false, critical_ = false;
    TranslationMethod method_ = TranslationMethod::None;
    std::map<Equation, VolumeTranslation> shifts_;
};

// The colour each equation is drawn in beside another.
QColor equationColour(Equation equation);

class ChartOverlays;
// Draws each compared equation's dome and critical point while the
// overlays' own are on.
void followOverlays(EquationCurves& equations, const ChartOverlays& overlays);

// The run's name in the legend: with its equation's once rivals stand
// beside it or the run is not the model's; as it was otherwise.
QString equationLabel(const EquationCurves* equations, const QString& runName);
// An overlay's legend name, "(model)" then naming the run's equation.
QString equationOverlayName(const EquationCurves* equations, const QString& legendName);
