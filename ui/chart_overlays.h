// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Switches in the chart's right-click menu that draw what the model itself
// gives beyond the run: its isotherm's loop through the two-phase range with
// the two equal areas, the saturation dome, the spinodal and the critical
// point, and beside the T-P vapour-pressure curve the measured one of a
// library compound. All are off when the chart is built; each is computed
// the first time it is switched on, and switching it off takes its curves
// off the plot again. The run's arrays and values are only read.

#include <QObject>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "phase_envelope.h"
#include "run_records.h"
#include "vapour_pressure_curve.h"

class ChartFigure;
class QAction;
class QCPCurve;
class QCPItemText;
class QCPLayer;
class QPen;
class QBrush;

class ChartOverlays : public QObject {
    Q_OBJECT
public:
    // Adds the switches of the run's data type to the figure's menu.
    // `inputs` and `state` must outlive the figure.
    ChartOverlays(ChartFigure& figure, const RunInputs& inputs, const RunState& state);

    // The switch with this text ("Saturation dome", ...), or null.
    QAction* action(const QString& text) const;
    // The curves a switch has on the plot now.
    std::vector<QCPCurve*> curves(const QString& text) const;
    // What the box beside the curves says; empty while it is hidden.
    QString note() const;

private:
    enum class Kind { ModelIsotherm, EqualAreas, Dome, Spinodal, Critical, Measured };

    void addSwitch(Kind kind, const QString& text);
    void updateAvailability();
    void show(Kind kind);
    void hide(Kind kind);
    QCPCurve* addCurve(Kind kind, const std::vector<double>& x, const std::vector<double>& y, const QPen& pen,
                       const QString& name, QCPLayer* layer);
    void updateNote();
    QCPLayer* layer(const QString& name, const QString& neighbour, bool above);

    const Substance& substance();
    const std::optional<PhaseEnvelope>& envelope();
    const std::optional<IsothermLoop>& loop();
    const std::optional<VapourPressureCurve>& measured();

    ChartFigure& figure_;
    const RunInputs& inputs_;
    const RunState& state_;
    std::map<Kind, QAction*> switches_;
    std::map<Kind, std::vector<QCPCurve*>> shown_;
    std::map<Kind, QString> notes_;
    QCPItemText* box_ = nullptr;

    // Computed on first use.
    std::optional<Substance> substance_;
    std::optional<std::optional<PhaseEnvelope>> envelope_;
    std::optional<std::optional<IsothermLoop>> loop_;
    std::optional<std::optional<VapourPressureCurve>> measured_;
};
