// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Figure settings…" in the chart's menu: the saved figure made up for a
// slide (size, text, lines, markers, title) for Save Fig and Copy image,
// and the legend's place and entries, which the chart on screen shows too;
// the rest of the chart on screen stays as it is. The settings last until
// QUIT.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "figure_settings.h"

class ChartFigure;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;

class FigureSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `runTitle` is the title proposed for the run ("Methane, 152.0 K");
    // `legendNames` the chart's legend entries, each of which may be hidden.
    FigureSettingsDialog(const FigureSettings& settings, const QString& runTitle, QWidget* parent = nullptr,
                         const QStringList& legendNames = {});
    FigureSettings settings() const;
    // Back to the figure as shown.
    void restoreDefaults();

private:
    void showSettings(const FigureSettings& s);
    void sizeChosen();

    QString runTitle_;
    QComboBox* size_;
    QDoubleSpinBox* width_;   // in
    QDoubleSpinBox* height_;  // in
    QDoubleSpinBox* font_;    // factor
    QDoubleSpinBox* line_;    // pt
    QCheckBox* markers_;
    QCheckBox* titled_;
    QLineEdit* title_;
    QComboBox* legend_;
    QListWidget* entries_;  // checked: shown in the legend
    std::vector<std::string> otherHidden_;  // hidden names this chart has not
};

// The settings chosen, or nothing when the user cancels.
using FigureSettingsAsk =
    std::function<std::optional<FigureSettings>(QWidget* parent, const FigureSettings& current, const QString& runTitle)>;
// Tests put a dialog of their own here; an empty function restores the real one.
void setFigureSettingsAsk(FigureSettingsAsk ask);

// Asks for settings through the dialog, or the tests' one; nothing when
// cancelled. `legendNames` are the entries the dialog offers to hide.
std::optional<FigureSettings> askFigureSettings(QWidget* parent, const FigureSettings& current, const QString& runTitle,
                                                const QStringList& legendNames = {});

// Gives `fig` the settings in `remembered` and puts "Figure settings…" in
// its menu; what the user chooses there goes to both. `remembered` must
// outlive the figure.
void addFigureSettings(QWidget* parent, ChartFigure& fig, FigureSettings* remembered, const QString& runTitle);
