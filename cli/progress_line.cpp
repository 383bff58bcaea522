// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress_line.h"

#include <cstdio>
#include <string>

namespace {

// Silent this long, then redrawn this often.
constexpr std::chrono::milliseconds Quiet{500};
// A constructor starts a thread that stays silent for Quiet, then prints the percentage and rate
// every Redraw until the destructor sets finished_ under the mutex, wakes the thread, joins it and
// erases the line if one was drawn. The run updates the shared RunProgress counters, and this
// thread only reads them.
constexpr std::chrono::milliseconds Redraw{200};

}  // namespace

ProgressLine::ProgressLine(std::ostream& terminal, const RunProgress& progress)
    : terminal_(terminal), progress_(progress) {
    const auto start = std::chrono::steady_clock::now();
    // The start is taken before the thread exists, so the rate counts from construction.
    thread_ = std::thread([this, start] { draw(start); });
}

ProgressLine::~ProgressLine() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (drawn_) {
        terminal_ << "\r\033[K" << std::flush;
    }
}

void ProgressLine::draw(std::chrono::steady_clock::time_point start) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, Quiet, [this] { return finished_; })) return;
    do {
        const std::size_t total = progress_.total.load();
        // Inside a do-while, continue jumps to the condition, so the thread still waits Redraw
        // before checking again.
        if (total == 0) continue;  // no grid counted yet
        const std::size_t done = progress_.done.load();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char text[128];
        // For example, done 250 of total 1000 after 0.5 s prints " 25% of 1000 points, 500
        // points/s".
        std::snprintf(text, sizeof text, "\rbarovane-cli: %3.0f%% of %zu points, %.0f points/s\033[K",
                      100.0 * static_cast<double>(done) / static_cast<double>(total), total,
                      static_cast<double>(done) / seconds);
        terminal_ << text << std::flush;
        drawn_ = true;
    } while (!wake_.wait_for(lock, Redraw, [this] { return finished_; }));
}
