// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The extremes of a curve's points in blocks of consecutive points, so that
// the drawing of a zoomed view of a million points takes a block that falls
// in one pixel column at once instead of point by point.

#include <array>
#include <vector>

#include <qcustomplot.h>

// True for a point that a curve adds between its data's points, for the
// drawing only (drawnRunPoints): its key is not an index.
inline bool isAddedPoint(double key) { return key != static_cast<double>(static_cast<long long>(key)); }

class PointBlocks {
public:
    static constexpr qsizetype Size = 64;  // points a block

    struct Block {
        double keyMin, keyMax, valueMin, valueMax;
        qsizetype valueMinAt, valueMaxAt;  // the first point of each extreme
        // Every point finite and none an added point: only such a block may
        // be taken whole.
        bool plain;
    };

    // The blocks of `data`, summed up anew where the points are not those
    // summed up last: the container and its size, and a sample of points
    // spread over it, tell.
    const std::vector<Block>& of(const QCPCurveDataContainer& data);

private:
    static constexpr int Samples = 64;
    std::vector<Block> blocks_;
    const QCPCurveDataContainer* data_ = nullptr;
    qsizetype size_ = -1;
    std::array<QCPCurveData, Samples> sample_{};
};
