// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Switches that draw what the model itself gives beyond the run: its
// isotherm's loop through the two-phase range with the two equal areas, the
// saturation dome, the spinodal and the critical point, and beside the T-P
// vapour-pressure curve the measured one of a library compound. All are off
// at first; each is computed the first time it is switched on, and switching
// it off takes its curves off the plot again. The run's arrays and values
// are only read. This layer draws on the plot and says when it changed; the
// figure that holds it updates the legend, the view and the readout.

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "chart_view.h"
#include "correlation_consistency.h"
#include "equation_of_state.h"
#include "measured_file.h"
#include "run_records.h"
#include "units.h"
#include "vapour_pressure_curve.h"

class QAction;
class QCPCurve;
class QCPLayer;
class QCustomPlot;
class QPen;

class ChartOverlays : public QObject {
    Q_OBJECT
public:
    enum class Kind { ModelIsotherm, EqualAreas, Dome, Spinodal, Critical, Measured, MeasuredSaturation };

    // The switches of the run's data type, drawing on `plot`. `inputs` and
    // `state` must outlive the plot, which owns this object.
    ChartOverlays(QCustomPlot* plot, const RunInputs& inputs, const RunState& state);

    // The switches in menu order.
    const std::vector<QAction*>& switches() const { return order_; }
    // The switch with this text ("Saturation dome", ...), or null.
    QAction* action(const QString& text) const;
    // Whether the switch of this kind is on.
    bool isOn(Kind kind) const;
    // Turns the switches of these kinds on, those the data type has and
    // that are not greyed out.
    void switchOn(const std::vector<Kind>& kinds);
    bool anyOn() const;
    // The curves a switch has on the plot now.
    std::vector<QCPCurve*> curves(const QString& text) const;
    // What the box beside the curves says; empty while it is hidden.
    QString note() const;
    // Before the menu shows: greys out the switches with nothing to draw.
    void updateAvailability();

    // The equation whose loop, dome, spinodal and critical point these are:
    // the run's, set before any is switched on.
    void setEquation(Equation equation) { equation_ = equation; }
    // The user's own measured points, named `source` in the legend, in place
    // of the library's correlations; before the overlays are first drawn.
    void setMeasuredPoints(const MeasuredPoints& points, const QString& source);
    // The user's points and their file's name; none until a file is opened.
    const std::optional<MeasuredPoints>& measuredPoints() const { return userPoints_; }
    const QString& measuredSource() const { return measuredSource_; }

    // The model's volumes are shown as V - c (L/mol): the texts that give a
    // model volume, and the model's values beside the measured ones, follow.
    // Redraws what it changes.
    void setVolumeShift(double c);

    // The run's curve in words: "Methane, 152.0 K".
    QString runName() const;

    // The units of the values in the texts (the critical point's name, the
    // notes, the readout's details); what is on is drawn again in them. The
    // curves' points stay in the model's units.
    void setUnits(const UnitSystem& units);

    struct Drawn {
        QCPCurve* curve;
        QString readoutName;
        QString legendName;  // empty: a part already named by another entry
        std::function<QString(std::size_t)> detail;  // more for the readout about point i, or none
        QString reducedReadoutName;  // in reduced coordinates, where it differs
        bool realVolume = false;     // the measured substance's: no volume translation moves it
    };
    // What the switches that are on have drawn, in the order of the switches.
    std::vector<Drawn> drawn() const;
    // What a kind adds to the view while it is on (empty extents when off).
    std::pair<DataExtent, DataExtent> extent(Kind kind) const;

signals:
    // After a switch was turned on or off and the plot's curves changed.
    void switched();

private:
    void addSwitch(Kind kind, const QString& text);
    void show(Kind kind);
    void hide(Kind kind);
    // Each of `kinds` drawn again, and said once.
    void showAgain(const std::vector<Kind>& kinds);
    QCPCurve* addCurve(Kind kind, const std::vector<double>& x, const std::vector<double>& y, const QPen& pen,
                       const QString& name, const QString& legendName, QCPLayer* layer);
    QCPLayer* layer(const QString& name, const QString& neighbour, bool above);
    // "123.15000 K", in the units of the texts.
    QString valueIn(double model, Quantity q, int decimals) const;

    const EquationOfState& equationOfState() const { return EquationOfStateOf(equation_); }
    const Substance& substance();
    QString criticalReducedThird(int type, const CriticalPoint& c);
    const std::optional<PhaseEnvelope>& envelope();
    const std::optional<IsothermLoop>& loop();
    const std::optional<VapourPressureCurve>& measured();
    void showMeasuredSaturation(QCPLayer* marks, DataExtent& ex, DataExtent& ey);
    // The points of a measured curve above the temperature where its data are
    // in doubt, again as hollow grey circles, and a note that says why.
    void markDoubtful(Kind kind, const std::vector<double>& T, const std::vector<double>& x, const std::vector<double>& y,
                      const std::optional<DoubtfulRange>& doubt, QCPLayer* on);

    QCustomPlot* plot_;
    const RunInputs& inputs_;
    const RunState& state_;
    std::map<Kind, QAction*> switches_;
    std::vector<QAction*> order_;
    std::map<Kind, std::vector<Drawn>> shown_;
    std::map<Kind, std::pair<DataExtent, DataExtent>> extents_;
    std::map<Kind, QString> notes_;
    Equation equation_ = Equation::PengRobinson;
    UnitSystem units_;  // of the texts; K, atm, L/mol until set
    double shift_ = 0;  // L/mol

    // Computed on first use.
    std::optional<Substance> substance_;
    std::optional<std::optional<PhaseEnvelope>> envelope_;
    std::optional<std::optional<IsothermLoop>> loop_;
    std::optional<std::optional<VapourPressureCurve>> measured_;
    std::optional<MeasuredPoints> userPoints_;  // the user's file, when one is opened
    QString measuredSource_ = QStringLiteral("ChemSep");
};
