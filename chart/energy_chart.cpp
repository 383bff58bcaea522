// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_chart.h"

#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart_curve.h"
#include "figure_settings_apply.h"
#include "plot_file.h"

namespace {

// One colour per family, told apart in print and by colour-blind readers.
const std::array<QColor, 6> familyColours{QColor(213, 94, 0), QColor(0, 114, 178), QColor(0, 158, 115),
                                          QColor(204, 121, 167), QColor(86, 180, 233), QColor(120, 120, 120)};
// The other equations' and runs' domes, apart from the isolines' colours.
const std::array<QColor, 5> domeColours{QColor(170, 51, 119), QColor(34, 136, 51), QColor(68, 119, 170),
                                        QColor(102, 37, 6), QColor(80, 80, 80)};
// The default canvas size in pixels.
constexpr int WidthPx = 800, HeightPx = 600;  // at 100 dpi
constexpr double LabelPointSize = 6.5;
constexpr double DomeWidthPx = 2.0;

// Inclusive test against the request's axis ranges.
bool inside(const EnergyFigureRequest& r, double x, double y) {
    return x >= r.xmin && x <= r.xmax && y >= r.ymin && y <= r.ymax;
}

}  // namespace

// Returns one curve per request curve at its request index, then the critical point last.
std::vector<QCPCurve*> drawEnergyChart(QCustomPlot* plot, const EnergyFigureRequest& request) {
    const FigureSettings settings = request.settings ? *request.settings : FigureSettings{};
    const double fontScale = settings.fontScale;
    // Every line in proportion, as the run's curve to the setting's width.
    const double lineScale = settings.lineWidthPt > 0 ? settings.lineWidthPt / DefaultRunLineWidthPt : 1.0;
    const auto scaled = [fontScale](QFont font) {
        if (fontScale != 1.0) font.setPointSizeF(font.pointSizeF() * fontScale);
        return font;
    };
    plot->setBackground(Qt::white);
    plot->xAxis->setLabel(QString::fromUtf8(request.xLabel));
    plot->yAxis->setLabel(QString::fromUtf8(request.yLabel));
    if (fontScale != 1.0) {
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
            axis->setTickLabelFont(scaled(axis->tickLabelFont()));
            axis->setLabelFont(scaled(axis->labelFont()));
        }
        plot->legend->setFont(scaled(plot->legend->font()));
    }
    const QString title = settings.title == FigureSettings::Title::Text ? QString::fromStdString(settings.titleText)
                                                                         : QString::fromUtf8(request.title);
    plot->plotLayout()->insertRow(0);
    auto* titleElement = new QCPTextElement(plot, title);
    if (fontScale != 1.0) titleElement->setFont(scaled(titleElement->font()));
    plot->plotLayout()->addElement(0, 0, titleElement);
    if (request.logY) {
        plot->yAxis->setScaleType(QCPAxis::stLogarithmic);
        plot->yAxis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
    }
    plot->xAxis->setRange(request.xmin, request.xmax);
    plot->yAxis->setRange(request.ymin, request.ymax);
    // Pixels are known once the axes have their place.
    plot->replot(QCustomPlot::rpImmediateRefresh);

    std::vector<QCPCurve*> drawn(request.curveCount, nullptr);
    std::vector<bool> named(request.familyCount, false);
    std::vector<int> domeRank(request.familyCount, -1);  // other domes' colours, in order of their families
    int domes = 0;
    bool domeNamed = false;
    std::array<bool, 5> namedStyle{};
    // The isolines first, then the dome over them, whole.
    std::vector<std::size_t> order;
    // Family curves first and domes (negative family) after them, each in request order, so domes
    // are added later and drawn over the isolines.
    for (const bool domePass : {false, true})
        for (std::size_t k = 0; k < request.curveCount; ++k)
            if ((request.curves[k].family < 0) == domePass) order.push_back(k);
    for (const std::size_t k : order) {
        const EnergyFigureCurve& c = request.curves[k];
        const bool dome = c.family < 0;
        // For a dome the cast wraps to a very large value, which fails every family < familyCount
        // test.
        const std::size_t family = static_cast<std::size_t>(c.family);
        QColor colour = dome ? QColor(Qt::black) : familyColours[family % familyColours.size()];
        QPen pen(colour, dome ? DomeWidthPx : 0.8);
        auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
        curve->setScatterStyle(QCPScatterStyle::ssNone);
        if (c.style == EnergyMetastable) pen.setStyle(Qt::DashLine);
        if (c.style == EnergyUnstable) pen.setStyle(Qt::DotLine);
        if (c.style == EnergyOtherDome && family < request.familyCount) {
            // Each family's other dome gets a rank in order of first appearance; the rank picks
            // its colour and its dash, 6/2, 5/3 or 4/4 for ranks 0, 1 and 2.
            if (domeRank[family] < 0) domeRank[family] = domes++;
            const auto rank = static_cast<std::size_t>(domeRank[family]);
            pen = QPen(domeColours[rank % domeColours.size()], 1.5);
            pen.setDashPattern({6.0 - static_cast<double>(rank % 3), 2.0 + static_cast<double>(rank % 3)});
        }
        if (c.style == EnergyMeasured) {
            pen = Qt::NoPen;
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 0.8), Qt::NoBrush, 5));
        }
        // Scales whichever width the cases above chose, the dome's and other domes' included.
        pen.setWidthF(pen.widthF() * lineScale);
        curve->setPen(pen);
        setSeriesData(curve, std::vector<double>(c.x, c.x + c.count), std::vector<double>(c.y, c.y + c.count));
        drawn[k] = curve;
        const bool continuation = c.style == EnergyMetastable || c.style == EnergyUnstable;
        // Legend entries: the first dome as saturation, the first metastable and first unstable
        // curve by style, and the first curve of each family by the family's name; every other
        // curve is taken out of the legend.
        if (dome && !domeNamed) {
            curve->setName(QStringLiteral("saturation"));
            domeNamed = true;
        } else if (continuation && !namedStyle[c.style]) {
            curve->setName(c.style == EnergyMetastable ? QStringLiteral("metastable") : QStringLiteral("unstable"));
            namedStyle[c.style] = true;
        } else if (continuation) {
            curve->removeFromLegend();
        } else if (!dome && family < request.familyCount && !named[family]) {
            curve->setName(QString::fromUtf8(request.families[family]));
            named[family] = true;
        } else {
            curve->removeFromLegend();
        }
        if (dome || !c.label || !*c.label) continue;
        // On the line, at a place that differs from family to family so that
        // labels of crossing families do not meet.
        std::vector<std::size_t> visible;
        for (std::size_t i = 0; i < c.count; ++i)
            if (inside(request, c.x[i], c.y[i])) visible.push_back(i);
        // At least two points inside the frame are needed to give the label a direction.
        if (visible.size() < 2) continue;
        // Quality lines meet at the critical point: their labels low down.
        const bool quality = c.label[0] == 'x';
        // Example: family 2 gives 0.3 + 0.24 = 0.54; with 10 visible points that is visible[5].
        // Capping at size − 2 keeps the label off the last visible point.
        const double share = quality ? 0.12 : 0.3 + 0.12 * static_cast<double>(family % 4);
        const std::size_t at = visible[std::min(visible.size() - 2, static_cast<std::size_t>(share * static_cast<double>(visible.size())))];
        // The next point is taken from the whole curve and may lie outside the frame.
        const std::size_t next = at + 1 < c.count ? at + 1 : at;
        const double dx = plot->xAxis->coordToPixel(c.x[next]) - plot->xAxis->coordToPixel(c.x[at]);
        const double dy = plot->yAxis->coordToPixel(c.y[next]) - plot->yAxis->coordToPixel(c.y[at]);
        double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
        // Folds the angle into −90..90 so text is never upside down; for example 135 becomes −45.
        if (angle > 90) angle -= 180;
        if (angle < -90) angle += 180;
        auto* text = new QCPItemText(plot);
        text->position->setCoords(c.x[at], c.y[at]);
        text->setText(QString::fromUtf8(c.label));
        text->setColor(colour);
        QFont font = plot->font();
        font.setPointSizeF(LabelPointSize * fontScale);
        text->setFont(font);
        text->setRotation(std::isfinite(angle) ? angle : 0);
        // A white box behind the label hides the line beneath it.
        text->setBrush(QBrush(Qt::white));
        text->setPadding(QMargins(1, 0, 1, 0));
        text->setClipToAxisRect(true);
    }
    // The critical point, always drawn and always in the legend.
    auto* critical = new QCPCurve(plot->xAxis, plot->yAxis);
    critical->setPen(Qt::NoPen);
    critical->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::black, Qt::black, 7));
    setSeriesData(critical, {request.criticalX}, {request.criticalY});
    critical->setName(QStringLiteral("critical point"));
    drawn.push_back(critical);
    plot->legend->setVisible(true);
    plot->legend->setWrap(4);
    plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(2, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
    return drawn;
}

// No settings, or both sizes left at their defaults, keeps the fixed 800×600; otherwise the
// settings decide the size.
QSize energyFigureSizePx(const FigureSettings* settings) {
    if (!settings || (settings->widthIn == FigureSettings{}.widthIn && settings->heightIn == FigureSettings{}.heightIn))
        return QSize(WidthPx, HeightPx);
    return figureSizePx(*settings);
}

// Sizes the canvas first so the layout and the written file have the same pixels.
bool writeEnergyChart(const EnergyFigureRequest& request, QString* error) {
    const QSize size = energyFigureSizePx(request.settings);
    QCustomPlot plot;
    plot.resize(size);
    drawEnergyChart(&plot, request);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return writePlotFile(plot, size.width(), size.height(), QString::fromLocal8Bit(request.path), error);
}
