// SPDX-License-Identifier: GPL-3.0-or-later
#include "point_index.h"

#include <algorithm>
#include <cmath>

// Each node keeps its position in the arrays given, so Found.index still refers to x and y after
// non-finite points are dropped and the nodes are reordered.
PointIndex::PointIndex(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    nodes_.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i]))
            nodes_.push_back({x[i], y[i], i});
    build(0, nodes_.size(), 0);
}

// Each pass puts the median on the current axis at mid, with nodes not greater before it and not
// less after it. The left half recurses, the right half loops, and the axis alternates between x
// and y. search relies on the same mid formula, the same leaf size of 8 and the same starting
// axis.
void PointIndex::build(std::size_t lo, std::size_t hi, int axis) {
    // Small ranges are searched point by point; no need to order them.
    while (hi - lo > 8) {
        const std::size_t mid = lo + (hi - lo) / 2;
        std::nth_element(nodes_.begin() + lo, nodes_.begin() + mid, nodes_.begin() + hi,
                         [axis](const Node& a, const Node& b) { return axis == 0 ? a.x < b.x : a.y < b.y; });
        build(lo, mid, 1 - axis);
        lo = mid + 1;
        axis = 1 - axis;
    }
}

PointIndex::Found PointIndex::nearest(double qx, double qy, double sx, double sy, double xlo, double xhi,
                                      double ylo, double yhi) const {
    // The question is stored in mutable members so that search carries only its range; one
    // PointIndex therefore answers one question at a time.
    qx_ = qx, qy_ = qy, sx_ = sx, sy_ = sy, xlo_ = xlo, xhi_ = xhi, ylo_ = ylo, yhi_ = yhi;
    Found best;
    search(0, nodes_.size(), 0, best);
    return best;
}

void PointIndex::search(std::size_t lo, std::size_t hi, int axis, Found& best) const {
    const auto consider = [&](const Node& p) {
        // A point outside the box is skipped here, but only the box test against the split value
        // prunes whole halves.
        if (p.x < xlo_ || p.x > xhi_ || p.y < ylo_ || p.y > yhi_)
            return;
        const double dx = (p.x - qx_) * sx_, dy = (p.y - qy_) * sy_;
        const double d2 = dx * dx + dy * dy;
        if (d2 < best.distance2 || (d2 == best.distance2 && p.index < best.index))
            best = {p.index, p.x, p.y, d2};
    };
    while (hi - lo > 8) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const Node& split = nodes_[mid];
        consider(split);
        const double s = axis == 0 ? split.x : split.y;  // left holds <= s, right >= s
        const double q = axis == 0 ? qx_ : qy_;
        const double boxLo = axis == 0 ? xlo_ : ylo_, boxHi = axis == 0 ? xhi_ : yhi_;
        // The gap is the scaled distance from the question to the splitting line; nothing on the
        // far side can be nearer than that.
        const double gap = (q - s) * (axis == 0 ? sx_ : sy_);
        // A half is searched only if the box reaches into it: with the box's x in [2, 5] and a
        // split at x = 7, the right half (x >= 7) is skipped.
        const bool leftUseful = boxLo <= s, rightUseful = boxHi >= s;
        // The side holding the question goes first, so best shrinks early and the far side is
        // pruned more often.
        const bool leftFirst = q <= s;
        const std::size_t nearLo = leftFirst ? lo : mid + 1, nearHi = leftFirst ? mid : hi;
        const std::size_t farLo = leftFirst ? mid + 1 : lo, farHi = leftFirst ? hi : mid;
        const bool nearUseful = leftFirst ? leftUseful : rightUseful;
        const bool farUseful = leftFirst ? rightUseful : leftUseful;
        if (nearUseful)
            search(nearLo, nearHi, 1 - axis, best);
        // Ties need the far side too: it may hold an equal distance at a lower index.
        if (!farUseful || gap * gap > best.distance2)
            return;
        // The far side is taken by the loop rather than by recursion, with the axis flipped as in
        // build.
        lo = farLo;
        hi = farHi;
        axis = 1 - axis;
    }
    // Ranges of 8 or fewer nodes are unordered and are scanned in full.
    for (std::size_t i = lo; i < hi; ++i)
        consider(nodes_[i]);
}
