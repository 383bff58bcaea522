// SPDX-License-Identifier: GPL-3.0-or-later
#include "failed_runs_note.h"

#include <QLabel>

#include "window_style.h"

namespace {

constexpr int NotePoints = 9;  // a line between the header and the chart
constexpr int NoteX = 50;      // px, the chart's left edge
constexpr int NoteY = 55;      // px, under the header row, above the chart

QString lineOf(const FailedRun& run) { return QString::fromStdString(run.constant + ": " + run.reason); }

}  // namespace

QLabel* addFailedRunsNote(QWidget* window, const std::vector<FailedRun>& failed) {
    if (failed.empty()) return nullptr;
    QString text = QStringLiteral("Not drawn: ") + lineOf(failed.front());
    if (failed.size() > 1) text += QStringLiteral(" (and %1 more)").arg(failed.size() - 1);
    QStringList all;
    for (const FailedRun& run : failed) all << lineOf(run);
    auto* note = new QLabel(window);
    note->setObjectName(QStringLiteral("failed_runs"));
    note->setFont(window_style::textFont(NotePoints));
    note->setTextFormat(Qt::PlainText);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("red")));
    note->setPalette(palette);
    note->setToolTip(all.join(QLatin1Char('\n')));
    note->setGeometry(NoteX, NoteY, window->width() - 2 * NoteX, note->fontMetrics().height());
    // Elided at the right, never cut mid-glyph; the tooltip has it whole.
    note->setText(note->fontMetrics().elidedText(text, Qt::ElideRight, note->width()));
    note->show();
    return note;
}
