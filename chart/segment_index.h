// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of one series, kept for "which line passes nearest the mouse"
// questions asked in screen distance. A sparse branch has its points far
// apart, so the point nearest the mouse may belong to another curve while
// this one's line runs under it. A bounding-box tree over the segments
// answers in about the logarithm of their count.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class SegmentIndex {
public:
    SegmentIndex() = default;
    // The segments between consecutive points (x[i], y[i]); a non-finite
    // point breaks the line, as the plot draws it.
    SegmentIndex(const std::vector<double>& x, const std::vector<double>& y);

    struct Found {
        std::size_t index = 0;  // the segment from point index to point index + 1
        double t = 0;           // where along it, 0 at its first point
        double x = 0, y = 0;    // that place
        double distance2 = std::numeric_limits<double>::infinity();  // squared, in scaled units
    };

    // The place on a segment nearest to (qx, qy) when x differences count
    // `sx` times and y differences `sy` times, among the parts of segments
    // inside [xlo, xhi] x [ylo, yhi], nearer than `within` (squared, scaled
    // units). Ties go to the lower index. Nothing found leaves distance2
    // infinite.
    Found nearest(double qx, double qy, double sx, double sy, double xlo, double xhi, double ylo, double yhi,
                  double within = std::numeric_limits<double>::infinity()) const;

    std::size_t size() const { return nodes_.size(); }

private:
    // A family may hold millions of points: a segment is its first point's
    // index, and the box of every segment in the range it splits (kept only
    // where the range is long enough to be split) in floats rounded outward.
    struct Node {
        std::uint32_t index;
        float boxX0, boxY0, boxX1, boxY1;
    };
    void build(std::size_t lo, std::size_t hi, int axis);
    void consider(const Node& s, Found& best) const;
    void search(std::size_t lo, std::size_t hi, int axis, Found& best) const;

    std::vector<double> x_, y_;  // the points
    std::vector<Node> nodes_;     // tree in place: the middle of each range splits it

    // The question being answered; set by nearest().
    mutable double qx_ = 0, qy_ = 0, sx_ = 1, sy_ = 1, xlo_ = 0, xhi_ = 0, ylo_ = 0, yhi_ = 0;
};
