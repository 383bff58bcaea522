// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <csignal>
#include <iostream>

#include "huge_pages.h"
#include "retry_loop.h"
#include "standard_descriptors.h"

int main(int argc, char** argv) {
    // Else the display connection may become descriptor 2, and our
    // diagnostics and Qt's warnings would be written into it.
    takeClosedStandardDescriptors();
    // A file-size limit then fails a save with a reason on stderr, instead of
    // killing the program with its windows.
    std::signal(SIGXFSZ, SIG_IGN);
    // A million-point chart allocates and frees blocks of megabytes at every
    // replot: keep them, on huge pages, instead of faulting them in each time.
    keepLargeBlocksOnHugePages();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(BAROVANE_VERSION));
    // Lets the desktop match our windows to the installed menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(BAROVANE_APP_ID));
    QIcon icon;
    for (const char* size : {"48", "128", "256"}) {
        icon.addFile(QStringLiteral(":/icons/barovane-%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);
    // Between the two windows none is open; that is no reason to stop.
    QApplication::setQuitOnLastWindowClosed(false);
    RunInputs inputs;
    runRetryLoop(inputs, std::cerr);
    return 0;
}
