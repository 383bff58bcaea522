// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the module that the command line loads to write a figure.

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <memory>

#include "deviation_chart.h"
#include "energy_chart.h"
#include "figure_file.h"
#include "panels_chart.h"

namespace {

// The reason in `error`, cut to its size; 1.
int failed(const QString& reason, char* error, std::size_t errorSize) {
    const QByteArray text = reason.toLocal8Bit();
    if (errorSize > 0) {
        const std::size_t n = std::min(errorSize - 1, static_cast<std::size_t>(text.size()));
        std::memcpy(error, text.constData(), n);
        error[n] = '\0';
    }
    return 1;
}

// An application of its own on the offscreen platform, since there may be no
// display at all; none when one is running already.
std::unique_ptr<QApplication> offscreenApplication() {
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
    return app;
}

}  // namespace

// The module's entry.
extern "C" __attribute__((visibility("default"))) int barovane_write_figure(const FigureRequest* request, char* error,
                                                                            std::size_t errorSize) {
    const auto app = offscreenApplication();
    QString reason;
    if (writeFigureFile(*request, &reason))
        return 0;
    return failed(reason, error, errorSize);
}

// The entry for the deviation chart of a model against measured data.
extern "C" __attribute__((visibility("default"))) int barovane_write_deviation_figure(const DeviationRequest* request,
                                                                                      char* error,
                                                                                      std::size_t errorSize) {
    const auto app = offscreenApplication();
    QString reason;
    if (writeDeviationChart(*request, &reason))
        return 0;
    return failed(reason, error, errorSize);
}

// The entry for the P-h and T-s charts.
extern "C" __attribute__((visibility("default"))) int barovane_write_energy_figure(const EnergyFigureRequest* request,
                                                                                   char* error, std::size_t errorSize) {
    const auto app = offscreenApplication();
    QString reason;
    if (writeEnergyChart(*request, &reason))
        return 0;
    return failed(reason, error, errorSize);
}

// The entry for several views of one run in one figure.
extern "C" __attribute__((visibility("default"))) int barovane_write_panels_figure(const PanelsFigureRequest* request,
                                                                                   char* error, std::size_t errorSize) {
    const auto app = offscreenApplication();
    QString reason;
    if (writePanelsFigure(*request, &reason))
        return 0;
    return failed(reason, error, errorSize);
}
