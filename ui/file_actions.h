// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Save Fig and Export Data: a save-file dialog, then one file written whole.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

#include "family_table.h"
#include "run_records.h"
#include "units.h"

class QWidget;
class ChartFigure;

struct SaveDialogSettings {
    QString title;          // "Save Fig" or "Export Data"
    QString proposedName;   // outfile
    QString defaultSuffix;  // "png" or "csv", added to a name given without one
    QStringList filters;    // e.g. "PNG files (*.png)", in order; the first is selected
    // Filters whose own extension, while selected, replaces the default one.
    QStringList ownSuffix = {};
};

// The chosen path, or nothing when the user cancels.
using SaveDialog = std::function<std::optional<QString>(QWidget* parent, const SaveDialogSettings&)>;

// The real dialog; asks before replacing an existing file.
std::optional<QString> askSavePath(QWidget* parent, const SaveDialogSettings& settings);

// Tests put a dialog of their own here; an empty function restores the real one.
void setSaveDialog(SaveDialog dialog);
// The tests' dialog if they put one, else the real one.
std::optional<QString> chooseSavePath(QWidget* parent, const SaveDialogSettings& settings);

// Handlers of the results window's buttons. Failures go to stderr as one line.
void save(QWidget* parent, const ChartFigure& fig, const QString& outfile);
// Save Fig for a chart other than the run's: the same dialog and formats,
// `write` making the file at the chosen path (false with the reason).
void saveChart(QWidget* parent, const QString& outfile, const std::function<bool(const QString&, QString*)>& write);
void exportData(QWidget* parent, int typeSelect, const RunState& state, const QString& outfile,
                const UnitSystem& units = {});
// The long table of every curve on the chart, in the order given; proposes
// `outfile` followed by " all curves".
void exportAllCurves(QWidget* parent, int typeSelect, std::span<const FamilyCurve> curves, const QString& outfile,
                     const UnitSystem& units = {});
