// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_boxes.h"

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

#include "box_style.h"
#include "chart_curve.h"

namespace {

constexpr double CellPx = 3.0;  // side of an ink cell, px
constexpr int Steps = 8;        // general candidates: positions along each side of the frame, less one

}  // namespace

InkMap::InkMap(const QRectF& frame, double cell) : frame_(frame), cell_(cell) {
    cols_ = std::max(1, static_cast<int>(std::ceil(frame.width() / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(frame.height() / cell)));
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
}

void InkMap::mark(QPointF p, long weight) {
    const int c = static_cast<int>(std::floor((p.x() - frame_.left()) / cell_));
    const int r = static_cast<int>(std::floor((p.y() - frame_.top()) / cell_));
    if (c < 0 || r < 0 || c >= cols_ || r >= rows_)
        return;
    long& cell = cells_[static_cast<std::size_t>(r) * cols_ + c];
    cell = std::max(cell, weight);
}

void InkMap::addPolyline(const QVector<QPointF>& points, long weight) {
    if (cells_.empty())
        return;
    for (const QVector<QPointF>& piece : clipPolyline(points, frame_)) {
        mark(piece.front(), weight);
        for (qsizetype i = 1; i < piece.size(); ++i) {
            const QPointF a = piece[i - 1], b = piece[i];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // Samples half a cell apart: no cell the line crosses is missed
            // by more than a corner.
            const int n = static_cast<int>(std::ceil(length / (cell_ / 2)));
            for (int k = 1; k <= n; ++k)
                mark(a + (b - a) * (double(k) / n), weight);
        }
    }
}

void InkMap::addDisc(QPointF centre, double radius, long weight) {
    if (cells_.empty() || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    for (double dy = -radius; dy <= radius; dy += cell_ / 2)
        for (double dx = -radius; dx <= radius; dx += cell_ / 2)
            mark(centre + QPointF(dx, dy), weight);
    mark(centre, weight);
}

void InkMap::finish() {
    sums_.assign(static_cast<std::size_t>(cols_ + 1) * (rows_ + 1), 0);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            sums_[static_cast<std::size_t>(r + 1) * (cols_ + 1) + c + 1] =
                cells_[static_cast<std::size_t>(r) * cols_ + c] + sums_[static_cast<std::size_t>(r) * (cols_ + 1) + c + 1] +
                sums_[static_cast<std::size_t>(r + 1) * (cols_ + 1) + c] - sums_[static_cast<std::size_t>(r) * (cols_ + 1) + c];
}

long InkMap::inkIn(const QRectF& r) const {
    if (sums_.empty())
        return 0;
    const auto col = [this](double x) { return std::clamp(static_cast<int>(std::floor((x - frame_.left()) / cell_)), 0, cols_); };
    const auto row = [this](double y) { return std::clamp(static_cast<int>(std::floor((y - frame_.top()) / cell_)), 0, rows_); };
    const int c0 = col(r.left()), c1 = std::clamp(col(r.right()) + 1, 0, cols_);
    const int r0 = row(r.top()), r1 = std::clamp(row(r.bottom()) + 1, 0, rows_);
    if (c0 >= c1 || r0 >= r1)
        return 0;
    const auto at = [this](int rr, int cc) { return sums_[static_cast<std::size_t>(rr) * (cols_ + 1) + cc]; };
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0);
}

ChartBoxes::ChartBoxes(QCustomPlot* plot) : QObject(plot), plot_(plot) {
    setObjectName(QStringLiteral("chartBoxes"));
    // The curves under a place change with every zoom and pan, and the frame
    // with the width of the tick labels: placed once the replot has laid out
    // the frame, before anything is drawn.
    connect(plot_, &QCustomPlot::afterLayout, this, [this] {
        inkKey_.clear();
        place();
    });
}

ChartBoxes* ChartBoxes::of(QCustomPlot* plot) {
    if (auto* found = plot->findChild<ChartBoxes*>(QStringLiteral("chartBoxes"), Qt::FindDirectChildrenOnly))
        return found;
    return new ChartBoxes(plot);
}

int ChartBoxes::add(int rank, Box box) {
    boxes_.emplace(nextId_, Entry{rank, std::move(box)});
    return nextId_++;
}

void ChartBoxes::remove(int id) {
    boxes_.erase(id);
    placed_.erase(id);
}

void ChartBoxes::setRunCurves(const std::vector<QCPAbstractPlottable*>& curves) {
    runCurves_.assign(curves.begin(), curves.end());
    inkKey_.clear();
}

const InkMap& ChartBoxes::ink() {
    const QRectF frame = plot_->axisRect()->rect();
    const QCPRange x = plot_->xAxis->range(), y = plot_->yAxis->range();
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                            .arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height())
                            .arg(x.lower, 0, 'g', 17).arg(x.upper, 0, 'g', 17).arg(y.lower, 0, 'g', 17)
                            .arg(y.upper, 0, 'g', 17).arg(int(plot_->xAxis->scaleType())).arg(int(plot_->yAxis->scaleType()));
    if (key == inkKey_)
        return ink_;
    inkKey_ = key;
    ink_ = InkMap(frame, CellPx);
    for (int i = 0; i < plot_->plottableCount(); ++i) {
        auto* curve = qobject_cast<QCPCurve*>(plot_->plottable(i));
        if (!curve || !curve->realVisibility())
            continue;
        const bool run = std::find(runCurves_.begin(), runCurves_.end(), curve) != runCurves_.end();
        const bool markersOnly = curve->lineStyle() == QCPCurve::lsNone;
        const long weight = run ? RunInk : markersOnly ? MarkerInk : OtherInk;
        // Decimated as the screen draws it: the same cells, a fraction of the points.
        const bool markers = !curve->scatterStyle().isNone();
        const double radius = markers ? curve->scatterStyle().size() / 2 : 0;  // px
        QVector<QPointF> dots;
        auto* fast = dynamic_cast<FastCurve*>(curve);
        const QVector<QPointF> line = decimatedLine(curve, frame, QTransform::fromScale(1.0 / CellPx, 1.0 / CellPx),
                                                    markers ? &dots : nullptr, radius, fast ? fast->blocks() : nullptr);
        std::optional<QPointF> lastDot;
        for (const QPointF& p : dots)
            // One disc a cell is enough: dense markers draw a band anyway.
            if (!lastDot || std::fabs(p.x() - lastDot->x()) >= CellPx || std::fabs(p.y() - lastDot->y()) >= CellPx) {
                ink_.addDisc(p, radius, weight);
                lastDot = p;
            }
        if (!markersOnly)
            ink_.addPolyline(line, weight);
    }
    ink_.finish();
    return ink_;
}

long ChartBoxes::inkIn(const QRectF& r) { return ink().inkIn(r); }

std::vector<QRectF> ChartBoxes::candidates(const QRectF& frame, QSizeF size) {
    const double inset = chartBoxInset();
    const double left = frame.left() + inset, top = frame.top() + inset;
    const double spanX = frame.width() - 2 * inset - size.width(), spanY = frame.height() - 2 * inset - size.height();
    std::vector<QRectF> edge, inside;
    for (int j = 0; j <= Steps; ++j)
        for (int i = 0; i <= Steps; ++i) {
            const QRectF r(left + std::max(0.0, spanX) * i / Steps, top + std::max(0.0, spanY) * j / Steps, size.width(),
                           size.height());
            (i == 0 || j == 0 || i == Steps || j == Steps ? edge : inside).push_back(r);
        }
    edge.insert(edge.end(), inside.begin(), inside.end());
    return edge;
}

std::vector<QRectF> ChartBoxes::besides(const QRectF& frame, QSizeF size, const std::vector<QRectF>& obstacles) {
    const double gap = chartBoxInset();
    const double w = size.width(), h = size.height();
    const QRectF inside = frame.adjusted(gap, gap, -gap, -gap);
    if (w > inside.width() || h > inside.height())
        return {};
    // Each box's sides against each other's and the frame's: where a
    // side of one ends, the next may begin.
    std::vector<double> xs = {inside.left(), inside.right() - w}, ys = {inside.top(), inside.bottom() - h};
    for (const QRectF& o : obstacles) {
        if (o.isEmpty())
            continue;
        xs.insert(xs.end(), {o.right() + gap, o.left() - gap - w, o.left(), o.right() - w});
        ys.insert(ys.end(), {o.bottom() + gap, o.top() - gap - h, o.top(), o.bottom() - h});
    }
    std::vector<QRectF> out;
    for (double y : ys)
        for (double x : xs)
            if (x >= inside.left() && y >= inside.top() && x + w <= inside.right() && y + h <= inside.bottom())
                out.emplace_back(x, y, w, h);
    return out;
}

QRectF ChartBoxes::choose(QSizeF size, std::vector<QRectF> options, const std::vector<QRectF>& avoid,
                          const QRectF& keepClear, bool* clear) {
    const QRectF frame = plot_->axisRect()->rect();
    const std::vector<QRectF> general = candidates(frame, size);
    options.insert(options.end(), general.begin(), general.end());
    const InkMap& map = ink();
    // Lexicographic: covering what must stay clear, covering other boxes,
    // then the ink under it; the earlier candidate on a tie.
    std::size_t best = 0;
    std::tuple<bool, int, long> bestCost{true, 0, 0};
    const auto pick = [&](std::size_t from) {
        for (std::size_t k = from; k < options.size(); ++k) {
            const QRectF& r = options[k];
            const bool covers = !keepClear.isNull() && r.intersects(keepClear);
            int overlaps = 0;
            for (const QRectF& a : avoid)
                overlaps += !a.isEmpty() && r.intersects(a);
            const std::tuple<bool, int, long> cost{covers, overlaps, map.inkIn(r)};
            if (k == 0 || cost < bestCost) {
                best = k;
                bestCost = cost;
            }
        }
    };
    pick(0);
    // Only a crowded chart looks into the gaps beside the boxes: where the
    // grid has a clear place, the boxes stay where they always went.
    if (std::get<0>(bestCost) || std::get<1>(bestCost) > 0 || std::get<2>(bestCost) >= RunInk) {
        std::vector<QRectF> obstacles = avoid;
        obstacles.push_back(keepClear);
        const std::vector<QRectF> near = besides(frame, size, obstacles);
        const std::size_t from = options.size();
        options.insert(options.end(), near.begin(), near.end());
        pick(from);
    }
    if (clear)
        *clear = !std::get<0>(bestCost) && std::get<1>(bestCost) == 0;
    return options[best];
}

QRectF ChartBoxes::placeNow(QSizeF size, const std::vector<QRectF>& preferred, const QRectF& keepClear, bool* clear) {
    std::vector<QRectF> avoid;
    for (const auto& [id, r] : placed_)
        avoid.push_back(r);
    return choose(size, preferred, avoid, keepClear, clear);
}

void ChartBoxes::place() {
    const QRectF frame = plot_->axisRect()->rect();
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    if (boxes_.empty()) {
        emit placedAll();
        return;
    }
    // The boxes at their own size while they all find a place apart; smaller
    // only where they do not.
    bool shrinks = false;
    for (const auto& [id, e] : boxes_)
        shrinks = shrinks || bool(e.box.shrink);
    int level = 0;
    while (!placeAt(level) && shrinks && level + 1 < ShrinkLevels)
        ++level;
    emit placedAll();
}

bool ChartBoxes::placeAt(int level) {
    const QRectF frame = plot_->axisRect()->rect();
    std::vector<std::pair<int, int>> order;  // rank, id
    for (const auto& [id, e] : boxes_)
        order.push_back({e.rank, id});
    std::sort(order.begin(), order.end());
    for (const auto& [rank, id] : order)
        if (const Box& box = boxes_.at(id).box; box.shrink)
            box.shrink(level);
    placed_.clear();
    std::vector<QRectF> avoid;
    bool apart = true;
    for (const auto& [rank, id] : order) {
        const Box& box = boxes_.at(id).box;
        const std::optional<QSizeF> size = box.size();
        if (!size)
            continue;
        bool clear = true;
        const QRectF r =
            choose(*size, box.preferred ? box.preferred(frame, *size) : std::vector<QRectF>(), avoid, QRectF(), &clear);
        apart = apart && clear;
        placed_[id] = r;
        avoid.push_back(r);
        box.put(r);
    }
    return apart;
}
