// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_problem.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "window_style.h"

// The echo installs itself as cerr's buffer and keeps the one it replaced, so every character is
// forwarded there. Nested echoes must end in reverse order, because each one restores exactly the
// buffer it displaced.
ProblemEcho::ProblemEcho() : original_(std::cerr.rdbuf(this)) {}

ProblemEcho::~ProblemEcho() { std::cerr.rdbuf(original_); }

std::string ProblemEcho::lastLine() const {
    // Trailing line feeds are dropped first, so "a\nb\n\n" yields "b".
    std::string s = said_;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const std::size_t line = s.rfind('\n');
    return line == std::string::npos ? s : s.substr(line + 1);
}

int ProblemEcho::overflow(int c) {
    // EOF is not a character. not_eof reports success without storing or forwarding anything.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    said_.push_back(static_cast<char>(c));
    // The original buffer's result is returned, so a failed write to the real stderr shows as a
    // failure of cerr.
    return original_->sputc(static_cast<char>(c));
}

std::streamsize ProblemEcho::xsputn(const char* s, std::streamsize n) {
    // All n characters are kept, even if the original buffer writes fewer.
    said_.append(s, static_cast<std::size_t>(n));
    return original_->sputn(s, n);
}

int ProblemEcho::sync() { return original_->pubsync(); }

void showProblem(QWidget* window, const std::string& text, int y) {
    // The label is made on the first call and reused afterwards. Later calls only move it and
    // change its text.
    auto* label = window->findChild<QLabel*>(QStringLiteral("problem_label"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = window_style::addLabel(window, "problem_label", QString(), {10, y}, 40, window_style::textFont(9));
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #a00000"));
        // The size is set once, at creation: the window's width less 10 px on each side, and 30 px
        // high.
        label->resize(window->width() - 20, 30);
    }
    label->move(10, y);
    label->setText(QString::fromStdString(text));
    // An empty text hides the label instead of showing a blank one.
    label->setVisible(!text.empty());
    // Raising it keeps the label above siblings made after it.
    label->raise();
}

namespace {

constexpr int NotePoints = 9;  // as the note of failed runs
constexpr int NoteX = 50;      // px, the chart's left edge
constexpr int NoteY = 55;      // px, under the header row, above the chart
const auto RefusedName = QStringLiteral("action_refused");

}  // namespace

void showActionRefused(QWidget* window, const QString& line) {
    // endl flushes the line. While a ProblemEcho is installed, the line is also recorded there.
    std::cerr << line.toStdString() << std::endl;
    auto* note = window->findChild<QLabel*>(RefusedName, Qt::FindDirectChildrenOnly);
    if (!note) {
        note = new QLabel(window);
        note->setObjectName(RefusedName);
        note->setFont(window_style::textFont(NotePoints));
        note->setTextFormat(Qt::PlainText);
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, QColor(QStringLiteral("red")));
        note->setPalette(palette);
        // The geometry is set only at creation: NoteX margins on both sides, one text line high.
        note->setGeometry(NoteX, NoteY, window->width() - 2 * NoteX, note->fontMetrics().height());
    }
    note->setToolTip(line);
    // A line too long for the label ends in an ellipsis; the tooltip keeps it whole.
    note->setText(note->fontMetrics().elidedText(line, Qt::ElideRight, note->width()));
    note->show();
    note->raise();
}

void hideActionRefused(QWidget* window) {
    if (auto* note = window->findChild<QLabel*>(RefusedName, Qt::FindDirectChildrenOnly)) note->hide();
}
