// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>

// How far a run's grid has come, for a progress display on another thread.
struct RunProgress {
    std::atomic<std::size_t> done{0};   // grid points computed
    std::atomic<std::size_t> total{0};  // grid points the run computes in parallel
};
