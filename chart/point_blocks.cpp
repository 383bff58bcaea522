// SPDX-License-Identifier: GPL-3.0-or-later
#include "point_blocks.h"

#include <cmath>
#include <cstring>


// Results are cached. A call recomputes only when the container's address, its size or any of 64
// sampled points differ from the last call's; the reference returned is to the member, so a
// recomputation also changes what an earlier caller holds.
const std::vector<PointBlocks::Block>& PointBlocks::of(const QCPCurveDataContainer& data) {
    const qsizetype n = data.size();
    const auto begin = data.constBegin();
    std::array<QCPCurveData, Samples> sample{};
    // Sample k sits at index (n-1)·k/63: with n = 1000, k = 32 gives 999·32/63 = 507 in integer
    // division, and k = 0 and k = 63 are the first and last points; an empty container leaves
    // every sample default.
    for (int k = 0; k < Samples && n > 0; ++k)
        sample[k] = *(begin + (n - 1) * k / (Samples - 1));
    const auto same = [](const QCPCurveData& a, const QCPCurveData& b) {
        // Bit for bit, NaN included.
        return std::memcmp(&a.t, &b.t, sizeof(double)) == 0 && std::memcmp(&a.key, &b.key, sizeof(double)) == 0 &&
               std::memcmp(&a.value, &b.value, sizeof(double)) == 0;
    };
    // The same container, the same size and the same sampled points count as unchanged; points
    // between the samples are not compared.
    bool unchanged = &data == data_ && n == size_;
    for (int k = 0; k < Samples && unchanged; ++k)
        unchanged = same(sample[k], sample_[k]);
    if (unchanged)
        return blocks_;
    data_ = &data;
    size_ = n;
    sample_ = sample;
    blocks_.clear();
    // There are n/64 + 1 blocks at most: n = 130 gives 3 blocks of 64, 64 and 2 points.
    blocks_.reserve(static_cast<std::size_t>(n / Size + 1));
    for (qsizetype start = 0; start < n; start += Size) {
        const qsizetype end = std::min(n, start + Size);
        Block b{};
        b.plain = true;
        for (qsizetype i = start; i < end; ++i) {
            const QCPCurveData& d = *(begin + i);
            // Summing stops at the first non-finite or added point, so the extremes of a block
            // that is not plain cover only the points before it.
            if (!std::isfinite(d.key) || !std::isfinite(d.value) || isAddedPoint(d.t)) {
                b.plain = false;
                break;
            }
            // Each extreme is seeded from the block's first point; the strict comparisons keep the
            // first index of a repeated extreme.
            if (i == start || d.key < b.keyMin)
                b.keyMin = d.key;
            if (i == start || d.key > b.keyMax)
                b.keyMax = d.key;
            if (i == start || d.value < b.valueMin) {
                b.valueMin = d.value;
                b.valueMinAt = i;
            }
            if (i == start || d.value > b.valueMax) {
                b.valueMax = d.value;
                b.valueMaxAt = i;
            }
        }
        blocks_.push_back(b);
    }
    return blocks_;
}
