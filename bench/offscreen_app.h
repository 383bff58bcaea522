// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include "huge_pages.h"

// The one application object of a benchmark that builds windows: drawn
// offscreen, the heap set up as the desktop program sets it up.
inline QApplication& offscreenApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    [[maybe_unused]] static const bool heap = (keepLargeBlocksOnHugePages(), true);
    static QApplication instance(argc, argv);
    // Between the windows of the retry loop none is open.
    QApplication::setQuitOnLastWindowClosed(false);
    return instance;
}
