// SPDX-License-Identifier: GPL-3.0-or-later
#include "segment_index.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t LeafSize = 8;  // ranges this short are searched segment by segment

// A float no greater, or no less, than v: a box in floats still holds what it bounds.
float below(double v) {
    const float f = static_cast<float>(v);
    return f > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}
float above(double v) {
    const float f = static_cast<float>(v);
    return f < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

}  // namespace

SegmentIndex::SegmentIndex(const std::vector<double>& x, const std::vector<double>& y)
    : x_(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(std::min(x.size(), y.size()))),
      y_(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(x_.size())) {
    const auto finite = [&](std::size_t i) { return std::isfinite(x_[i]) && std::isfinite(y_[i]); };
    for (std::size_t i = 0; i + 1 < x_.size(); ++i)
        if (finite(i) && finite(i + 1))
            nodes_.push_back({static_cast<std::uint32_t>(i), 0, 0, 0, 0});
    build(0, nodes_.size(), 0);
}

void SegmentIndex::build(std::size_t lo, std::size_t hi, int axis) {
    if (hi - lo <= LeafSize)
        return;
    const std::size_t mid = lo + (hi - lo) / 2;
    // Split by the segments' middles; the boxes then tell the halves apart.
    const auto middle = [&](const Node& s) {
        return axis == 0 ? x_[s.index] + x_[s.index + 1] : y_[s.index] + y_[s.index + 1];
    };
    std::nth_element(nodes_.begin() + lo, nodes_.begin() + mid, nodes_.begin() + hi,
                     [&](const Node& a, const Node& b) { return middle(a) < middle(b); });
    build(lo, mid, 1 - axis);
    build(mid + 1, hi, 1 - axis);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (std::size_t i = lo; i < hi; ++i) {
        const std::size_t a = nodes_[i].index, b = a + 1;
        x0 = std::min({x0, x_[a], x_[b]});
        x1 = std::max({x1, x_[a], x_[b]});
        y0 = std::min({y0, y_[a], y_[b]});
        y1 = std::max({y1, y_[a], y_[b]});
    }
    Node& split = nodes_[mid];
    split.boxX0 = below(x0);
    split.boxY0 = below(y0);
    split.boxX1 = above(x1);
    split.boxY1 = above(y1);
}

SegmentIndex::Found SegmentIndex::nearest(double qx, double qy, double sx, double sy, double xlo, double xhi,
                                          double ylo, double yhi, double within) const {
    qx_ = qx, qy_ = qy, sx_ = sx, sy_ = sy, xlo_ = xlo, xhi_ = xhi, ylo_ = ylo, yhi_ = yhi;
    Found best;
    best.distance2 = within;
    constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    best.index = None;  // none yet: a segment at `within` exactly is not nearer
    search(0, nodes_.size(), 0, best);
    if (best.index == None || !(best.distance2 < within))
        return Found{};
    return best;
}

void SegmentIndex::consider(const Node& n, Found& best) const {
    // The part of the segment inside the box (Liang-Barsky), then the place
    // on that part nearest to the question, in screen units.
    struct {
        double x0, y0, x1, y1;
        std::size_t index;
    } const s{x_[n.index], y_[n.index], x_[n.index + 1], y_[n.index + 1], n.index};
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
    const double gx = std::max({0.0, double(split.boxX0) - qx_, qx_ - double(split.boxX1)}) * sx_;
    const double gy = std::max({0.0, double(split.boxY0) - qy_, qy_ - double(split.boxY1)}) * sy_;
    if (gx * gx + gy * gy > best.distance2 || split.boxX0 > xhi_ || split.boxX1 < xlo_ || split.boxY0 > yhi_ ||
        split.boxY1 < ylo_)
        return;
    consider(split, best);
    const std::size_t a = split.index;
    const double s = axis == 0 ? x_[a] + x_[a + 1] : y_[a] + y_[a + 1];
    const double q = 2 * (axis == 0 ? qx_ : qy_);
    if (q <= s) {
        search(lo, mid, 1 - axis, best);
        search(mid + 1, hi, 1 - axis, best);
    } else {
        search(mid + 1, hi, 1 - axis, best);
        search(lo, mid, 1 - axis, best);
    }
}
