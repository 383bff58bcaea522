// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include "huge_pages.h"

// The one application object of a benchmark that builds windows, drawn
// offscreen, the heap set up as the desktop program sets it up. Made and
// destroyed by BAROVANE_OFFSCREEN_BENCHMARK_MAIN: left to the exit handlers,
// it would be destroyed after Qt's own statics (its pointing devices) and crash.
inline QApplication*& offscreenInstance() {
    static QApplication* instance = nullptr;
    return instance;
}

inline QApplication& offscreenApp() { return *offscreenInstance(); }

inline int runOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    keepLargeBlocksOnHugePages();
    QApplication app(argc, argv);
    // Between the windows of the retry loop none is open.
    QApplication::setQuitOnLastWindowClosed(false);
    offscreenInstance() = &app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    offscreenInstance() = nullptr;
    return 0;
}

#define BAROVANE_OFFSCREEN_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
