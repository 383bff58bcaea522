// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window that shows one run: the substance, then the chart with the
// constant and the equilibrium values of the data type, or "Error!!" when
// the run failed, and the buttons Save Fig, Export Data, ReTRY and QUIT.

#include <QWidget>
#include <memory>

#include "run_records.h"

class ChartFigure;

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    // `inputs` and `state` must outlive the window. The window deletes itself
    // on close.
    ResultsWindow(const RunInputs& inputs, const RunState& state, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // The chart of a run without error, else null.
    const ChartFigure* figure() const { return fig_.get(); }

signals:
    // Sent by ReTRY and QUIT just before the window closes.
    void retryPressed();
    void quitPressed();

private:
    void addResultRows();

    const RunInputs& inputs_;
    const RunState& state_;
    std::unique_ptr<ChartFigure> fig_;  // kept for Save Fig while the window lives
};
