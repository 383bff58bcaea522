// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_readout.h"

#include <QCursor>
#include <QEvent>
#include <cmath>

#include <qcustomplot.h>

#include "chart_boxes.h"
#include "chart_curve.h"
#include "number_text.h"

namespace {

// Diameter of the hover marker's ring, turned into pixels with pointsToPixels when the tracer is
// built.
constexpr double TracerSizePt = 7.0;      // marker ring, pt
const QColor TracerColour(0, 120, 255);   // blue: apart from the black and red series
// In place() this is compared, squared, with the squared pixel distance of the nearest point
// marker. For example, if it comes to 8 px, a marker 7 px away (49 ≤ 64) is read even when a line
// passes 1 px from the mouse.
constexpr double MarkerSnapPt = 6.0;      // a point marker this near the mouse wins over lines, pt

// Writes v with fixedText's fixed decimals; with trueMinus only a leading hyphen becomes U+2212,
// so "-1.50000" reads "−1.50000".
QString valueText(double v, int decimals, bool trueMinus) {
    const QString text = QString::fromStdString(fixedText(v, decimals));
    return trueMinus && text.startsWith(QLatin1Char('-')) ? QChar(0x2212) + text.mid(1) : text;
}

}  // namespace

// The plot is the parent and so owns the readout. The tracer and box start hidden and are only
// shown by place() once the mouse is over the axis rectangle.
ChartReadout::ChartReadout(QCustomPlot* plot, AxisQuantity x, AxisQuantity y)
    : QObject(plot), plot_(plot), x_(std::move(x)), y_(std::move(y)) {
    QCPLayer* overlay = plot_->layer(QStringLiteral("overlay"));
    overlay->setMode(QCPLayer::lmBuffered);  // repainted alone, over the cached series

    tracer_ = new QCPItemTracer(plot_);
    tracer_->setLayer(overlay);
    tracer_->setStyle(QCPItemTracer::tsCircle);
    QPen ring(TracerColour);
    ring.setWidthF(pointsToPixels(1.5));
    tracer_->setPen(ring);
    tracer_->setBrush(Qt::NoBrush);
    tracer_->setSize(pointsToPixels(TracerSizePt));
    tracer_->setSelectable(false);
    tracer_->setVisible(false);

    box_ = new QCPItemText(plot_);
    box_->setLayer(overlay);
    styleChartBox(box_, plot_);
    box_->setTextAlignment(Qt::AlignLeft);
    box_->setVisible(false);

    // Without mouse tracking the plot sends no mouseMove while no button is held, and the readout
    // would never follow a plain hover.
    plot_->setMouseTracking(true);
    // The filter only watches for Leave, so the marker and box go away when the mouse leaves the
    // widget.
    plot_->installEventFilter(this);
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { moveTo(e->pos()); });
    // After a zoom or a pan the point under the mouse is another one, and
    // the other boxes may have moved: placed again with them, while the
    // whole plot is being redrawn anyway.
    connect(ChartBoxes::of(plot_), &ChartBoxes::placedAll, this, [this] {
        if (isShown())
            place(false);
    });
}

void ChartReadout::addCurve(QCPCurve* curve, const QString& name, std::function<QString(std::size_t)> detail) {
    // The new entry has no index yet; place() builds one from the curve's points the first time
    // the curve is visible. Adding the same curve twice gives two entries.
    series_.push_back({curve, name, std::move(detail), std::nullopt, std::nullopt, {}, false, false, {}, false, std::nullopt});
}

// Applies to every entry for this curve; a curve never added is passed over without effect.
void ChartReadout::setExact(QCPCurve* curve, ExactAt exact) {
    for (Series& s : series_)
        if (s.curve == curve)
            s.exact = exact;
}

void ChartReadout::setPreferred(QCPCurve* curve) {
    for (Series& s : series_)
        if (s.curve == curve)
            s.preferred = true;
}

// The indexes hold the old points' coordinates; dropping them makes the next place() rebuild from
// the curve's current data.
void ChartReadout::curveChanged(QCPCurve* curve) {
    for (Series& s : series_)
        if (s.curve == curve) {
            s.index.reset();
            s.lines.reset();
        }
}

// Placed again at once, so the marker does not stay on a curve that is about to be deleted.
void ChartReadout::removeCurve(QCPCurve* curve) {
    std::erase_if(series_, [curve](const Series& s) { return s.curve == curve; });
    if (isShown())
        place(true);
}

void ChartReadout::setCurveName(QCPCurve* curve, const QString& name, std::function<QString(std::size_t)> detail) {
    for (Series& s : series_)
        if (s.curve == curve) {
            s.name = name;
            s.detail = detail;
        }
}

// Takes effect at the next place(); the text is not rebuilt here.
void ChartReadout::setReduced(bool on) { reduced_ = on; }

void ChartReadout::setAbsolute(QCPCurve* curve, QSharedPointer<QCPCurveDataContainer> points) {
    for (Series& s : series_)
        if (s.curve == curve)
            s.absolute = points;
}

// Passes the event on to the base filter's result, so the plot still gets its Leave.
bool ChartReadout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::Leave)
        hide();
    return QObject::eventFilter(watched, event);
}

// The tracer and the box are always shown and hidden together, so the tracer's visibility stands
// for both.
bool ChartReadout::isShown() const { return tracer_->visible(); }

QString ChartReadout::text() const { return isShown() ? box_->text() : QString(); }

QPointF ChartReadout::markedPoint() const { return tracer_->position->pixelPosition(); }

QCPLayer* ChartReadout::layer() const { return tracer_->layer(); }

void ChartReadout::moveTo(QPoint pos) {
    mouse_ = pos;
    place(true);
}

void ChartReadout::refresh() {
    // The mouse may be back from a menu without having moved.
    const QPoint cursor = plot_->mapFromGlobal(QCursor::pos());
    if (plot_->isVisible() && plot_->rect().contains(cursor))
        mouse_ = cursor;
    if (mouse_)
        place(true);
}

// Clearing mouse_ means a later refresh() shows nothing unless the cursor is really over the plot
// again.
void ChartReadout::hide() {
    mouse_.reset();
    if (!isShown())
        return;
    tracer_->setVisible(false);
    box_->setVisible(false);
    layer()->replot();
}

// Takes the mouse into screen-scaled axis coordinates and asks each visible series for its nearest
// point. It picks one with the preference tie and the marker snap, may replace it with the model's
// exact state, then writes the text and finds a place for the box.
void ChartReadout::place(bool repaint) {
    QCPAxisRect* rect = plot_->axisRect();
    if (!mouse_ || !rect->rect().contains(*mouse_)) {
        const bool wasShown = isShown();
        tracer_->setVisible(false);
        box_->setVisible(false);
        // Repaints only when something was on show, so moving about outside the rectangle costs no
        // repaint.
        if (repaint && wasShown)
            layer()->replot();
        return;
    }
    QCPAxis* xAxis = plot_->xAxis;
    QCPAxis* yAxis = plot_->yAxis;
    // Distances are measured on screen, so on a logarithmic axis between
    // logarithms; values at or below zero are not shown there.
    const bool logX = xAxis->scaleType() == QCPAxis::stLogarithmic;
    const bool logY = yAxis->scaleType() == QCPAxis::stLogarithmic;
    // Off a log axis's domain the coordinate is NaN; NaN distances compare false, so such points
    // never win.
    const auto tx = [logX](double v) { return !logX ? v : v > 0 ? std::log10(v) : std::nan(""); };
    const auto ty = [logY](double v) { return !logY ? v : v > 0 ? std::log10(v) : std::nan(""); };
    const double qx = tx(xAxis->pixelToCoord(mouse_->x())), qy = ty(yAxis->pixelToCoord(mouse_->y()));
    const double xlo = tx(xAxis->range().lower), xhi = tx(xAxis->range().upper);
    const double ylo = ty(yAxis->range().lower), yhi = ty(yAxis->range().upper);
    // Scales axis units to pixels. For example, 500 px over x from 0 to 10 gives sx = 50, so a
    // point 0.1 away is 5 px off; on a log axis from 1 to 1000 it is 500/3 ≈ 167 px per decade.
    const double sx = rect->width() / (xhi - xlo), sy = rect->height() / (yhi - ylo);  // px per unit

    // Curves the plot has deleted have a null QPointer and drop out here.
    std::erase_if(series_, [](const Series& s) { return s.curve.isNull(); });
    const Series* nearest = nullptr;
    PointIndex::Found best;
    const Series* nearestMarker = nullptr;
    PointIndex::Found bestMarker;
    for (Series& s : series_) {
        if (!s.curve->realVisibility())
            continue;
        // An index built in the other scale holds the wrong coordinates, so it is rebuilt.
        if ((s.index || s.lines) && (s.logX != logX || s.logY != logY)) {
            s.index.reset();
            s.lines.reset();
        }
        // A line is read where it passes nearest the mouse: on a sparse
        // branch its points may lie far from where it runs under the mouse.
        // Points alone (a marker, or a line of one point) by the nearest.
        const bool drawsLines = s.curve->lineStyle() != QCPCurve::lsNone;
        if (!s.index && !s.lines) {
            std::vector<double> x, y;
            x.reserve(static_cast<std::size_t>(s.curve->data()->size()));
            y.reserve(x.capacity());
            for (const QCPCurveData& d : *s.curve->data()) {
                x.push_back(tx(d.key));
                y.push_back(ty(d.value));
            }
            if (drawsLines)
                s.lines.emplace(x, y);
            // A segment index with nothing in it gives way to a point index, so every series ends
            // up with one of the two.
            if (!s.lines || s.lines->size() == 0) {
                s.lines.reset();
                s.index.emplace(x, y);
            }
            s.logX = logX;
            s.logY = logY;
        }
        // The run's own point wins over another drawn within half a pixel of it.
        const double tie = 0.25;  // px squared
        PointIndex::Found f;
        // Reset on every question, so a position from the previous mouse place never reaches the
        // exact lookup.
        s.at.reset();
        if (s.lines) {
            // Only a line nearer than the best so far can win.
            const SegmentIndex::Found on = s.lines->nearest(qx, qy, sx, sy, xlo, xhi, ylo, yhi, best.distance2 + tie);
            if (std::isfinite(on.distance2)) {
                // Shown at the nearer of its ends, unless the model says more.
                const auto d2 = [&](std::size_t i) {
                    const QCPCurveData& d = *(s.curve->data()->constBegin() + static_cast<int>(i));
                    const double dx = (tx(d.key) - qx) * sx, dy = (ty(d.value) - qy) * sy;
                    return dx * dx + dy * dy;
                };
                // The segment runs from on.index to on.index + 1; the nearer end gives the index
                // that detail and the absolute points use.
                f.index = d2(on.index + 1) < d2(on.index) ? on.index + 1 : on.index;
                f.distance2 = on.distance2;
                // The nearest place on the line, taken back from logarithms to axis values, for
                // the exact lookup.
                s.at = {logX ? std::pow(10.0, on.x) : on.x, logY ? std::pow(10.0, on.y) : on.y};
            }
        } else {
            f = s.index->nearest(qx, qy, sx, sy, xlo, xhi, ylo, yhi);
        }
        if (std::isfinite(f.distance2)) {
            // The values themselves, not their logarithms.
            const QCPCurveData& d = *(s.curve->data()->constBegin() + static_cast<int>(f.index));
            f.x = d.key;
            f.y = d.value;
        }
        // When exactly one of the two is preferred, the tie leans to it. For example, against a
        // best of 4.0 px², a preferred series at 4.2 wins (4.2 ≤ 4.25), while an unpreferred one
        // at 3.8 loses to a preferred best of 4.0 (4.05 is not < 4.0).
        const bool wins = !nearest ? f.distance2 < best.distance2
                          : s.preferred != nearest->preferred
                              ? (s.preferred ? f.distance2 <= best.distance2 + tie : f.distance2 + tie < best.distance2)
                              : f.distance2 < best.distance2;
        if (wins) {
            best = f;
            nearest = &s;
        }
        // Markers are tracked apart from the overall winner, so the snap below can overrule a
        // nearer line.
        if (s.curve->lineStyle() == QCPCurve::lsNone && f.distance2 < bestMarker.distance2) {
            bestMarker = f;
            nearestMarker = &s;
        }
    }
    const double snap = pointsToPixels(MarkerSnapPt);
    if (nearestMarker && bestMarker.distance2 <= snap * snap) {
        best = bestMarker;
        nearest = nearestMarker;
    }
    // The model's own state there, where the curve stands for one.
    std::optional<Exact> exact;
    // Not asked in reduced coordinates, where the axes hold ratios.
    if (nearest && nearest->exact && !reduced_) {
        const QPointF place = nearest->at ? *nearest->at : QPointF(best.x, best.y);
        const QPointF mouse(*mouse_);
        // Distances are taken in widget pixels through coordToPixel, so the model can judge
        // nearness as the screen shows it, log axes included.
        exact = nearest->exact(place.x(), place.y(), [&](double x, double y) {
            const QPointF d = QPointF(xAxis->coordToPixel(x), yAxis->coordToPixel(y)) - mouse;
            return d.x() * d.x() + d.y() * d.y();
        });
        if (exact) {
            best.x = exact->x;
            best.y = exact->y;
        }
    }
    // No finite candidate at all, such as every curve hidden or every point non-positive on a log
    // axis: nothing is marked.
    if (!nearest) {
        tracer_->setVisible(false);
        box_->setVisible(false);
    } else {
        tracer_->position->setAxes(xAxis, yAxis);
        tracer_->position->setCoords(best.x, best.y);
        const auto line = [this](const AxisQuantity& qx, double vx, const AxisQuantity& qy, double vy) {
            // An empty unit adds no trailing space.
            const auto unit = [](const AxisQuantity& q) { return q.unit.isEmpty() ? QString() : QLatin1Char(' ') + q.unit; };
            return qx.symbol + QStringLiteral(" = ") + valueText(vx, qx.decimals, trueMinus_) + unit(qx) +
                   QStringLiteral("   ") + qy.symbol + QStringLiteral(" = ") + valueText(vy, qy.decimals, trueMinus_) +
                   unit(qy);
        };
        QString text;
        if (!reduced_) {
            text = line(x_, best.x, y_, best.y);
        } else {
            // "V" becomes "V/Vc" with no unit and the default 5 decimals.
            const auto ratio = [](const AxisQuantity& q) { return AxisQuantity{q.symbol + QLatin1Char('/') + q.symbol + QLatin1Char('c'), {}}; };
            text = line(ratio(x_), best.x, ratio(y_), best.y);
            // The second line uses the chosen point's index, checked against the container's size;
            // it does not follow an exact state's moved x and y.
            if (nearest->absolute && best.index < static_cast<std::size_t>(nearest->absolute->size())) {
                const QCPCurveData& a = *(nearest->absolute->constBegin() + static_cast<int>(best.index));
                text += QLatin1Char('\n') + line(x_, a.key, y_, a.value);
            }
        }
        if (nearest->detail)
            text += nearest->detail(best.index);
        if (exact)
            text += exact->detail;
        const QString values = text;
        // The name is only prefixed when more than one series is read, counting hidden ones too.
        if (series_.size() > 1)
            text = nearest->name + QStringLiteral(":   ") + values;
        // Top right or top left by choice, elsewhere rather than over the
        // point it reads or the chart's other boxes.
        const double inset = chartBoxInset();
        const QRectF frame = rect->rect();
        const QPointF marked(xAxis->coordToPixel(best.x), yAxis->coordToPixel(best.y));
        const QFontMetricsF fm(box_->font());
        // The box keeps clear of the ring plus 2 px around it.
        const double clear = tracer_->size() / 2 + 2;  // px
        const QRectF spot(marked - QPointF(clear, clear), QSizeF(2 * clear, 2 * clear));
        const auto placeText = [&](const QString& t, bool* free) {
            const QSizeF size = fm.boundingRect(QRectF(), Qt::AlignLeft, t).size() +
                                QSizeF(2 * box_->padding().left(), 2 * box_->padding().top());  // px
            // Top right is tried first, then top left, each inset from the frame.
            const std::vector<QRectF> preferred = {
                QRectF(QPointF(frame.right() - inset - size.width(), frame.top() + inset), size),
                QRectF(QPointF(frame.left() + inset, frame.top() + inset), size)};
            return ChartBoxes::of(plot_)->placeNow(size, preferred, spot, free);
        };
        bool free = true;
        QRectF at = placeText(text, &free);
        // A crowded chart may leave room for a narrower box only: the name
        // on a line of its own.
        if (!free && series_.size() > 1) {
            // Only used if the narrower, folded text finds a free place; otherwise the one-line
            // text keeps its first position.
            const QString folded = nearest->name + QStringLiteral(":\n") + values;
            bool foldedFree = true;
            const QRectF foldedAt = placeText(folded, &foldedFree);
            if (foldedFree) {
                text = folded;
                at = foldedAt;
            }
        }
        box_->setText(text);
        // Given as fractions of the axis rectangle. For example, with the frame's left at 60 px,
        // width 500 and the box at 360, x is (360 − 60)/500 = 0.6.
        box_->position->setCoords((at.left() - frame.left()) / frame.width(), (at.top() - frame.top()) / frame.height());
        box_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        rect_ = at;
        tracer_->setVisible(true);
        box_->setVisible(true);
    }
    // Only the buffered overlay layer is repainted.
    if (repaint)
        layer()->replot();
}
