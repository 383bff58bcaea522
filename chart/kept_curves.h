// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Curves of other runs of the same data type, kept beside the run for
// comparison: drawn under its series, in the order of their constants along
// one sequential palette that colour-blind readers read in order and that
// shares no hue with the overlays, without markers, and named after the
// run's substance and constant. This layer only draws; the figure that holds it
// gives the legend, the view and the readout their parts.

#include <QColor>
#include <QObject>
#include <QString>
#include <span>
#include <vector>

#include "chart_view.h"
#include "family_table.h"
#include "run_axes.h"

class QCPCurve;
class QCustomPlot;

class KeptCurves : public QObject {
    Q_OBJECT
public:
    explicit KeptCurves(QCustomPlot* plot);

    struct Curve {
        QCPCurve* curve;
        QString name;         // "Ethane, 10.0 atm"
        QString equilibrium;  // the run's equilibrium values on one line; empty for T-P
        AxisScale reduced;    // the run's divisors to reduced coordinates
        DataExtent x, y;      // of its points, in the model's units
    };

    // Replaces the curves by those of `runs`: the curve of
    // each run's data type (the isochore alone for T-P).
    void set(std::span<const FamilyCurve> runs);
    const std::vector<Curve>& curves() const { return curves_; }

private:
    QCustomPlot* plot_;
    std::vector<Curve> curves_;
};

// The colour of the kept curve of rank `rank` (0 for the smallest constant)
// among `count`.
QColor keptColour(std::size_t rank, std::size_t count);
