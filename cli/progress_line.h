// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A progress line for long runs on a terminal: percentage and points per
// second, redrawn in place on another thread until the run is done.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

#include "run_progress.h"

class ProgressLine {
public:
    // Shows nothing for the first half second, so short runs stay silent.
    ProgressLine(std::ostream& terminal, const RunProgress& progress);
    // Stops the line and clears it.
    ~ProgressLine();

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    void draw(std::chrono::steady_clock::time_point start);

    std::ostream& terminal_;
    const RunProgress& progress_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    bool drawn_ = false;
    std::thread thread_;
};
