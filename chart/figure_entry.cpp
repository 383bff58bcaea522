// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the module that the command line loads to write a figure.

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <memory>

#include "figure_file.h"

// The module's entry: an application of its own on the offscreen platform,
// since there may be no display at all.
extern "C" __attribute__((visibility("default"))) int barovane_write_figure(const FigureRequest* request, char* error,
                                                                            std::size_t errorSize) {
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        // Qt's notes about the session (no runtime folder, no display) are
        // not the command line's to print; a failure comes back as `error`.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "barovane-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    QString reason;
    if (writeFigureFile(*request, &reason))
        return 0;
    const QByteArray text = reason.toLocal8Bit();
    if (errorSize > 0) {
        const std::size_t n = std::min(errorSize - 1, static_cast<std::size_t>(text.size()));
        std::memcpy(error, text.constData(), n);
        error[n] = '\0';
    }
    return 1;
}
