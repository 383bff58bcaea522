// SPDX-License-Identifier: GPL-3.0-or-later
#include "segment_index.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t LeafSize = 8;  // ranges this short are searched segment by segment

}  // namespace

SegmentIndex::SegmentIndex(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    const auto finite = [&](std::size_t i) { return std::isfinite(x[i]) && std::isfinite(y[i]); };
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (finite(i) && finite(i + 1))
            nodes_.push_back({x[i], y[i], x[i + 1], y[i + 1], i, 0, 0, 0, 0});
    build(0, nodes_.size(), 0);
}

void SegmentIndex::build(std::size_t lo, std::size_t hi, int axis) {
    if (hi - lo <= LeafSize)
        return;
    const std::size_t mid = lo + (hi - lo) / 2;
    // Split by the segments' middles; the boxes then tell the halves apart.
    const auto middle = [axis](const Node& s) { return axis == 0 ? s.x0 + s.x1 : s.y0 + s.y1; };
    std::nth_element(nodes_.begin() + lo, nodes_.begin() + mid, nodes_.begin() + hi,
                     [&](const Node& a, const Node& b) { return middle(a) < middle(b); });
    build(lo, mid, 1 - axis);
    build(mid + 1, hi, 1 - axis);
    Node& split = nodes_[mid];
    split.boxX0 = split.boxY0 = std::numeric_limits<double>::infinity();
    split.boxX1 = split.boxY1 = -std::numeric_limits<double>::infinity();
    for (std::size_t i = lo; i < hi; ++i) {
        const Node& s = nodes_[i];
        split.boxX0 = std::min({split.boxX0, s.x0, s.x1});
        split.boxX1 = std::max({split.boxX1, s.x0, s.x1});
        split.boxY0 = std::min({split.boxY0, s.y0, s.y1});
        split.boxY1 = std::max({split.boxY1, s.y0, s.y1});
    }
}

SegmentIndex::Found SegmentIndex::nearest(double qx, double qy, double sx, double sy, double xlo, double xhi,
                                          double ylo, double yhi, double within) const {
    qx_ = qx, qy_ = qy, sx_ = sx, sy_ = sy, xlo_ = xlo, xhi_ = xhi, ylo_ = ylo, yhi_ = yhi;
    Found best;
    best.distance2 = within;
    best.index = nodes_.size() + 1;  // none yet: any segment at `within` exactly is not nearer
    search(0, nodes_.size(), 0, best);
    if (best.index > nodes_.size() || !(best.distance2 < within))
        return Found{};
    return best;
}

void SegmentIndex::consider(const Node& s, Found& best) const {
    // The part of the segment inside the box (Liang-Barsky), then the place
    // on that part nearest to the question, in screen units.
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double t0 = 0, t1 = 1;
    const auto clip = [&](double p, double q) {  // keeps the t where p t <= q
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 <= t1;
    };
    if (!clip(-dx, s.x0 - xlo_) || !clip(dx, xhi_ - s.x0) || !clip(-dy, s.y0 - ylo_) || !clip(dy, yhi_ - s.y0))
        return;
    const double ex = dx * sx_, ey = dy * sy_;
    const double wx = (qx_ - s.x0) * sx_, wy = (qy_ - s.y0) * sy_;
    const double length2 = ex * ex + ey * ey;
    const double t = std::clamp(length2 > 0 ? (wx * ex + wy * ey) / length2 : 0.0, t0, t1);
    const double px = wx - t * ex, py = wy - t * ey;
    const double d2 = px * px + py * py;
    if (d2 < best.distance2 || (d2 == best.distance2 && s.index < best.index))
        // Clamped: rounding must not put a clipped end outside the view.
        best = {s.index, t, std::clamp(s.x0 + t * dx, xlo_, xhi_), std::clamp(s.y0 + t * dy, ylo_, yhi_), d2};
}

void SegmentIndex::search(std::size_t lo, std::size_t hi, int axis, Found& best) const {
    if (hi - lo <= LeafSize) {
        for (std::size_t i = lo; i < hi; ++i)
            consider(nodes_[i], best);
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    const Node& split = nodes_[mid];
    // Nothing in the range can be nearer than its box, nor outside the view.
    const double gx = std::max({0.0, split.boxX0 - qx_, qx_ - split.boxX1}) * sx_;
    const double gy = std::max({0.0, split.boxY0 - qy_, qy_ - split.boxY1}) * sy_;
    if (gx * gx + gy * gy > best.distance2 || split.boxX0 > xhi_ || split.boxX1 < xlo_ || split.boxY0 > yhi_ ||
        split.boxY1 < ylo_)
        return;
    consider(split, best);
    const double s = axis == 0 ? split.x0 + split.x1 : split.y0 + split.y1;
    const double q = 2 * (axis == 0 ? qx_ : qy_);
    if (q <= s) {
        search(lo, mid, 1 - axis, best);
        search(mid + 1, hi, 1 - axis, best);
    } else {
        search(mid + 1, hi, 1 - axis, best);
        search(lo, mid, 1 - axis, best);
    }
}
