// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Model against measured data…": how far Peng-Robinson is from a library
// compound's measured saturation properties, as a table and as a chart of
// the deviation in per cent against T/Tc. A choice per equation sets the
// rival cubic equations beside it: then the table has a column per chosen
// equation for each statistic and the best per property, and the chart one
// curve per equation for the property chosen under it.

#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "equation_of_state.h"
#include "measured_file.h"
#include "measured_comparison.h"
#include "substance_library.h"

class ChartFigure;
struct DeviationData;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
struct PropertyRow;
class QTableWidget;

class MeasuredWindow : public QWidget {
    Q_OBJECT
public:
    // The comparison of `compound` with its liquid volume also translated by
    // `translation` unless that is none. The window deletes itself on close.
    // With the user's `points` from the file `source`, a choice between them
    // and the library's, the file's at first.
    MeasuredWindow(const Compound& compound, const VolumeTranslation& translation, QWidget* parent = nullptr,
                   std::optional<MeasuredPoints> points = std::nullopt, std::string source = {});

    // Peng-Robinson's comparison, whether or not it is chosen.
    const MeasuredComparison& comparison() const { return comparison_; }
    // The chosen equations, in the order of the choices, and their comparisons.
    std::vector<Equation> chosen() const;
    std::vector<const MeasuredComparison*> comparisons() const;
    // Saves the chart through the Save Fig dialog.
    void saveFigure();

private:
    // Against the chosen data: the user's file or the library's correlations.
    MeasuredComparison compareWith(const SaturationEquation& model, const VolumeTranslation& translation) const;
    void compareAgain();
    const MeasuredComparison& comparisonOf(Equation equation);
    void refresh();
    void fillTable();
    void fillMultiTable();
    void redrawChart();
    DeviationData chartData() const;
    // A property's row label, marked where its measured data are in doubt.
    QString rowLabel(const PropertyRow& row, const MeasuredComparison& r) const;
    // The note under the table naming each doubtful range; hidden without one.
    void showDoubts(const MeasuredComparison& r);

    Compound compound_;
    VolumeTranslation translation_;  // Peng-Robinson's; each rival takes its own of the same method
    MeasuredComparison comparison_;
    std::map<Equation, MeasuredComparison> rivals_;  // computed when first chosen
    std::map<Equation, QCheckBox*> choices_;
    QComboBox* property_ = nullptr;  // the chart's property beside rivals
    std::optional<MeasuredPoints> points_;  // the user's, when a file is opened
    std::string source_;                     // its file's name
    QComboBox* data_ = nullptr;              // the library's or the file's; none without a file
    QTableWidget* table_ = nullptr;
    QLabel* doubts_ = nullptr;
    QCustomPlot* plot_ = nullptr;
};

// Adds "Model against measured data…" to the chart's menu when the run's
// substance `name` is a compound of the library; nothing otherwise. The
// window opened is a child of `owner`'s top level, with the translation chosen
// for the chart (Peng-Robinson's own c for the compound) when it is opened,
// and the user's measured file when one was opened on the chart.
void offerMeasuredComparison(QWidget* owner, const ChartFigure& fig, const std::string& name);
