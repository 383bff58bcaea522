// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_problem.h"

#include <QLabel>
#include <QWidget>

#include "window_style.h"

ProblemEcho::ProblemEcho() : original_(std::cerr.rdbuf(this)) {}

ProblemEcho::~ProblemEcho() { std::cerr.rdbuf(original_); }

std::string ProblemEcho::lastLine() const {
    std::string s = said_;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const std::size_t line = s.rfind('\n');
    return line == std::string::npos ? s : s.substr(line + 1);
}

int ProblemEcho::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    said_.push_back(static_cast<char>(c));
    return original_->sputc(static_cast<char>(c));
}

std::streamsize ProblemEcho::xsputn(const char* s, std::streamsize n) {
    said_.append(s, static_cast<std::size_t>(n));
    return original_->sputn(s, n);
}

int ProblemEcho::sync() { return original_->pubsync(); }

void showProblem(QWidget* window, const std::string& text, int y) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("problem_label"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = window_style::addLabel(window, "problem_label", QString(), {10, y}, 40, window_style::textFont(9));
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #a00000"));
        label->resize(window->width() - 20, 30);
    }
    label->move(10, y);
    label->setText(QString::fromStdString(text));
    label->setVisible(!text.empty());
    label->raise();
}
