// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_cap.h"

#include <QString>

#include "equation_of_state.h"
#include "number_text.h"
#include "window_problem.h"

namespace {

// Counts div + 1 points per run: runs with div 99 and 49 give 100 + 50 = 150.
WholeNumber pointsOf(const KeptRuns& runs) {
    WholeNumber points = 0;
    for (const KeptRun& k : runs) points += k.inputs->div + 1;
    return points;
}

}  // namespace

// kept and adding are summed before the test, and a total exactly at MaxFamilyPoints is still
// allowed.
std::optional<std::string> keptCapProblem(const KeptRuns& kept, const KeptRuns& adding) {
    const WholeNumber points = pointsOf(kept) + pointsOf(adding);
    if (points <= MaxFamilyPoints) return std::nullopt;
    return "kept curves would hold " + wholeNumberText(points) + " points, more than the " +
           wholeNumberText(MaxFamilyPoints) + " a chart holds: Forget kept curves first";
}

void showKeepRefused(QWidget* window, const std::string& problem) {
    showActionRefused(window, QStringLiteral("Keep for comparison: ") + QString::fromStdString(problem));
}
