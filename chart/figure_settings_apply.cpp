// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_settings_apply.h"

#include <qcustomplot.h>

#include <cmath>

#include <QFontMetricsF>

#include "chart_curve.h"
#include "chart_legend.h"

namespace {

// The title font is the x-axis label font times 16/14. For example, 14 pt labels give a 16 pt
// title.
constexpr double TitleOverLabel = 16.0 / 14.0;  // title size over the axis labels' 14 pt
constexpr double TitleGapPt = 4.0;              // below the title, pt

// Takes the font by value, so the caller's font is left unchanged.
QFont scaled(QFont font, double factor) {
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// A typed title as a slide can show it: control characters as spaces, and a
// title wider than the figure on two lines, the rest cut with an ellipsis,
// rather than clipped at both ends.
QString fittedTitle(QString title, const QFont& font, double width) {
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    const QFontMetricsF metrics(font);
    // A title that fits on one line is returned as is, with its spacing untouched.
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    // simplified() collapses runs of whitespace, so the split yields no empty words.
    const QStringList words = title.simplified().split(QLatin1Char(' '));
    QString first;
    qsizetype k = 0;
    // Greedy: the first word is always taken, even when too wide, then words are added while the
    // line fits. For example, if "A B" fits and "A B C" does not, first is "A B" and rest is "C".
    for (; k < words.size(); ++k) {
        const QString longer = first.isEmpty() ? words[k] : first + QLatin1Char(' ') + words[k];
        if (!first.isEmpty() && metrics.horizontalAdvance(longer) > width)
            break;
        first = longer;
    }
    // This elides only when a single word is wider than the figure.
    first = metrics.elidedText(first, Qt::ElideRight, width);
    const QString rest = words.mid(k).join(QLatin1Char(' '));
    // Everything after the first line goes on one second line, cut with an ellipsis, so the title
    // never exceeds two lines.
    return rest.isEmpty() ? first : first + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, width);
}

}  // namespace

QSize figureSizePx(const FigureSettings& s) {
    return QSize(static_cast<int>(std::lround(s.widthIn * FigureDpi)),
                 static_cast<int>(std::lround(s.heightIn * FigureDpi)));
}

FigureSettingsApplied::FigureSettingsApplied(QCustomPlot* plot, const FigureSettings& s,
                                             const std::vector<QCPCurve*>& runCurves, const QString& runTitle) {
    // Leaving plot_ null tells the destructor there is nothing to undo.
    if (s.isDefault())
        return;
    plot_ = plot;
    if (s.fontScale != 1.0) {
        // Saves each axis's original fonts before scaling them, including the secondary axes, so
        // the destructor can restore them exactly.
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->xAxis2, plot->yAxis2}) {
            axes_.push_back({axis, axis->tickLabelFont(), axis->labelFont()});
            axis->setTickLabelFont(scaled(axis->tickLabelFont(), s.fontScale));
            axis->setLabelFont(scaled(axis->labelFont(), s.fontScale));
        }
        // The legend font is restored only when axes_ is non-empty, which is exactly when fonts
        // were scaled.
        if (plot->legend) {
            legendFont_ = plot->legend->font();
            plot->legend->setFont(scaled(legendFont_, s.fontScale));
        }
        // The notes beside the legend grow with it.
        if (auto* legend = plot->findChild<ChartLegend*>(QString(), Qt::FindDirectChildrenOnly)) {
            notes_ = legend;
            legend->setTextScale(s.fontScale);
        }
    }
    if (s.lineWidthPt > 0.0) {
        // Every curve's pen is scaled by the same factor, not just the run's. For example,
        // lineWidthPt 3 over the default 1.5 doubles every width, keeping the curves in
        // proportion.
        const double factor = s.lineWidthPt / DefaultRunLineWidthPt;
        for (int i = 0; i < plot->plottableCount(); ++i) {
            // Plottables that are not QCPCurve keep their pens.
            auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i));
            if (!curve)
                continue;
            QPen pen = curve->pen();
            pens_.emplace_back(curve, pen);
            pen.setWidthF(pen.widthF() * factor);
            curve->setPen(pen);
        }
    }
    if (!s.markers) {
        for (QCPCurve* curve : runCurves) {
            markers_.emplace_back(curve, curve->scatterStyle());
            // A default QCPScatterStyle draws no markers.
            curve->setScatterStyle(QCPScatterStyle());
        }
    }
    // Title::None, or a title whose text is empty, adds no title element.
    const QString title = s.title == FigureSettings::Title::Text ? QString::fromStdString(s.titleText)
                          : s.title == FigureSettings::Title::Run  ? runTitle
                                                                   : QString();
    if (!title.isEmpty()) {
        QFont font = scaled(plot->xAxis->labelFont(), TitleOverLabel);
        constexpr double Room = 0.94;  // of the figure's width, for the title
        // The title is fitted to 94% of the saved figure's pixel width, not the on-screen width.
        title_ = new QCPTextElement(plot, fittedTitle(title, font, Room * figureSizePx(s).width()), font);
        title_->setTextColor(Qt::black);
        title_->setMargins(QMargins(0, 0, 0, static_cast<int>(std::lround(pointsToPixels(TitleGapPt)))));
        // Inserting row 0 moves the existing layout down a row, so the title sits above the axes.
        plot->plotLayout()->insertRow(0);
        plot->plotLayout()->addElement(0, 0, title_);
    }
}

FigureSettingsApplied::~FigureSettingsApplied() {
    if (!plot_)
        return;
    if (title_) {
        plot_->plotLayout()->remove(title_);
        // simplify() removes the empty row left after the title is taken out.
        plot_->plotLayout()->simplify();
    }
    // Entries whose curves were deleted meanwhile hold null QPointers and are skipped.
    for (auto& [curve, style] : markers_)
        if (curve)
            curve->setScatterStyle(style);
    for (auto& [curve, pen] : pens_)
        if (curve)
            curve->setPen(pen);
    for (const AxisFonts& a : axes_) {
        a.axis->setTickLabelFont(a.tick);
        a.axis->setLabelFont(a.label);
    }
    if (!axes_.empty() && plot_->legend)
        plot_->legend->setFont(legendFont_);
    if (notes_)
        notes_->setTextScale(1.0);
    // The boxes were placed for the saved size: the screen's layout again.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}
