// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The grid points of a diagram after its saturation search depend only on
// their own temperature, so they are computed on every core the run may use.
// Each point works in a scratch record of its own and writes only its own
// index of the arrays: the results do not depend on the number of threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "run_progress.h"
#include "run_records.h"

// Hands out up to Size neighbouring points of [0, n) at a time, concurrently,
// to group(i, m, works), which computes points i to i + m - 1 side by side,
// point i + k in the scratch record *works[k] with ErrorFlag 0. Returns the
// lowest index whose point set ErrorFlag, or n when none did. `grain`: points
// per task at least.
template <std::size_t Size, class Group>
std::size_t ForEachGridGroup(std::size_t n, std::size_t grain, RunProgress* progress, const Group& group) {
    std::atomic<std::size_t> firstFailure{n};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, grain), [&](const tbb::blocked_range<std::size_t>& r) {
        std::vector<RunState> scratch(Size, RunState(-1));
        RunState* works[Size];
        for (std::size_t k = 0; k < Size; ++k) works[k] = &scratch[k];
        for (std::size_t i = r.begin(); i < r.end();) {
            const std::size_t m = std::min(Size, r.end() - i);
            for (std::size_t k = 0; k < m; ++k) works[k]->ErrorFlag = 0;
            group(i, m, works);
            for (std::size_t k = 0; k < m; ++k) {
                if (works[k]->ErrorFlag == 0) continue;
                std::size_t seen = firstFailure.load();
                while (i + k < seen && !firstFailure.compare_exchange_weak(seen, i + k)) {
                }
                break;  // later points of the group cannot come first
            }
            i += m;
        }
        if (progress != nullptr) progress->done += r.size();
    });
    return firstFailure.load();
}

// Marks the run failed with the description of point `failed`, computed
// again on its own; nothing when `failed` is n.
template <class Point>
void FailAtGridPoint(RunState& state, std::size_t failed, std::size_t n, const Point& point) {
    if (failed == n) return;
    RunState work(-1);
    point(failed, work);
    FailRun(state, work.ErrorWhere);
}
