// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_legend.h"

#include <QFontMetricsF>
#include <array>
#include <limits>
#include <optional>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_readout.h"

namespace {

constexpr double IconWidthPt = 22.0;   // legend line sample, pt
constexpr double IconHeightPt = 9.0;   // pt
constexpr double RowSpacingPt = 1.0;   // between legend rows, pt

// True when the segment p-q crosses or touches r (Liang-Barsky).
bool crosses(QPointF p, QPointF q, const QRectF& r) {
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double edges[4][2] = {{-dx, p.x() - r.left()}, {dx, r.right() - p.x()},
                                {-dy, p.y() - r.top()}, {dy, r.bottom() - p.y()}};
    for (const auto& [den, num] : edges) {
        if (den == 0) {
            if (num < 0)
                return false;
        } else {
            const double t = num / den;
            if (den < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
    }
    return true;
}

// The places a box of `size` may take in the frame `r`, widget px, in the
// order that breaks ties: the bottom first, since the hover readout keeps to
// the top, and top right below the readout's line.
std::vector<QRectF> candidates(const QRectF& r, QSizeF size, double inset, double readout) {
    const double w = size.width(), h = size.height();
    const double left = r.left() + inset, right = r.right() - inset - w, midX = r.center().x() - w / 2;
    const double top = r.top() + inset, bottom = r.bottom() - inset - h, midY = r.center().y() - h / 2;
    return {QRectF(right, bottom, w, h), QRectF(left, bottom, w, h), QRectF(left, top, w, h),
            QRectF(right, top + readout, w, h), QRectF(midX, bottom, w, h), QRectF(left, midY, w, h),
            QRectF(right, midY, w, h), QRectF(midX, top, w, h)};
}

// For each rectangle, how many segments of the visible curves cross it.
std::vector<long> inkUnder(QCustomPlot* plot, const std::vector<QRectF>& rects) {
    std::vector<long> count(rects.size(), 0);
    const QRectF frame = plot->axisRect()->rect();
    for (int i = 0; i < plot->plottableCount(); ++i) {
        const auto* curve = qobject_cast<const QCPCurve*>(plot->plottable(i));
        if (!curve || !curve->realVisibility())
            continue;
        QCPAxis* xAxis = curve->keyAxis();
        QCPAxis* yAxis = curve->valueAxis();
        std::optional<QPointF> previous;
        for (const QCPCurveData& d : *curve->data()) {
            const QPointF p(xAxis->coordToPixel(d.key), yAxis->coordToPixel(d.value));
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
                previous.reset();
                continue;
            }
            const QPointF from = previous.value_or(p);
            previous = p;
            if (!crosses(from, p, frame))
                continue;
            for (std::size_t k = 0; k < rects.size(); ++k)
                if (crosses(from, p, rects[k]))
                    ++count[k];
        }
    }
    return count;
}

QRectF fewestCrossings(QCustomPlot* plot, const std::vector<QRectF>& rects, const QRectF& avoid) {
    const std::vector<long> ink = inkUnder(plot, rects);
    std::size_t best = rects.size();
    for (std::size_t k = 0; k < rects.size(); ++k) {
        if (!avoid.isEmpty() && rects[k].intersects(avoid))
            continue;
        if (best == rects.size() || ink[k] < ink[best])
            best = k;
    }
    return best == rects.size() ? rects.front() : rects[best];
}

}  // namespace

ChartLegend::ChartLegend(QCustomPlot* plot) : QObject(plot), plot_(plot) {
    QCPLegend* legend = plot_->legend;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointsToPixels(9.0) * 72.0 / plot_->logicalDpiY());
    legend->setFont(font);
    legend->setTextColor(Qt::black);
    legend->setBrush(QBrush(QColor(255, 255, 255, 230)));
    legend->setBorderPen(QPen(Qt::gray));
    legend->setIconSize(qRound(pointsToPixels(IconWidthPt)), qRound(pointsToPixels(IconHeightPt)));
    legend->setRowSpacing(qRound(pointsToPixels(RowSpacingPt)));
    legend->setSelectableParts(QCPLegend::spNone);
    QCPLayoutInset* inset = plot_->axisRect()->insetLayout();
    for (int i = 0; i < inset->elementCount(); ++i)
        if (inset->elementAt(i) == legend)
            inset->setInsetPlacement(i, QCPLayoutInset::ipFree);

    // The curves under a place change with every zoom and pan, and the
    // frame with the width of the tick labels: placed once the replot has
    // laid out the frame, before anything is drawn.
    connect(plot_, &QCustomPlot::afterLayout, this, [this] {
        if (plot_->legend->visible() || (note_ && note_->visible()))
            place();
    });
}

void ChartLegend::setEntries(const std::vector<Entry>& entries) {
    QCPLegend* legend = plot_->legend;
    legend->clearItems();
    for (const Entry& e : entries) {
        e.series->setName(e.name);
        legend->addItem(new QCPPlottableLegendItem(legend, e.series));
    }
    legend->setVisible(!entries.empty());
    if (entries.empty())
        legendRect_ = QRectF();
}

void ChartLegend::setNote(const QString& text) {
    if (text.isEmpty()) {
        if (note_)
            note_->setVisible(false);
        noteRect_ = QRectF();
        return;
    }
    if (!note_) {
        note_ = new QCPItemText(plot_);
        if (!plot_->layer(QStringLiteral("notes")))
            plot_->addLayer(QStringLiteral("notes"), plot_->layer(QStringLiteral("legend")), QCustomPlot::limAbove);
        note_->setLayer(QStringLiteral("notes"));
        styleChartBox(note_, plot_);
        note_->setTextAlignment(Qt::AlignLeft);
    }
    note_->setText(text);
    note_->setVisible(true);
}

QStringList ChartLegend::names() const {
    QStringList out;
    QCPLegend* legend = plot_->legend;
    if (!legend->visible())
        return out;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            out << item->plottable()->name();
    return out;
}

QString ChartLegend::note() const { return note_ && note_->visible() ? note_->text() : QString(); }

QRectF ChartLegend::legendRect() const { return legendRect_; }

QRectF ChartLegend::noteRect() const { return noteRect_; }

void ChartLegend::place() {
    QCPAxisRect* axisRect = plot_->axisRect();
    const QRectF r = axisRect->rect();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const double inset = chartBoxInset();
    QCPLegend* legend = plot_->legend;
    QFontMetricsF fm(legend->font());
    const double readout = readoutLines_ * fm.height() + 2 * pointsToPixels(3.0) + inset;  // the readout box's lines, px

    legendRect_ = QRectF();
    if (legend->visible()) {
        const QSizeF size = legend->minimumOuterSizeHint();
        legendRect_ = fewestCrossings(plot_, candidates(r, size, inset, readout), QRectF());
        QCPLayoutInset* layout = axisRect->insetLayout();
        for (int i = 0; i < layout->elementCount(); ++i)
            if (layout->elementAt(i) == legend) {
                const QRectF in = layout->rect();
                layout->setInsetRect(i, QRectF((legendRect_.left() - in.left()) / in.width(),
                                               (legendRect_.top() - in.top()) / in.height(),
                                               size.width() / in.width(), size.height() / in.height()));
            }
        layout->update(QCPLayoutElement::upLayout);
    }
    noteRect_ = QRectF();
    if (note_ && note_->visible()) {
        const QFontMetricsF nfm(note_->font());
        const QSizeF size = nfm.boundingRect(QRectF(), Qt::AlignLeft, note_->text()).size() +
                            QSizeF(2 * note_->padding().left(), 2 * note_->padding().top());
        noteRect_ = fewestCrossings(plot_, candidates(r, size, inset, readout), legendRect_);
        note_->position->setCoords((noteRect_.left() - r.left()) / r.width(), (noteRect_.top() - r.top()) / r.height());
        note_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}
