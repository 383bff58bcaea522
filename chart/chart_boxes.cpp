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
constexpr int FineSteps = 24;   // the same, looking for a place that hides little enough

}  // namespace

InkMap::InkMap(const QRectF& frame, double cell) : frame_(frame), cell_(cell) {
    cols_ = std::max(1, static_cast<int>(std::ceil(frame.width() / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(frame.height() / cell)));
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
    filled_.assign(cells_.size(), 0);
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

void InkMap::addFill(const QVector<QPointF>& polygon) {
    if (cells_.empty() || polygon.size() < 3)
        return;
    // Even-odd, along the middle of each row of cells.
    std::vector<double> xs;
    for (int r = 0; r < rows_; ++r) {
        const double y = frame_.top() + (r + 0.5) * cell_;
        xs.clear();
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if ((a.y() <= y) != (b.y() <= y) && std::isfinite(a.x()) && std::isfinite(b.x()))
                xs.push_back(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int c0 = std::max(0, static_cast<int>(std::ceil((xs[k] - frame_.left()) / cell_ - 0.5)));
            const int c1 = std::min(cols_ - 1, static_cast<int>(std::floor((xs[k + 1] - frame_.left()) / cell_ - 0.5)));
            for (int c = c0; c <= c1; ++c)
                filled_[static_cast<std::size_t>(r) * cols_ + c] = 1;
        }
    }
}

void InkMap::finish() {
    const std::size_t width = static_cast<std::size_t>(cols_ + 1);
    sums_.assign(width * (rows_ + 1), 0);
    inkedSums_.assign(sums_.size(), 0);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * cols_ + c;
            const std::size_t at = (r + 1) * width + c + 1, up = r * width + c + 1, left = (r + 1) * width + c,
                              diagonal = r * width + c;
            sums_[at] = cells_[cell] + sums_[up] + sums_[left] - sums_[diagonal];
            inkedSums_[at] = (cells_[cell] > 0 || filled_[cell]) + inkedSums_[up] + inkedSums_[left] - inkedSums_[diagonal];
        }
}

template <class T>
T InkMap::sumIn(const std::vector<T>& sums, const QRectF& r) const {
    if (sums.empty())
        return 0;
    const auto col = [this](double x) { return std::clamp(static_cast<int>(std::floor((x - frame_.left()) / cell_)), 0, cols_); };
    const auto row = [this](double y) { return std::clamp(static_cast<int>(std::floor((y - frame_.top()) / cell_)), 0, rows_); };
    const int c0 = col(r.left()), c1 = std::clamp(col(r.right()) + 1, 0, cols_);
    const int r0 = row(r.top()), r1 = std::clamp(row(r.bottom()) + 1, 0, rows_);
    if (c0 >= c1 || r0 >= r1)
        return 0;
    const auto at = [this, &sums](int rr, int cc) { return sums[static_cast<std::size_t>(rr) * (cols_ + 1) + cc]; };
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0);
}

long InkMap::inkIn(const QRectF& r) const { return sumIn(sums_, r); }

double InkMap::shareIn(const QRectF& r) const {
    const int all = inkedSums_.empty() ? 0 : inkedSums_.back();
    return all == 0 ? 0.0 : static_cast<double>(sumIn(inkedSums_, r)) / all;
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
        const bool hiddenForNow = curve && !curve->visible() && curve->layer()->visible() &&
                                  std::find(inkOfHidden_.begin(), inkOfHidden_.end(), curve) != inkOfHidden_.end();
        if (!curve || !(curve->realVisibility() || hiddenForNow))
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
        if (curve->brush().style() != Qt::NoBrush)
            ink_.addFill(line);
    }
    ink_.finish();
    return ink_;
}

long ChartBoxes::inkIn(const QRectF& r) { return ink().inkIn(r); }

double ChartBoxes::hiddenShare(const QRectF& r) { return ink().shareIn(r); }

ChartBoxes::InkOfHidden::InkOfHidden(ChartBoxes* boxes, std::vector<QCPAbstractPlottable*> hidden) : boxes_(boxes) {
    boxes_->inkOfHidden_ = std::move(hidden);
    boxes_->inkKey_.clear();
}

ChartBoxes::InkOfHidden::~InkOfHidden() {
    boxes_->inkOfHidden_.clear();
    boxes_->inkKey_.clear();
}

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
                          const QRectF& keepClear, bool* clear, bool* freeEnough) {
    const QRectF frame = plot_->axisRect()->rect();
    const std::vector<QRectF> general = candidates(frame, size);
    options.insert(options.end(), general.begin(), general.end());
    // A box taller or wider than the frame hangs from its top left corner,
    // never over the title or the tick labels, nor past the figure's edge
    // where the frame is narrower than the box.
    const QRectF view = QRectF(plot_->viewport()).adjusted(0, 0, -chartBoxInset(), -chartBoxInset());
    for (QRectF& r : options) {
        if (r.top() < frame.top())
            r.moveTop(frame.top() + std::min(chartBoxInset(), std::max(0.0, frame.height() - r.height())));
        if (r.left() < frame.left())
            r.moveLeft(frame.left() + std::min(chartBoxInset(), std::max(0.0, frame.width() - r.width())));
        if (r.right() > view.right())
            r.moveRight(std::max(view.right(), view.left() + chartBoxInset() + r.width()));
    }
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
    // Free enough: hides at most MaxHiddenShare of the ink, and none of the run's curve.
    const auto tooMuch = [&map](const QRectF& r) { return map.shareIn(r) > MaxHiddenShare || map.inkIn(r) >= RunInk; };
    if (freeEnough && tooMuch(options[best])) {
        // Where it always went hides too much: the least covered of the
        // places that hide little enough, on a finer grid as well.
        for (int j = 0; j <= FineSteps; ++j)
            for (int i = 0; i <= FineSteps; ++i) {
                const double inset = chartBoxInset();
                const double spanX = std::max(0.0, frame.width() - 2 * inset - size.width());
                const double spanY = std::max(0.0, frame.height() - 2 * inset - size.height());
                options.emplace_back(frame.left() + inset + spanX * i / FineSteps, frame.top() + inset + spanY * j / FineSteps,
                                     size.width(), size.height());
            }
        std::optional<std::size_t> found;
        std::tuple<bool, int, long> foundCost;
        for (std::size_t k = 0; k < options.size(); ++k) {
            if (tooMuch(options[k]))
                continue;
            const QRectF& r = options[k];
            int overlaps = 0;
            for (const QRectF& a : avoid)
                overlaps += !a.isEmpty() && r.intersects(a);
            const std::tuple<bool, int, long> cost{!keepClear.isNull() && r.intersects(keepClear), overlaps, map.inkIn(r)};
            if (!found || cost < foundCost) {
                found = k;
                foundCost = cost;
            }
        }
        // Never onto another box for it: a free place that overlaps more than
        // the least covered one is no better.
        if (found && std::make_pair(std::get<0>(foundCost), std::get<1>(foundCost)) >
                         std::make_pair(std::get<0>(bestCost), std::get<1>(bestCost)))
            found.reset();
        *freeEnough = found.has_value();
        if (found) {
            if (clear)
                *clear = !std::get<0>(foundCost) && std::get<1>(foundCost) == 0;
            return options[*found];
        }
    } else if (freeEnough) {
        *freeEnough = true;
    }
    return options[best];
}

QRectF ChartBoxes::placeNow(QSizeF size, const std::vector<QRectF>& preferred, const QRectF& keepClear, bool* clear) {
    std::vector<QRectF> avoid;
    for (const auto& [id, r] : placed_)
        avoid.push_back(r);
    return choose(size, preferred, avoid, keepClear, clear);
}

std::vector<int> ChartBoxes::ranked() const {
    std::vector<std::pair<int, int>> order;  // rank, id
    for (const auto& [id, e] : boxes_)
        order.push_back({e.rank, id});
    std::sort(order.begin(), order.end());
    std::vector<int> ids;
    for (const auto& [rank, id] : order)
        ids.push_back(id);
    return ids;
}

void ChartBoxes::layOutAgain() {
    QCPLayoutGrid* layout = plot_->plotLayout();
    layout->update(QCPLayoutElement::upPreparation);
    layout->update(QCPLayoutElement::upMargins);
    layout->update(QCPLayoutElement::upLayout);
    inkKey_.clear();
}

void ChartBoxes::giveBackRoom() {
    outside_.reset();
    outsideRect_ = QRectF();
    if (!layoutMargins_)
        return;
    plot_->plotLayout()->setMargins(*layoutMargins_);
    layoutMargins_.reset();
    layOutAgain();
}

void ChartBoxes::takeRoom(int id, Stand side) {
    const Box& box = boxes_.at(id).box;
    const QRectF frame = plot_->axisRect()->rect();
    const double gap = chartBoxInset();
    // Below, the legend may take the figure's whole width.
    const double wide = plot_->viewport().width() - 2 * gap;
    struct Option {
        Stand side;
        int level;
        double kept;  // the plot's area left, px²
    };
    const auto laidOut = [&](Stand s, int level) {
        if (box.shrink)
            box.shrink(level);
        const QSizeF size = box.outsideSize(s, s == Stand::Right ? frame.height() : wide);
        const double w = frame.width() - (s == Stand::Right ? size.width() + 2 * gap : 0.0);
        const double h = frame.height() - (s == Stand::Below ? size.height() + 2 * gap : 0.0);
        return Option{s, level, std::max(w, 0.0) * std::max(h, 0.0)};
    };
    // The side that keeps more of the plot, the text at its size.
    std::vector<Stand> sides{side};
    if (side != Stand::Right && side != Stand::Below)
        sides = {Stand::Right, Stand::Below};
    Option best{sides.front(), 0, -1.0};
    for (Stand s : sides)
        if (const Option o = laidOut(s, 0); o.kept > best.kept)
            best = o;
    // A legend that would leave the plot less than half its height (below)
    // or width (right) takes smaller text where that keeps more of the plot:
    // more entries then share a row or a column.
    const double keptHeight = best.kept / frame.width(), keptWidth = best.kept / frame.height();
    const bool cramped = best.side == Stand::Below ? keptHeight < frame.height() / 2 : keptWidth < frame.width() / 2;
    if (cramped && box.shrink) {
        for (int level = 1; level < ShrinkLevels; ++level)
            for (Stand s : sides)
                if (const Option o = laidOut(s, level); o.kept > best.kept)
                    best = o;
    }
    side = best.side;
    if (box.shrink)
        box.shrink(best.level);
    const QSizeF size = box.outsideSize(side, side == Stand::Right ? frame.height() : wide);
    QCPLayoutGrid* layout = plot_->plotLayout();
    if (!layoutMargins_)
        layoutMargins_ = layout->margins();
    QMargins margins = *layoutMargins_;
    const int room = static_cast<int>(std::ceil((side == Stand::Right ? size.width() : size.height()) + 2 * gap));
    if (side == Stand::Right)
        margins.setRight(margins.right() + room);
    else
        margins.setBottom(margins.bottom() + room);
    layout->setMargins(margins);
    layOutAgain();
    const QRectF inner = plot_->axisRect()->rect();
    const QRect outer = plot_->axisRect()->outerRect();
    const QRect view = plot_->viewport();
    QRectF r;
    if (side == Stand::Right) {
        r = QRectF(outer.right() + gap, inner.top(), size.width(), size.height());
    } else {
        const double x = std::clamp(inner.center().x() - size.width() / 2, view.left() + gap,
                                    std::max(view.left() + gap, view.right() - gap - size.width()));
        r = QRectF(x, outer.bottom() + gap, size.width(), size.height());
    }
    box.put(r);
    outside_ = id;
    outsideRect_ = r;
}

void ChartBoxes::place() {
    // Laying the plot out again for a box outside the frame comes back here.
    if (placing_)
        return;
    placing_ = true;
    giveBackRoom();
    const QRectF frame = plot_->axisRect()->rect();
    if (frame.width() <= 0 || frame.height() <= 0 || boxes_.empty()) {
        placing_ = false;
        if (!(frame.width() <= 0 || frame.height() <= 0))
            emit placedAll();
        return;
    }
    // A box outside by choice takes its room before the others are placed.
    for (int id : ranked()) {
        const Box& box = boxes_.at(id).box;
        const Stand stand = box.stand ? box.stand() : Stand::Inside;
        if ((stand == Stand::Right || stand == Stand::Below) && box.size()) {
            takeRoom(id, stand);
            break;
        }
    }
    // The boxes at their own size while they all find a place apart; smaller
    // only where they do not.
    bool shrinks = false;
    for (const auto& [id, e] : boxes_)
        shrinks = shrinks || bool(e.box.shrink);
    int level = 0;
    while (true) {
        std::optional<int> leaving;
        const bool apart = placeAt(level, &leaving);
        if (leaving && !outside_) {
            takeRoom(*leaving, Stand::Auto);
            level = 0;
            continue;
        }
        if (apart || !shrinks || level + 1 >= ShrinkLevels)
            break;
        ++level;
    }
    placing_ = false;
    emit placedAll();
}

bool ChartBoxes::placeAt(int level, std::optional<int>* leaving) {
    const QRectF frame = plot_->axisRect()->rect();
    const std::vector<int> order = ranked();
    for (int id : order)
        if (const Box& box = boxes_.at(id).box; box.shrink && outside_ != id)
            box.shrink(level);
    placed_.clear();
    std::vector<QRectF> avoid;
    if (outside_) {
        placed_[*outside_] = outsideRect_;
        avoid.push_back(outsideRect_);  // a box wider than the frame reaches it
    }
    bool apart = true;
    for (int id : order) {
        if (outside_ == id)
            continue;
        const Box& box = boxes_.at(id).box;
        const std::optional<QSizeF> size = box.size();
        if (!size)
            continue;
        const bool mayLeave = box.stand && box.stand() == Stand::Auto && box.outsideSize && !outside_;
        // Every box looks for a place free of the data's ink alike; only one
        // that may leave the frame leaves it when there is none.
        bool clear = true, freeEnough = true;
        const QRectF r = choose(*size, box.preferred ? box.preferred(frame, *size) : std::vector<QRectF>(), avoid,
                                QRectF(), &clear, &freeEnough);
        if (!freeEnough && mayLeave) {
            *leaving = id;
            return false;
        }
        apart = apart && clear;
        placed_[id] = r;
        avoid.push_back(r);
        box.put(r);
    }
    return apart;
}
