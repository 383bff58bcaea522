// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window action's refusal shown in the window as well as on stderr: what
// the action writes to std::cerr while an echo lives is kept, and its last
// line goes to a label of the window.

#include <iostream>
#include <streambuf>
#include <string>

class QWidget;

class ProblemEcho : public std::streambuf {
public:
    ProblemEcho();
    ~ProblemEcho() override;
    ProblemEcho(const ProblemEcho&) = delete;
    ProblemEcho& operator=(const ProblemEcho&) = delete;

    // The last line written, without its line feed; empty if none.
    std::string lastLine() const;

protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    std::streambuf* original_;
    std::string said_;
};

// The label "problem_label" of `window` at `y` says `text`, or hides when it is empty.
void showProblem(QWidget* window, const std::string& text, int y);

class QString;

// A results window's refused action said in the line above its chart, and on
// stderr: `line` names the action, what failed and the text or path involved.
void showActionRefused(QWidget* window, const QString& line);
// That line taken away again, once an action succeeds.
void hideActionRefused(QWidget* window);
