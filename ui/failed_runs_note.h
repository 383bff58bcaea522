// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The members of a family that failed, said in the results window that
// draws the others, as the command line says them.

#include <string>
#include <vector>

class QLabel;
class QWidget;

// One failed member: its constant as typed into the run ("Tin = 150 K") and
// the run's failure line.
struct FailedRun {
    std::string constant;
    std::string reason;
};

// A red line above the chart, "Not drawn: Tin = 5 K: <reason>" (the first
// failure, and how many more), the whole list in its tooltip. Nothing for
// no failures.
QLabel* addFailedRunsNote(QWidget* window, const std::vector<FailedRun>& failed);
