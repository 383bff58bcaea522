// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The points of one series, kept for nearest-point questions asked in screen
// distance: a k-d tree over the finite points, so a question costs about the
// logarithm of the point count instead of a pass over every point.

#include <cstddef>
#include <limits>
#include <vector>

class PointIndex {
public:
    PointIndex() = default;
    // Points (x[i], y[i]); non-finite points are left out.
    PointIndex(const std::vector<double>& x, const std::vector<double>& y);

    struct Found {
        std::size_t index = 0;  // into the arrays given
        double x = 0, y = 0;
        double distance2 = std::numeric_limits<double>::infinity();  // squared, in scaled units
    };

    // The point nearest to (qx, qy) when x differences count `sx` times and y
    // differences `sy` times (pixels per unit of each axis), among the points
    // inside [xlo, xhi] x [ylo, yhi]. Ties go to the lower index. Nothing
    // found leaves distance2 infinite.
    Found nearest(double qx, double qy, double sx, double sy, double xlo, double xhi, double ylo,
                  double yhi) const;

    std::size_t size() const { return nodes_.size(); }

private:
    struct Node {
        double x, y;
        std::size_t index;
    };
    void build(std::size_t lo, std::size_t hi, int axis);
    void search(std::size_t lo, std::size_t hi, int axis, Found& best) const;

    std::vector<Node> nodes_;  // tree in place: the middle of each range splits it

    // The question being answered; set by nearest().
    mutable double qx_ = 0, qy_ = 0, sx_ = 1, sy_ = 1, xlo_ = 0, xhi_ = 0, ylo_ = 0, yhi_ = 0;
};
