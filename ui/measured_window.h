// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Model against measured data…": how far Peng-Robinson is from a library
// compound's measured saturation properties, as a table and as a chart of
// the deviation in per cent against T/Tc.

#include <QWidget>
#include <string>

#include "measured_comparison.h"

class ChartFigure;
class QCustomPlot;
class QTableWidget;
struct Compound;

class MeasuredWindow : public QWidget {
    Q_OBJECT
public:
    // The comparison of `compound` with its liquid volume also translated by
    // `translation` unless that is none. The window deletes itself on close.
    MeasuredWindow(const Compound& compound, const VolumeTranslation& translation, QWidget* parent = nullptr);

    const MeasuredComparison& comparison() const { return comparison_; }
    // Saves the chart through the Save Fig dialog.
    void saveFigure();

private:
    MeasuredComparison comparison_;
    QTableWidget* table_ = nullptr;
    QCustomPlot* plot_ = nullptr;
};

// Adds "Model against measured data…" to the chart's menu when the run's
// substance `name` is a compound of the library; nothing otherwise. The
// window opened is a child of `owner`'s top level, with the translation chosen
// for the chart (Peng-Robinson's own c for the compound) when it is opened.
void offerMeasuredComparison(QWidget* owner, const ChartFigure& fig, const std::string& name);
