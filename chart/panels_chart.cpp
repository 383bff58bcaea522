// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels_chart.h"

#include <qcustomplot.h>

#include <algorithm>
#include <vector>

#include "chart_curve.h"
#include "plot_file.h"

namespace {

// These are the size of one panel's cell; panelsFigureSize multiplies them by the grid's columns
// and rows.
constexpr int PanelWidthPx = 420, PanelHeightPx = 340;  // at 100 dpi
constexpr std::size_t MaxColumns = 3;
const QColor RunColour(Qt::red);            // the run's own curve, as on the single chart
const QColor ModelColour(106, 61, 154);     // purple: the loop's metastable and unstable parts
const QColor SaturationColour(31, 120, 180);  // blue: the dome and the vapour-pressure curve
constexpr double LineWidthPt = 1.5;

// Panels fill rows of at most three, so 5 panels give 3 columns and 2 rows, and 2 panels give 2
// columns.
std::size_t columnsFor(std::size_t count) { return count < MaxColumns ? count : MaxColumns; }

// Stable, equilibrium and isotherm curves share the run's solid red. Metastable parts are dashed
// purple and unstable parts dotted purple. Saturation is solid blue. Flat caps keep each dash from
// running past its end.
QPen penOf(CurveRole role) {
    QPen pen;
    pen.setWidthF(LineWidthPt);
    pen.setCapStyle(Qt::FlatCap);
    switch (role) {
    case CurveRole::Stable:
    case CurveRole::Equilibrium:
    case CurveRole::Isotherm: pen.setColor(RunColour); break;
    case CurveRole::Metastable:
        pen.setColor(ModelColour);
        pen.setStyle(Qt::DashLine);
        break;
    case CurveRole::Unstable:
        pen.setColor(ModelColour);
        pen.setStyle(Qt::DotLine);
        break;
    case CurveRole::Saturation: pen.setColor(SaturationColour); break;
    }
    return pen;
}

// The legend's name of a role; none for a role drawn like another.
QString nameOf(CurveRole role) {
    switch (role) {
    case CurveRole::Stable: return QStringLiteral("isotherm");
    case CurveRole::Metastable: return QStringLiteral("isotherm, metastable");
    case CurveRole::Unstable: return QStringLiteral("isotherm, unstable");
    case CurveRole::Saturation: return QStringLiteral("saturation");
    case CurveRole::Equilibrium:
    case CurveRole::Isotherm: break;
    }
    return {};
}

// The log ticker is set with the log scale so that ticks fall on decades rather than at linear
// steps.
void logAxis(QCPAxis* axis) {
    axis->setScaleType(QCPAxis::stLogarithmic);
    axis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
}

}  // namespace

// A count of 0 still yields one cell. The extra 70 pixels hold the title and legend rows outside
// the grid. For example, 4 panels give 3 columns and 2 rows: 1260 by 750.
QSize panelsFigureSize(std::size_t count) {
    const std::size_t columns = columnsFor(count == 0 ? 1 : count);
    const std::size_t rows = (count + columns - 1) / columns;
    return {static_cast<int>(columns) * PanelWidthPx, static_cast<int>(rows == 0 ? 1 : rows) * PanelHeightPx + 70};
}

void drawPanels(QCustomPlot* plot, const PanelsFigureRequest& request) {
    plot->setBackground(Qt::white);
    // The legend outlives the default axes it sits in: one for all panels.
    QCPLegend* legend = plot->legend;
    // The legend is taken out before clear(), which deletes the default axis rect and everything
    // inset in it.
    plot->axisRect()->insetLayout()->take(legend);
    plot->plotLayout()->clear();
    // The top-level layout is row 0 for the title, row 1 for the panel grid and row 2 for the
    // legend.
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, QString::fromUtf8(request.title)));
    auto* grid = new QCPLayoutGrid;
    plot->plotLayout()->addElement(1, 0, grid);
    const std::size_t columns = columnsFor(request.panelCount);
    // Axes line up along each column and each row.
    std::vector<QCPMarginGroup*> columnGroups, rowGroups;
    std::vector<QString> named;
    bool markNamed = false;
    for (std::size_t k = 0; k < request.panelCount; ++k) {
        const PanelRequest& p = request.panels[k];
        const std::size_t row = k / columns, column = k % columns;
        auto* rect = new QCPAxisRect(plot);
        grid->addElement(static_cast<int>(row), static_cast<int>(column), rect);
        // One margin group is created per column and per row the first time a panel reaches it.
        // Panels in a column share left and right margins, and panels in a row share top and
        // bottom margins.
        if (column >= columnGroups.size()) columnGroups.push_back(new QCPMarginGroup(plot));
        if (row >= rowGroups.size()) rowGroups.push_back(new QCPMarginGroup(plot));
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, columnGroups[column]);
        rect->setMarginGroup(QCP::msTop | QCP::msBottom, rowGroups[row]);
        QCPAxis* x = rect->axis(QCPAxis::atBottom);
        QCPAxis* y = rect->axis(QCPAxis::atLeft);
        x->setLabel(QString::fromUtf8(p.xLabel));
        y->setLabel(QString::fromUtf8(p.yLabel));
        if (p.logX) logAxis(x);
        if (p.logY) logAxis(y);
        // The ranges grow only from finite points, and on a log axis only from positive ones. If
        // no point qualifies, `any` stays false and the axes keep their default range.
        bool any = false;
        QCPRange xr, yr;
        const auto extend = [&](double vx, double vy) {
            if (!std::isfinite(vx) || !std::isfinite(vy) || (p.logX && vx <= 0) || (p.logY && vy <= 0)) return;
            // The first point seeds the range because a default QCPRange would pull in zero, which
            // a log axis cannot show.
            if (!any) {
                xr = QCPRange(vx, vx);
                yr = QCPRange(vy, vy);
                any = true;
            }
            xr.expand(vx);
            yr.expand(vy);
        };
        for (std::size_t c = 0; c < p.curveCount; ++c) {
            const PanelCurve& pc = p.curves[c];
            auto* curve = new QCPCurve(x, y);
            curve->setPen(penOf(pc.role));
            curve->setScatterStyle(QCPScatterStyle::ssNone);
            setSeriesData(curve, std::vector<double>(pc.x, pc.x + pc.count), std::vector<double>(pc.y, pc.y + pc.count));
            for (std::size_t i = 0; i < pc.count; ++i) extend(pc.x[i], pc.y[i]);
            const QString name = nameOf(pc.role);
            // A role's name joins the shared legend only the first time any panel draws it, so
            // each name appears once across the whole figure.
            if (!name.isEmpty() && std::find(named.begin(), named.end(), name) == named.end()) {
                curve->setName(name);
                named.push_back(name);
            } else {
                curve->removeFromLegend();
            }
        }
        if (p.marked) {
            auto* mark = new QCPCurve(x, y);
            mark->setPen(Qt::NoPen);
            mark->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::black, Qt::black, 7));
            setSeriesData(mark, {p.markX}, {p.markY});
            // Only the first marked state keeps a legend entry; later marks are removed from the
            // legend before they are named.
            if (markNamed) mark->removeFromLegend();
            mark->setName(QStringLiteral("saturated state"));
            markNamed = true;
        }
        if (any) {
            // A margin so that the curves do not run along the frame.
            const auto padded = [](QCPRange r, bool log) {
                // Log ranges widen by a factor of 1.1 each way and stay positive. Linear ranges
                // widen by 4 % of their span. If every point has one value, they widen by 5 % of
                // it, or by 1 at zero. For example, 10 to 20 becomes 9.6 to 20.4.
                if (log) return QCPRange(r.lower / 1.1, r.upper * 1.1);
                const double pad = r.size() > 0 ? 0.04 * r.size() : (r.lower != 0 ? 0.05 * std::fabs(r.lower) : 1);
                return QCPRange(r.lower - pad, r.upper + pad);
            };
            x->setRange(padded(xr, p.logX));
            y->setRange(padded(yr, p.logY));
        }
    }
    // In a row of its own under the panels.
    legend->setVisible(true);
    // Entries fill across first, at most five per row before a new row starts.
    legend->setWrap(5);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot->plotLayout()->addElement(2, 0, legend);
    // The tiny stretch factor holds the legend's row near its minimum height and leaves the panels
    // the rest.
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
}

bool writePanelsFigure(const PanelsFigureRequest& request, QString* error) {
    // The plot is drawn offscreen, sized to the figure.
    QCustomPlot plot;
    const QSize size = panelsFigureSize(request.panelCount);
    plot.resize(size);
    drawPanels(&plot, request);
    // An immediate replot lays out the panels before writePlotFile renders them.
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return writePlotFile(plot, size.width(), size.height(), QString::fromLocal8Bit(request.path), error);
}
