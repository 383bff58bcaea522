// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "family_table.h"
#include "figure_file.h"
#include "file_actions.h"
#include "kept_curves.h"
#include "reference_runs.h"
#include "results_window.h"
#include "retry_loop.h"
#include "run_driver.h"
#include "volume_translation.h"

namespace {

// Plays the user: on each tick hands the visible window, if any, to `act`.
// Both windows are built and destroyed inside runRetryLoop, so they are found
// among the top-level widgets.
class User {
public:
    explicit User(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        // The tick acts on the first visible top-level widget only, so each tick advances at most
        // one window by one step.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible()) {
                    act_(w);
                    return;
                }
            }
        });
        // A zero interval fires whenever the event loop run by runRetryLoop is idle. The user
        // therefore keeps acting until the User object, and with it the timer, is destroyed.
        timer_.start(0);
    }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

void press(QWidget* window, const char* button) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    // A failing ASSERT returns from press only, not from the test, and the message names the
    // missing button.
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// OK ? first, then RUN once the type fields are there.
void enter(QWidget* input) {
    // Each call moves the input window one step: it presses OK while the type fields are absent,
    // then RUN once they are shown.
    press(input, input->findChild<QAbstractButton*>(QStringLiteral("run_button")) ? "run_button" : "ok_button");
}

bool isInput(const QWidget* w) { return w->objectName() == QLatin1String("start_window"); }

// Delivers pending deleteLater requests so that widget counts are taken after the windows have
// really gone.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(RetryLoop, HundredRetriesThenQuitLeaveNoWidgetBehind) {
    settle();
    // The baseline is counted after settle, so widgets already queued for deletion by earlier
    // tests do not inflate it.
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
            // The first 100 results windows press ReTRY and the 101st quits, giving 101 passes in
            // all.
            press(w, results <= 100 ? "retry_button" : "quit_button");
        }
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 101);
    EXPECT_EQ(results, 101);
    EXPECT_EQ(diagnostics.str(), "");
    // The inputs come back holding the values of the last run, here those set by lastMethaneRun.
    EXPECT_EQ(inputs.TypeSelect, 1);
    EXPECT_EQ(inputs.Tc, 190.6);
    settle();
    EXPECT_EQ(QApplication::allWidgets().size(), baseline);
    // This guards the equality above: windows really were built during the loop and then released.
    EXPECT_GT(peak, baseline);
}

TEST(RetryLoop, ClosingTheFirstInputWindowEndsWithoutARun) {
    RunInputs inputs;
    // Closing the first window before any run makes the loop return 0 with nothing written to the
    // diagnostics.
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
            // Tc_in is read once, on the input window that follows the first results window.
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
    // Closing the results window does not end the loop. A second pass follows, and its input
    // window offers the previous Tc of 190.6.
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
            // On the pass after the refused run, this presses OK and then types an accepted
            // division count of 10. The next tick finds RUN and runs.
            if (results == 1 && !w->findChild<QAbstractButton*>(QStringLiteral("run_button"))) {
                press(w, "ok_button");
                w->findChild<QWidget*>(QStringLiteral("div_in"))->setProperty("text", QStringLiteral("10"));
                return;
            }
            enter(w);
            return;
        }
        if (++results == 1) {
            // The refused run still reaches a results window, which shows an error label instead
            // of a chart.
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
    // The refusal is written to the diagnostics and names the div field.
    EXPECT_NE(diagnostics.str().find("div"), std::string::npos);
}

// The entry of the results window's chart menu with this text.
QAction* menuEntry(QWidget* results, const char* text) {
    const auto* window = qobject_cast<ResultsWindow*>(results);
    // Input windows and results windows without a figure give null, so callers can probe any
    // window.
    if (!window || !window->figure())
        return nullptr;
    for (QAction* a : window->figure()->contextMenu()->actions())
        if (a->text() == QLatin1String(text))
            return a;
    return nullptr;
}

void choose(QWidget* results, const char* text) {
    QAction* a = menuEntry(results, text);
    ASSERT_NE(a, nullptr) << text;
    // Checking that the entry is enabled makes choosing a disabled entry fail the test instead of
    // triggering it silently.
    ASSERT_TRUE(a->isEnabled()) << text;
    a->trigger();
}

// This dereferences without checks, so it is only called on results windows that carry a figure.
const ChartFigure& figureOf(QWidget* results) { return *qobject_cast<ResultsWindow*>(results)->figure(); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unreadable or missing file yields empty bytes, so a save that wrote nothing compares
    // unequal to real output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The figure file of the run at `T` with the runs at `kept` beside it.
QByteArray figureBytes(const RunInputs& base, double T, const std::vector<double>& kept, const QString& path) {
    std::ostringstream quiet;
    RunInputs in = base;
    in.Tin = T;
    const RunState state = RunDiagram(in, quiet).state;
    std::vector<RunInputs> keptInputs;
    std::vector<RunState> keptStates;
    for (double k : kept) {
        // Each kept run copies `in`, whose Tin is already T, and then overrides only Tin.
        keptInputs.push_back(in);
        keptInputs.back().Tin = k;
        keptStates.push_back(RunDiagram(keptInputs.back(), quiet).state);
    }
    std::vector<const RunInputs*> ins;
    std::vector<const RunState*> states;
    // The pointer arrays are filled only after both vectors are complete, because push_back can
    // reallocate and leave earlier pointers dangling.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ins.push_back(&keptInputs[i]);
        states.push_back(&keptStates[i]);
    }
    // The local byte array keeps the path's bytes alive for as long as the request holds their
    // pointer.
    const QByteArray file = path.toLocal8Bit();
    FigureRequest request{&in, &state, file.constData(), 0, false, false};
    request.keptInputs = ins.data();
    request.keptStates = states.data();
    request.keptCount = kept.size();
    QString error;
    EXPECT_TRUE(writeFigureFile(request, &error)) << error.toStdString();
    return readAll(path);
}

class Comparison : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The save dialog is replaced with a stub that returns `answer`. Each Save Fig or Export
        // then writes to whatever path the test set beforehand, with no dialog.
        setSaveDialog([this](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(answer); });
    }
    // Restores an empty save-dialog hook after each test.
    void TearDown() override { setSaveDialog({}); }

    // Save Fig of the results window to a new file; its bytes.
    QByteArray saved(QWidget* results) {
        // Each save gets a new numbered name, saved1.png then saved2.png, so two saves in one test
        // cannot overwrite each other.
        answer = dir.filePath(QStringLiteral("saved%1.png").arg(++files));
        press(results, "save_button");
        return readAll(answer);
    }

    QTemporaryDir dir;
    QString answer;
    int files = 0;
};

// Kept at 150 K, the curve is beside the run at 170 K after ReTRY, drawn,
// named and saved as the figure module draws it; forgotten, it is gone from
// that window and the next.
TEST_F(Comparison, KeptCurvesSurviveReTryUntilForgotten) {
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    bool typed = false;
    std::vector<QStringList> legends;
    std::vector<std::size_t> keptCounts;
    QByteArray withKept, afterForget;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            // 170 K is typed once, on the second pass, and only after the type fields, and with
            // them Tin_in, are shown.
            if (results == 1 && !typed && w->findChild<QAbstractButton*>(QStringLiteral("run_button"))) {
                w->findChild<QLineEdit*>(QStringLiteral("Tin_in"))->setText(QStringLiteral("170"));
                typed = true;
            }
            enter(w);
            return;
        }
        ++results;
        keptCounts.push_back(figureOf(w).kept().curves().size());
        legends.push_back(figureOf(w).legend().names());
        if (results == 1) {
            choose(w, "Keep for comparison");
            // After keeping, the same curve cannot be kept twice.
            EXPECT_FALSE(menuEntry(w, "Keep for comparison")->isEnabled());
            press(w, "retry_button");
        } else if (results == 2) {
            withKept = saved(w);
            choose(w, "Forget kept curves");
            EXPECT_TRUE(figureOf(w).kept().curves().empty());
            EXPECT_TRUE(figureOf(w).legend().names().isEmpty());
            afterForget = saved(w);
            press(w, "retry_button");
        } else {
            press(w, "quit_button");
        }
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 3);
    EXPECT_EQ(diagnostics.str(), "");
    // No curve is kept on the first window, the curve at 150 K stands beside the second, and after
    // Forget the third has none.
    EXPECT_EQ(keptCounts, (std::vector<std::size_t>{0, 1, 0}));
    ASSERT_EQ(legends.size(), 3u);
    EXPECT_TRUE(legends[0].isEmpty());
    EXPECT_EQ(legends[1], QStringList({"methane, 150.0 K", "methane, 170.0 K"}));
    EXPECT_TRUE(legends[2].isEmpty());
    // The app's saved figure must match, byte for byte, the figure module's output for the run at
    // 170 K with 150 K kept. The output after Forget must match the run drawn alone.
    EXPECT_EQ(withKept, figureBytes(inputs, 170, {150}, dir.filePath("module-kept.png")));
    EXPECT_EQ(afterForget, figureBytes(inputs, 170, {}, dir.filePath("module-plain.png")));
    EXPECT_NE(withKept, afterForget);
}

// A list in Tin runs once per value into one window, the last in black; its
// table holds each run as a single RUN computes it; kept, the whole family
// stands beside the next run.
TEST_F(Comparison, AFamilyShowsInOneWindowAndIsKeptWhole) {
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    std::vector<QString> tinTyped;
    QString tinShown, tinOffered;
    std::vector<QStringList> legends;
    QByteArray table;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            if (auto* tin = w->findChild<QLineEdit*>(QStringLiteral("Tin_in"))) {
                // Text is typed once per pass, since tinTyped grows by one each time the count of
                // results windows catches up. The list "150:170:3" goes in first, then 180 K.
                if (int(tinTyped.size()) == results) {
                    if (results == 1)
                        tinOffered = tin->text();
                    // "150:170:3" yields three runs at 150, 160 and 170 K, which the first legend
                    // below shows.
                    tinTyped.push_back(results == 0 ? QStringLiteral("150:170:3") : QStringLiteral("180"));
                    tin->setText(tinTyped.back());
                }
            }
            enter(w);
            return;
        }
        ++results;
        legends.push_back(figureOf(w).legend().names());
        if (results == 1) {
            tinShown = w->findChild<QWidget*>(QStringLiteral("Tin_value"))->property("text").toString();
            answer = dir.filePath(QStringLiteral("all.csv"));
            choose(w, "Export All Curves");
            table = readAll(answer);
            choose(w, "Keep for comparison");
            press(w, "retry_button");
        } else {
            press(w, "quit_button");
        }
    });
    std::ostringstream diagnostics;
    // The count is 4, one per run (three family members plus 180 K), although only two results
    // windows appear.
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 4);
    EXPECT_EQ(diagnostics.str(), "");
    // The window shows the last member's Tin, while the next input window offers the typed list
    // again.
    EXPECT_EQ(tinShown, QStringLiteral("170.0"));
    EXPECT_EQ(tinOffered, QStringLiteral("150:170:3"));
    ASSERT_EQ(legends.size(), 2u);
    EXPECT_EQ(legends[0], QStringList({"methane, 150.0 K", "methane, 160.0 K", "methane, 170.0 K"}));
    EXPECT_EQ(legends[1],
              QStringList({"methane, 150.0 K", "methane, 160.0 K", "methane, 170.0 K", "methane, 180.0 K"}));

    std::vector<RunInputs> single;
    std::vector<RunState> states;
    std::ostringstream quiet;
    for (double T : {150.0, 160.0, 170.0}) {
        single.push_back(inputs);
        // Each member is rerun alone under the same type, VP, so the exported table must equal
        // familyCsvText of these single runs.
        single.back().TypeSelect = VP;
        single.back().Tin = T;
        states.push_back(RunDiagram(single.back(), quiet).state);
    }
    std::vector<FamilyCurve> curves;
    for (std::size_t i = 0; i < single.size(); ++i)
        curves.push_back({&single[i], &states[i]});
    EXPECT_EQ(table.toStdString(), familyCsvText(VP, curves));
}

// A member that fails is said in the window over the others, as the command
// line says it, and on stderr as before.
TEST_F(Comparison, AFailedMemberIsSaidInTheWindow) {
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    QString note, tip;
    std::vector<QStringList> legends;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            // The list is typed only on the first pass. A Tin of 1e300 drives the pressure to
            // infinity, so that member fails.
            if (auto* tin = w->findChild<QLineEdit*>(QStringLiteral("Tin_in")); tin && results == 0)
                tin->setText(QStringLiteral("1e300, 150"));
            enter(w);
            return;
        }
        ++results;
        legends.push_back(figureOf(w).legend().names());
        if (const auto* label = w->findChild<QLabel*>(QStringLiteral("failed_runs"))) {
            note = label->text();
            tip = label->toolTip();
        }
        press(w, "quit_button");
    });
    std::ostringstream diagnostics;
    // Two runs count, the failed member and 150 K, yet only one results window is shown.
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 2);
    // The reason appears once on the diagnostics stream. The tooltip prefixes it with the member's
    // Tin, and the label's note starts with "Not drawn:".
    const std::string reason = "non-finite value: Pressure[0] = inf: the model's value there lies outside the range of doubles";
    EXPECT_EQ(diagnostics.str(), reason + "\n");
    EXPECT_EQ(tip.toStdString(), "Tin = 1e+300 K: " + reason);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Not drawn: Tin = 1e+300 K: non-finite value"))) << note.toStdString();
    ASSERT_EQ(legends.size(), 1u);
    EXPECT_TRUE(legends[0].isEmpty());  // the one member left is the run itself
}

}  // namespace

namespace {

// A value below absolute zero once converted is refused, and the line says
// it as it was typed.
TEST(RetryLoop, ARefusedValueIsNamedAsTyped) {
    RunInputs inputs = lastMethaneRun(10);
    int results = 0;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            // On the first input window this presses OK and then types a Celsius value. The next
            // tick finds RUN.
            if (!w->findChild<QAbstractButton*>(QStringLiteral("run_button"))) {
                press(w, "ok_button");
                w->findChild<QWidget*>(QStringLiteral("Tin_in"))->setProperty("text", QStringLiteral("-300 degC"));
                return;
            }
            enter(w);
            return;
        }
        ++results;
        press(w, "quit_button");
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 1);
    // -300 degC converts to -300 + 273.15 = -26.85 K. The line quotes the typed text and then the
    // converted value.
    EXPECT_EQ(diagnostics.str(), "Tin = -300 degC (-26.85 K): must be a positive number\n");
}

}  // namespace

namespace {

// A translation chosen for an isochore computes it again at once, at the
// typed Vin + c, without the input window between; the window still shows
// the typed Vin.
TEST(RetryLoop, ATranslatedIsochoreIsComputedAgainAtVinPlusC) {
    RunInputs inputs = lastMethaneRun(10);
    inputs.TypeSelect = TP;
    // An isochore needs Vin and a temperature span; the units are those noted.
    inputs.Vin_last = 0.1;    // L/mol
    inputs.Tinit_last = 120;  // K
    inputs.Tfin_last = 250;   // K
    int results = 0;
    bool inputBetween = false;
    std::vector<std::vector<double>> pressures;
    std::vector<QString> vinShown;
    User user([&](QWidget* w) {
        if (isInput(w)) {
            // Any input window reached after the first results window would show that the
            // translation did not rerun directly.
            inputBetween = inputBetween || results == 1;
            enter(w);
            return;
        }
        ++results;
        std::vector<double> P;
        // This assumes the first plottable is a QCPCurve and collects its pressure values in
        // stored order.
        for (const QCPCurveData& d : *static_cast<QCPCurve*>(figureOf(w).plot()->plottable(0))->data())
            P.push_back(d.value);
        pressures.push_back(P);
        vinShown.push_back(w->findChild<QLabel*>(QStringLiteral("Vin_value"))->text());
        auto* peneloux = w->findChild<QAction*>(QStringLiteral("translation_peneloux"));
        ASSERT_NE(peneloux, nullptr);
        if (results == 1) {
            // Checking the Peneloux translation triggers the recomputation. The next window is
            // then a results window, and the check stays on there.
            peneloux->trigger();
        } else {
            EXPECT_TRUE(peneloux->isChecked());
            press(w, "quit_button");
        }
    });
    std::ostringstream diagnostics;
    EXPECT_EQ(runRetryLoop(inputs, diagnostics), 2);
    EXPECT_FALSE(inputBetween);
    ASSERT_EQ(pressures.size(), 2u);
    // Both windows show the typed Vin of 0.1, not the shifted volume that was used.
    EXPECT_EQ(vinShown, (std::vector<QString>{"0.1", "0.1"}));
    RunInputs model = inputs;
    // The second run must equal a direct run at the typed Vin plus the Peneloux shift for the
    // compound's Tc, Pc and w.
    model.Vin = 0.1 + PengRobinsonPenelouxShift(inputs.Tc, inputs.Pc, inputs.w);
    std::ostringstream quiet;
    EXPECT_EQ(pressures[1], RunDiagram(model, quiet).state.Pressure);
    // The shift must change the computed pressures, so that the equality above cannot hold by
    // accident.
    EXPECT_NE(pressures[1], pressures[0]);
}

}  // namespace
