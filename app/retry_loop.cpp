// SPDX-License-Identifier: GPL-3.0-or-later
#include "retry_loop.h"

#include <QEventLoop>
#include <QObject>

#include "huge_pages.h"
#include "input_window.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

// Shows the window and waits in an event loop of its own until it is gone.
void runUntilDestroyed(QWidget* window) {
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

}  // namespace

int runRetryLoop(RunInputs& inputs, std::ostream& diagnostics) {
    int RetryFlag = 1;
    int runs = 0;
    while (RetryFlag == 1) {
        bool ranToEnd = false;
        auto* input = new InputWindow(inputs);
        QObject::connect(input, &InputWindow::runAccepted, [&ranToEnd] { ranToEnd = true; });
        runUntilDestroyed(input);
        if (!ranToEnd) {
            // Closed by the window manager before RUN: the user is done.
            break;
        }

        {
            const DiagramRun run = RunDiagram(inputs, diagnostics);
            ++runs;

            auto* results = new ResultsWindow(inputs, run.state);
            // retry and end; a close through the window manager leaves the flag at 1.
            QObject::connect(results, &ResultsWindow::retryPressed, [&RetryFlag] { RetryFlag = 1; });
            QObject::connect(results, &ResultsWindow::quitPressed, [&RetryFlag] { RetryFlag = 0; });
            runUntilDestroyed(results);
        }
        // The heap kept the run's and the chart's blocks for fast replots;
        // with the window gone they go back to the system.
        giveBackFreeMemory();
    }
    return runs;
}
