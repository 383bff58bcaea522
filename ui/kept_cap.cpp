// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_cap.h"

#include <QLabel>
#include <iostream>

#include "equation_of_state.h"
#include "number_text.h"
#include "window_style.h"

namespace {

WholeNumber pointsOf(const KeptRuns& runs) {
    WholeNumber points = 0;
    for (const KeptRun& k : runs) points += k.inputs->div + 1;
    return points;
}

constexpr int NotePoints = 9;  // as the note of failed runs
constexpr int NoteX = 50;      // px, the chart's left edge
constexpr int NoteY = 55;      // px, under the header row, above the chart

}  // namespace

std::optional<std::string> keptCapProblem(const KeptRuns& kept, const KeptRuns& adding) {
    const WholeNumber points = pointsOf(kept) + pointsOf(adding);
    if (points <= MaxFamilyPoints) return std::nullopt;
    return "kept curves would hold " + wholeNumberText(points) + " points, more than the " +
           wholeNumberText(MaxFamilyPoints) + " a chart holds: Forget kept curves first";
}

void showKeepRefused(QWidget* window, const std::string& problem) {
    const QString line = QStringLiteral("Keep for comparison: ") + QString::fromStdString(problem);
    std::cerr << line.toStdString() << std::endl;
    auto* note = window->findChild<QLabel*>(QStringLiteral("keep_refused"));
    if (!note) {
        note = new QLabel(window);
        note->setObjectName(QStringLiteral("keep_refused"));
        note->setFont(window_style::textFont(NotePoints));
        note->setTextFormat(Qt::PlainText);
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, QColor(QStringLiteral("red")));
        note->setPalette(palette);
        note->setGeometry(NoteX, NoteY, window->width() - 2 * NoteX, note->fontMetrics().height());
    }
    note->setToolTip(line);
    note->setText(note->fontMetrics().elidedText(line, Qt::ElideRight, note->width()));
    note->show();
    note->raise();
}
