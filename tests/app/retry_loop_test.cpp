// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

#include "reference_runs.h"
#include "retry_loop.h"

namespace {

// Plays the user: on each tick hands the visible window, if any, to `act`.
// Both windows are built and destroyed inside runRetryLoop, so they are found
// among the top-level widgets.
class User {
public:
    explicit User(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible()) {
                    act_(w);
                    return;
                }
            }
        });
        timer_.start(0);
    }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

void press(QWidget* window, const char* button) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// OK ? first, then RUN once the type fields are there.
void enter(QWidget* input) {
    press(input, input->findChild<QAbstractButton*>(QStringLiteral("run_button")) ? "run_button" : "ok_button");
}

bool isInput(const QWidget* w) { return w->objectName() == QLatin1String("start_window"); }

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(RetryLoop, HundredRetriesThenQuitLeaveNoWidgetBehind) {
    settle();
    const qsizetype baseline = QApplication::allWidgets().size();
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    qsizetype peak = 0;
    User user([&](QWidget* w) {
        peak = std::max(peak, QApplication::allWidgets().size());
        if (isInput(w)) {
            enter(w);
        } else {
            ++results;
            press(w, results <= 100 ? "retry_button" : "quit_button");
        }
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 101);
    EXPECT_EQ(results, 101);
    EXPECT_EQ(diagnostics.str(), "");
    EXPECT_EQ(inputs.TypeSelect, 1);
    EXPECT_EQ(inputs.Tc, 190.6);
    settle();
    EXPECT_EQ(QApplication::allWidgets().size(), baseline);
    EXPECT_GT(peak, baseline);
}

TEST(RetryLoop, ClosingTheFirstInputWindowEndsWithoutARun) {
    RunInputs inputs;
    User user([](QWidget* w) { w->close(); });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 0);
    EXPECT_EQ(diagnostics.str(), "");
}

TEST(RetryLoop, ClosingResultsWindowStartsNextPassWithLastInputs) {
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    QString tcShown;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            if (results == 1 && tcShown.isEmpty()) {
                tcShown = w->findChild<QWidget*>(QStringLiteral("Tc_in"))->property("text").toString();
            }
            enter(w);
        } else if (++results == 1) {
            w->close();  // the window manager's close control
        } else {
            press(w, "quit_button");
        }
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 2);
    EXPECT_EQ(tcShown, QStringLiteral("190.6"));
}

TEST(RetryLoop, RefusedRunStillReachesResultsAndNextRunStartsClean) {
    RunInputs inputs = lastMethaneRun(10);
    inputs.div_last = 0;  // refused by the run driver
    int results = 0;
    bool errorShown = false, chartShownAfter = false;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            if (results == 1 && !w->findChild<QAbstractButton*>(QStringLiteral("run_button"))) {
                press(w, "ok_button");
                w->findChild<QWidget*>(QStringLiteral("div_in"))->setProperty("text", QStringLiteral("10"));
                return;
            }
            enter(w);
            return;
        }
        if (++results == 1) {
            errorShown = w->findChild<QWidget*>(QStringLiteral("Error_label")) != nullptr;
            press(w, "retry_button");
        } else {
            chartShownAfter = w->findChild<QWidget*>(QStringLiteral("save_button")) != nullptr;
            press(w, "quit_button");
        }
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 2);
    EXPECT_TRUE(errorShown);
    EXPECT_TRUE(chartShownAfter);
    EXPECT_NE(diagnostics.str().find("div"), std::string::npos);
}

}  // namespace
