// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The grid points of a diagram after its saturation search depend only on
// their own temperature, so they are computed on every core the run may use.
// Each point works in a scratch record of its own and writes only its own
// index of the arrays: the results do not depend on the number of threads.

#include <atomic>
#include <cstddef>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "run_progress.h"
#include "run_records.h"

// Calls point(i, work) for every i in [0, n), concurrently, `work` being a
// scratch record with ErrorFlag 0. Returns the lowest index whose point set
// ErrorFlag, or n when none did. `grain`: points per task at least.
template <class Point>
std::size_t ForEachGridPoint(std::size_t n, std::size_t grain, RunProgress* progress, const Point& point) {
    std::atomic<std::size_t> firstFailure{n};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, grain), [&](const tbb::blocked_range<std::size_t>& r) {
        RunState work(-1);
        for (std::size_t i = r.begin(); i != r.end(); ++i) {
            work.ErrorFlag = 0;
            point(i, work);
            if (work.ErrorFlag != 0) {
                std::size_t seen = firstFailure.load();
                while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
                }
            }
        }
        if (progress != nullptr) progress->done += r.size();
    });
    return firstFailure.load();
}

// ForEachGridPoint with neighbouring points handed out two at a time to
// pair(i, i + 1, work1, work2), which computes both as point would, side by
// side; a point left over goes to point alone.
template <class Point, class Pair>
std::size_t ForEachGridPair(std::size_t n, std::size_t grain, RunProgress* progress, const Point& point,
                            const Pair& pair) {
    std::atomic<std::size_t> firstFailure{n};
    const auto failedAt = [&](std::size_t i) {
        std::size_t seen = firstFailure.load();
        while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
        }
    };
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, grain), [&](const tbb::blocked_range<std::size_t>& r) {
        RunState work1(-1), work2(-1);
        std::size_t i = r.begin();
        for (; i + 1 < r.end(); i += 2) {
            work1.ErrorFlag = 0;
            work2.ErrorFlag = 0;
            pair(i, i + 1, work1, work2);
            if (work1.ErrorFlag != 0) failedAt(i);
            if (work2.ErrorFlag != 0) failedAt(i + 1);
        }
        if (i < r.end()) {
            work1.ErrorFlag = 0;
            point(i, work1);
            if (work1.ErrorFlag != 0) failedAt(i);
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
