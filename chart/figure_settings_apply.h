// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A figure's settings for slides put on its plot while it is drawn for a
// file, and taken off again after, so the chart on screen never changes.

#include <QFont>
#include <QPen>
#include <QPointer>
#include <QSize>
#include <QString>
#include <vector>

#include "figure_settings.h"

class ChartLegend;
class QCPAxis;
class QCPCurve;
class QCPScatterStyle;
class QCPTextElement;
class QCustomPlot;

// The figure's size in the plot's pixels (100 dpi).
QSize figureSizePx(const FigureSettings& settings);

class FigureSettingsApplied {
public:
    // `runCurves` lose their markers when the settings ask; `runTitle` is
    // the title the settings' Title::Run stands for. Default settings touch
    // nothing.
    FigureSettingsApplied(QCustomPlot* plot, const FigureSettings& settings, const std::vector<QCPCurve*>& runCurves,
                          const QString& runTitle);
    ~FigureSettingsApplied();
    FigureSettingsApplied(const FigureSettingsApplied&) = delete;
    FigureSettingsApplied& operator=(const FigureSettingsApplied&) = delete;

private:
    QCustomPlot* plot_ = nullptr;  // null: nothing was changed
    struct AxisFonts {
        QCPAxis* axis;
        QFont tick, label;
    };
    std::vector<AxisFonts> axes_;
    QFont legendFont_;
    std::vector<std::pair<QPointer<QCPCurve>, QPen>> pens_;
    std::vector<std::pair<QPointer<QCPCurve>, QCPScatterStyle>> markers_;
    QCPTextElement* title_ = nullptr;  // owned by the plot's layout
    QPointer<ChartLegend> notes_;      // whose notes were scaled
};
