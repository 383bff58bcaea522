// SPDX-License-Identifier: GPL-3.0-or-later
// "Save setup…" and "Open setup…" in the results window, driven through the
// retry loop as a user would.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "equation_curves.h"
#include "figure_module.h"
#include "figure_settings_dialog.h"
#include "file_actions.h"
#include "open_setup.h"
#include "reference_runs.h"
#include "results_window.h"
#include "retry_loop.h"

namespace {

// Plays the user: hands each visible window to `act` on every tick.
class User {
public:
    // The timer's callback gives `act` only the first visible top-level window it finds on each
    // tick, so each tick acts on one window. The User must live until the retry loop returns,
    // because the callback captures `this`.
    explicit User(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible()) {
                    act_(w);
                    return;
                }
            }
        });
        // With an interval of zero, the timer fires on every pass of the event loop once pending
        // events are handled, so the user answers each window as soon as it shows.
        timer_.start(0);
    }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

// Buttons are looked up by object name among all of the window's descendants. A failed ASSERT here
// returns only from `press`, with the button's name in the message.
void press(QWidget* window, const char* button) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// The start window carries either a run button or an OK button, and `enter` presses whichever
// exists, preferring "run_button".
void enter(QWidget* input) {
    press(input, input->findChild<QAbstractButton*>(QStringLiteral("run_button")) ? "run_button" : "ok_button");
}

// Any visible window that is not the start window is taken to be a results window.
bool isInput(const QWidget* w) { return w->objectName() == QLatin1String("start_window"); }

// Either the visible text or the object name matches, so callers may name an action either way.
// The result is nullptr when no action in the context menu matches.
QAction* menuAction(const ChartFigure& fig, const QString& text) {
    for (QAction* a : fig.contextMenu()->findChildren<QAction*>())
        if (a->text() == text || a->objectName() == text) return a;
    return nullptr;
}

// An unreadable or missing file gives an empty array, which is why the test checks that "a" is
// non-empty before comparing it with "b".
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The dialogs answer with these paths.
struct Dialogs {
    // `figure` answers figure saves, `setup` answers "Save setup", and `opened` answers the open
    // dialog; the test changes them between steps.
    QString figure, setup, opened;
    Dialogs() {
        // Only the dialog titled "Save setup" gets the setup path; every other save dialog gets
        // the figure path.
        setSaveDialog([this](QWidget*, const SaveDialogSettings& s) -> std::optional<QString> {
            return s.title == QLatin1String("Save setup") ? setup : figure;
        });
        setOpenSetupDialog([this](QWidget*) -> std::optional<QString> { return opened; });
        // The settings hook keeps the current settings and changes only size, font scale and
        // title. The font scale of 1.3 is what the saved setup is later checked for.
        setFigureSettingsAsk([](QWidget*, const FigureSettings& current, const QString&) -> std::optional<FigureSettings> {
            FigureSettings s = current;
            s.widthIn = 8;
            s.heightIn = 4.5;
            s.fontScale = 1.3;
            s.title = FigureSettings::Title::Run;
            return s;
        });
    }
    // The hooks capture `this`, so they are replaced with empty functions before this object goes
    // away.
    ~Dialogs() {
        setSaveDialog({});
        setOpenSetupDialog({});
        setFigureSettingsAsk({});
    }
};

// A window made up in every way a setup keeps, saved as a figure and a
// setup, then opened again: Save Fig writes the same bytes.
TEST(SetupWindow, AnOpenedSetupSavesTheSameFigure) {
    // Each format runs the whole scenario in its own temporary directory, with its own hooks.
    for (const char* format : {"png", "svg"}) {
        QTemporaryDir dir;
        Dialogs dialogs;
        dialogs.setup = dir.filePath(QStringLiteral("chart.json"));
        // Opening reads back the very file that "Save setup" has just written.
        dialogs.opened = dialogs.setup;
        RunInputs inputs = lastMethaneRun(60);
        int results = 0;
        QString shownTitle;
        // The results windows are answered in order. The first keeps its run and retries, the
        // second is styled, saved and then opens its setup, and the third, made from the opened
        // setup, saves again and quits.
        User user([&](QWidget* w) {
            if (isInput(w)) {
                // The second run beside the first one, kept.
                if (auto* tin = w->findChild<QLineEdit*>(QStringLiteral("Tin_in")); tin && results == 1)
                    tin->setText(QStringLiteral("140"));
                enter(w);
                return;
            }
            auto* window = qobject_cast<ResultsWindow*>(w);
            ASSERT_NE(window, nullptr);
            // `figure()` gives a const reference, but triggering actions and setting the view need
            // a mutable figure.
            auto& fig = const_cast<ChartFigure&>(*window->figure());
            ++results;
            if (results == 1) {
                // Keeping the first run is what later puts exactly one kept run, with the first
                // run's Tin, into the setup.
                menuAction(fig, QStringLiteral("Keep for comparison"))->trigger();
                press(w, "retry_button");
            } else if (results == 2) {
                menuAction(fig, QStringLiteral("units_eur"))->trigger();
                menuAction(fig, QStringLiteral("translation_peneloux"))->trigger();
                fig.equations()->switchOn({Equation::SoaveRedlichKwong});
                fig.overlays()->switchOn({ChartOverlays::Kind::Dome, ChartOverlays::Kind::Critical});
                menuAction(fig, QStringLiteral("Logarithmic volume axis"))->trigger();
                // This runs the settings hook installed by Dialogs.
                menuAction(fig, QStringLiteral("Figure settings…"))->trigger();
                // The second argument is the upper volume bound, later read back as `view->xHi` =
                // 8.
                fig.setView(0.04, 8, 2, 55);  // as a zoom would leave it
                dialogs.figure = dir.filePath(QStringLiteral("a.") + QLatin1String(format));
                press(w, "save_button");
                menuAction(fig, QStringLiteral("save_setup_action"))->trigger();
                // Opening the setup is expected to bring up a third results window, which is
                // counted at the end.
                menuAction(fig, QStringLiteral("open_setup_action"))->trigger();
            } else {
                // The opened window must show the same checked menu states as before.
                EXPECT_TRUE(menuAction(fig, QStringLiteral("translation_peneloux"))->isChecked());
                EXPECT_TRUE(menuAction(fig, QStringLiteral("Logarithmic volume axis"))->isChecked());
                dialogs.figure = dir.filePath(QStringLiteral("b.") + QLatin1String(format));
                press(w, "save_button");
                // Saved again unchanged: the same setup.
                dialogs.setup = dir.filePath(QStringLiteral("again.json"));
                menuAction(fig, QStringLiteral("save_setup_action"))->trigger();
                press(w, "quit_button");
            }
        });
        std::ostringstream diagnostics;
        runRetryLoop(inputs, diagnostics);
        // There are three windows: the first run, the second run at Tin = 140, and the one rebuilt
        // from the opened setup.
        EXPECT_EQ(results, 3) << format;
        const QByteArray a = bytesOf(dir.filePath(QStringLiteral("a.") + QLatin1String(format)));
        EXPECT_FALSE(a.isEmpty()) << format;
        EXPECT_TRUE(a == bytesOf(dir.filePath(QStringLiteral("b.") + QLatin1String(format)))) << format;
        // Saving the reopened window's setup must also give the same bytes.
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("chart.json"))), bytesOf(dir.filePath(QStringLiteral("again.json"))));
        // Everything the window was given is in the setup.
        const SetupRead saved = readSetupFile(dir.filePath(QStringLiteral("chart.json")).toStdString());
        ASSERT_TRUE(saved.setup) << saved.problem;
        const ChartSetup& s = *saved.setup;
        EXPECT_EQ(s.inputs.Tin, 140);
        ASSERT_EQ(s.kept.size(), 1u);
        // The kept run carries the first run's temperature, taken from Tin_last of the same
        // inputs.
        EXPECT_EQ(s.kept[0].inputs.Tin, *lastMethaneRun(60).Tin_last);
        EXPECT_EQ(s.compare, std::vector<Equation>{Equation::SoaveRedlichKwong});
        EXPECT_EQ(s.overlays, unsigned{DrawDome | DrawCritical});
        EXPECT_EQ(s.translation, TranslationMethod::Peneloux);
        EXPECT_EQ(s.units.T->fileName, "degC");
        EXPECT_TRUE(s.logVolume);
        ASSERT_TRUE(s.view);
        EXPECT_EQ(s.view->xHi, 8);
        EXPECT_EQ(s.figure.fontScale, 1.3);
        // Nothing may be written to the loop's diagnostics stream in the whole scenario.
        EXPECT_EQ(diagnostics.str(), "");
    }
}

// A bad setup leaves the window as it was, says why in it and on stderr.
TEST(SetupWindow, ABadSetupIsRefusedInTheWindow) {
    QTemporaryDir dir;
    Dialogs dialogs;
    dialogs.opened = dir.filePath(QStringLiteral("bad.json"));
    QFile bad(dialogs.opened);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Only the version is wrong here, and the expected message names the version field.
    bad.write(R"({"version": 2, "run": {}})");
    bad.close();
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    QString said;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            enter(w);
            return;
        }
        ++results;
        auto& fig = const_cast<ChartFigure&>(*qobject_cast<ResultsWindow*>(w)->figure());
        std::stringstream err;
        // std::cerr is pointed at a string stream while the bad setup is opened and restored
        // before any check, so later output reaches the real stream.
        auto* old = std::cerr.rdbuf(err.rdbuf());
        menuAction(fig, QStringLiteral("open_setup_action"))->trigger();
        std::cerr.rdbuf(old);
        // The refused setup must leave this window open and unchanged.
        EXPECT_TRUE(w->isVisible());
        auto* label = w->findChild<QLabel*>(QStringLiteral("problem_label"));
        ASSERT_NE(label, nullptr);
        said = label->text();
        // stderr gets exactly the text shown in the label, plus one newline.
        EXPECT_EQ(err.str(), said.toStdString() + "\n");
        press(w, "quit_button");
    });
    std::ostringstream diagnostics;
    runRetryLoop(inputs, diagnostics);
    // Only one results window appears, since the refused open makes no new one.
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Open setup: \"") + dialogs.opened + QStringLiteral("\": version: unknown version 2")))
        << said.toStdString();
}

}  // namespace
