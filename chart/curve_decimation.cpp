// SPDX-License-Identifier: GPL-3.0-or-later
// A long curve thinned to what the screen can show: per pixel column its
// first, lowest, highest and last point, and one marker per pixel.
#include "chart_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>


namespace {

// An axis's coordToPixel as one multiply-add, on the value or its
// logarithm; a value a logarithmic axis cannot show goes to the axis itself.
class AxisMap {
public:
    // Solves pixel = a·v + b (or a·ln v + b on a logarithmic axis) once, so each point costs one
    // multiply-add. Example: a horizontal axis over 0..10 in a rect with left 50 and width 200
    // gives a = 20 and b = 50, so v = 5 lands at 150. A vertical axis starts at the rect's bottom
    // and negates a, because pixel y grows downward; a reversed range starts at the other edge and
    // negates a again.
    explicit AxisMap(const QCPAxis* axis) : axis_(axis) {
        const QCPRange r = axis->range();
        log_ = axis->scaleType() == QCPAxis::stLogarithmic;
        const double lo = log_ ? std::log(r.lower) : r.lower, hi = log_ ? std::log(r.upper) : r.upper;
        const QRect rect = axis->axisRect()->rect();
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        const double length = horizontal ? rect.width() : rect.height();  // px
        double a = length / (hi - lo);
        double start = horizontal ? rect.left() : rect.bottom();  // px at lo
        if (!horizontal)
            a = -a;
        if (axis->rangeReversed()) {
            start = horizontal ? rect.right() : rect.top();
            a = -a;
        }
        a_ = a;
        b_ = start - lo * a;
    }
    double operator()(double v) const {
        if (!log_)
            return a_ * v + b_;
        // On a logarithmic axis, zero and negative values have no logarithm, so they go to the
        // axis's own coordToPixel, whatever that returns.
        return v > 0 ? a_ * std::log(v) + b_ : axis_->coordToPixel(v);
    }

private:
    const QCPAxis* axis_;
    bool log_ = false;
    double a_ = 1, b_ = 0;
};

}  // namespace

// Walks the points in order and groups runs that fall in one device pixel column, keeping at most
// four points per run: first, lowest, highest and last. Points left or right of the frame share
// one column per side. When `blocks` is given and the transform only scales, whole blocks of
// PointBlocks::Size points are taken from their summary instead of point by point.
QVector<QPointF> decimatedLine(const QCPCurve* curve, const QRectF& frame, const QTransform& toDevice,
                               QVector<QPointF>* markers, double reach, PointBlocks* blocks) {
    QVector<QPointF> line;
    // Four points per device column plus a little slack; for example a frame 300 wide at scale 2
    // reserves 4·(600+4) = 2416.
    line.reserve(static_cast<qsizetype>(4 * (frame.width() * toDevice.m11() + 4)));
    const double left = frame.left(), right = frame.right();
    // The frame widened by `reach` on every side; only markers test against it.
    const QRectF near = frame.adjusted(-reach, -reach, reach, reach);
    // One column for everything left of the frame and one for everything right of it, so a long
    // stretch off screen shrinks to at most four points.
    constexpr std::int64_t LeftOf = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t RightOf = std::numeric_limits<std::int64_t>::max();
    struct Pick {
        qsizetype index;
        QPointF p;
    };
    bool open = false;
    std::int64_t column = 0;
    Pick first{}, low{}, high{}, last{};
    // Sorting by index keeps the line in the curve's own order, and a point that holds two roles
    // is emitted once. Example: a column over indices 10..20 whose first point is also its lowest
    // and whose last is its highest gives the picks 10, 10, 20, 20 and emits 10 and 20.
    const auto flush = [&] {
        if (!open)
            return;
        std::array<Pick, 4> picks = {first, low, high, last};
        std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.index < b.index; });
        qsizetype previous = -1;
        for (const Pick& k : picks)
            if (k.index != previous) {
                line.append(k.p);
                previous = k.index;
            }
        open = false;
    };
    std::optional<std::uint64_t> lastMarker;
    QPointF markerPixel;  // device pixel of the last marker, its top left
    const AxisMap xMap(curve->keyAxis()), yMap(curve->valueAxis());
    const bool scaleOnly = toDevice.type() <= QTransform::TxScale;
    const double sx = toDevice.m11(), dx = toDevice.dx(), sy = toDevice.m22(), dy = toDevice.dy();
    const auto device = [&](QPointF p) { return scaleOnly ? QPointF(sx * p.x() + dx, sy * p.y() + dy) : toDevice.map(p); };
    // One marker per device pixel: a point in the last marker's pixel adds
    // nothing and takes no floors.
    const auto mark = [&](const QPointF& p) {
        const QPointF dp = device(p);
        if (lastMarker && dp.x() >= markerPixel.x() && dp.x() < markerPixel.x() + 1 && dp.y() >= markerPixel.y() &&
            dp.y() < markerPixel.y() + 1)
            return;
        const QPointF cell(std::floor(dp.x()), std::floor(dp.y()));
        // The cell's x goes in the high 32 bits and its y in the low 32. Only the previous marker
        // is compared, so a curve that comes back to an earlier pixel gets another marker there.
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.x())) << 32) |
                                  static_cast<std::uint32_t>(cell.y());
        if (key != lastMarker) {
            markers->append(p);
            lastMarker = key;
            markerPixel = cell;
        }
    };
    const auto visit = [&](qsizetype at, const QCPCurveData& d) {
        const QPointF p(xMap(d.key), yMap(d.value));
        // A point that maps to no finite pixel closes the open column and puts a point of NaNs
        // between the parts on either side of it.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            flush();
            line.append(QPointF(qQNaN(), qQNaN()));
            return;
        }
        // The column's floor only where the point leaves the last one.
        std::int64_t c;
        if (p.x() < left) {
            c = LeftOf;
        } else if (p.x() > right) {
            c = RightOf;
        } else {
            const double deviceX = scaleOnly ? sx * p.x() + dx : toDevice.map(p).x();
            // While the point stays in [column, column + 1) the open column is reused without
            // calling floor.
            c = open && column != LeftOf && column != RightOf && deviceX >= double(column) && deviceX < double(column) + 1
                    ? column
                    : static_cast<std::int64_t>(std::floor(deviceX));
        }
        // A new column flushes the old one and starts all four picks at this point.
        if (!open || c != column) {
            flush();
            open = true;
            column = c;
            first = low = high = last = {at, p};
        } else {
            last = {at, p};
            // Strict comparisons, so on a tie the earlier point keeps the role.
            if (p.y() < low.p.y())
                low = last;
            if (p.y() > high.p.y())
                high = last;
        }
        // Markers only for points inside the widened frame for which isAddedPoint(d.t) is false.
        if (markers && p.x() >= near.left() && p.x() <= near.right() && p.y() >= near.top() && p.y() <= near.bottom() &&
            !isAddedPoint(d.t)) {
            mark(p);
        }
    };
    const QCPCurveDataContainer& data = *curve->data();
    const auto begin = data.constBegin();
    const qsizetype n = data.size();
    // The summary is read only when the transform only scales, because takeWhole maps pixels with
    // sx, dx, sy and dy alone.
    const std::vector<PointBlocks::Block>* summary = blocks && scaleOnly ? &blocks->of(data) : nullptr;
    const bool xLog = curve->keyAxis()->scaleType() == QCPAxis::stLogarithmic;
    const bool yLog = curve->valueAxis()->scaleType() == QCPAxis::stLogarithmic;
    // A block that lies in one column, and for markers in one device pixel
    // or wholly away from the frame, leaves what its points would one by
    // one: the first, the extremes, the last, and the first one's marker.
    const auto takeWhole = [&](const PointBlocks::Block& b, qsizetype start, qsizetype end) {
        // A block that is not plain, or that reaches zero or below on a logarithmic axis, is
        // handed back to be walked point by point.
        if (!b.plain || (xLog && b.keyMin <= 0) || (yLog && b.valueMin <= 0))
            return false;
        // Min and max of the mapped ends, since a reversed axis maps the larger key to the smaller
        // pixel.
        const double xa = std::min(xMap(b.keyMin), xMap(b.keyMax)), xb = std::max(xMap(b.keyMin), xMap(b.keyMax));
        const double yOfMin = yMap(b.valueMin), yOfMax = yMap(b.valueMax);
        const double ya = std::min(yOfMin, yOfMax), yb = std::max(yOfMin, yOfMax);
        std::int64_t c;
        // Wholly left gives LeftOf, wholly right gives RightOf, wholly inside must also lie in a
        // single device column, and a block that straddles an edge is refused.
        if (xb < left) {
            c = LeftOf;
        } else if (xa > right) {
            c = RightOf;
        } else if (xa >= left && xb <= right) {
            c = static_cast<std::int64_t>(std::floor(sx * xa + dx));
            if (static_cast<std::int64_t>(std::floor(sx * xb + dx)) != c)
                return false;
        } else {
            return false;
        }
        const QCPCurveData& d0 = *(begin + start);
        const QPointF p0(xMap(d0.key), yMap(d0.value));
        bool marks = false;
        if (markers) {
            // A block that is partly in and partly out of the widened frame is refused, since its
            // points would not all be marked alike.
            const bool inside = xa >= near.left() && xb <= near.right() && ya >= near.top() && yb <= near.bottom();
            const bool outside = xb < near.left() || xa > near.right() || yb < near.top() || ya > near.bottom();
            if (!inside && !outside)
                return false;
            if (inside) {
                // The block must fit in one device pixel both ways, so that the single marker its
                // first point gives matches what mark would do for each point.
                const double d0x = sx * xa + dx, d1x = sx * xb + dx, d0y = sy * ya + dy, d1y = sy * yb + dy;
                if (std::floor(std::min(d0x, d1x)) != std::floor(std::max(d0x, d1x)) ||
                    std::floor(std::min(d0y, d1y)) != std::floor(std::max(d0y, d1y)))
                    return false;
                marks = true;
            }
        }
        const QCPCurveData& dl = *(begin + (end - 1));
        const Pick lastPick{end - 1, QPointF(xMap(dl.key), yMap(dl.value))};
        // The lowest pick is the smallest pixel y. On an unreversed vertical axis the slope is
        // negative, so valueMax maps higher on screen and becomes the low pick.
        const bool minIsLow = yOfMin <= yOfMax;
        const qsizetype lowAt = minIsLow ? b.valueMinAt : b.valueMaxAt, highAt = minIsLow ? b.valueMaxAt : b.valueMinAt;
        const QCPCurveData& dLow = *(begin + lowAt);
        const QCPCurveData& dHigh = *(begin + highAt);
        const Pick lowPick{lowAt, QPointF(xMap(dLow.key), yMap(dLow.value))};
        const Pick highPick{highAt, QPointF(xMap(dHigh.key), yMap(dHigh.value))};
        // The block joins the open column if it lies in the same one; otherwise the old column is
        // flushed and the picks start at the block's first point before being compared with its
        // extremes.
        if (!open || c != column) {
            flush();
            open = true;
            column = c;
            first = low = high = {start, p0};
        }
        last = lastPick;
        if (lowPick.p.y() < low.p.y())
            low = lowPick;
        if (highPick.p.y() > high.p.y())
            high = highPick;
        if (marks) {
            mark(p0);
        }
        return true;
    };
    // Blocks are tried only at block boundaries and only when a full block remains; a trailing
    // partial block is always walked point by point.
    for (qsizetype i = 0; i < n;) {
        if (summary && i % PointBlocks::Size == 0 && i + PointBlocks::Size <= n &&
            takeWhole((*summary)[static_cast<std::size_t>(i / PointBlocks::Size)], i, i + PointBlocks::Size)) {
            i += PointBlocks::Size;
            continue;
        }
        visit(i, *(begin + i));
        ++i;
    }
    // Emits the last open column.
    flush();
    return line;
}
