// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "peng_robinson.h"
#include "results_window.h"
#include "run_driver.h"
#include "widget_expectations.h"

namespace {

// Fills every field any of the three run types reads, so one helper serves VP, VT and TP tests.
// That covers the constant temperature, pressure and volume, both sweeps and div. The constants
// are the ones the layout tables expect: Tc 190.6 shows as "190.6" and Pc 45 as "45.0".
RunInputs methane(int type) {
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = "methane";
    in.Tc = 190.6;  // K
    in.Pc = 45;     // atm
    in.w = 0.011;
    in.outfile = "methane(V-P)";
    in.Tin = 150;   // K
    in.Pinit = 5;   // atm
    in.Pfin = 60;   // atm
    in.Pin = 45;    // atm
    in.Vin = 0.25;  // L/mol
    in.Tinit = 120; // K
    in.Tfin = 250;  // K
    in.div = 10;
    return in;
}

// Owns at most one ResultsWindow at a time. open copies the inputs and state into members before
// building the window, so the objects it is built from live in the fixture for as long as it does.
class ResultsWindowTest : public ::testing::Test {
protected:
    // window is a QPointer, so it reads null once a test, or the window itself, has deleted the
    // window, and deleting null does nothing.
    void TearDown() override { delete window; }
    // The window is shown so that positions, visibility and painted button faces belong to a
    // laid-out widget. A test that opens twice must delete the first window itself, because open
    // overwrites the pointer.
    void open(const RunInputs& in, const RunState& st) {
        inputs = in;
        state = st;
        window = new ResultsWindow(inputs, state);
        window->show();
    }
    // Returns "<missing>" instead of dereferencing null, so a wrong or absent name fails one
    // comparison and names itself rather than crashing the run.
    QString text(const char* name) const {
        const auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }
    // Matches a widget of any type, for the checks that a widget is absent.
    bool has(const char* name) const {
        return window->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr;
    }

    RunInputs inputs;
    RunState state{0};
    // Tracks deletion, so RetryAndQuitSignalAndClose can see the window go once deferred deletes
    // are processed.
    QPointer<ResultsWindow> window;
};

// T = 150 K lies below Tc = 190.6 K, so the run has an equilibrium. All four result rows and all
// four buttons appear, and their places, widths, fonts and texts must match the table.
TEST_F(ResultsWindowTest, VpBelowTcIsLaidOutAsTabled) {
    RunState st(10);
    st.T = 150;        // K
    st.Peq = 1.005;    // atm; the double lies just below, so two decimals give 1.00
    st.Vliq = 0.04149; // L/mol
    st.Vgas = 2.5;     // L/mol
    open(methane(VP), st);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Graph"));
    EXPECT_EQ(window->size(), QSize(700, 700));
    // Each row is {name, x, y, width in '0' characters, point size, text}. Each value shows with
    // its row's fixed decimals: Vliq 0.04149 becomes "0.041" and Vgas 2.5 becomes "2.500".
    const Placed table[] = {
        {"Mname_label", 60, 10, 15, 14, "Material Name ="},
        {"Mname_value", 175, 10, 25, 14, "methane"},
        {"Tc_label", 80, 35, 9, 12, "Tc (K) ="},
        {"Tc_value", 140, 35, 5, 12, "190.6"},
        {"Pc_label", 200, 35, 9, 12, "Pc (atm) ="},
        {"Pc_value", 260, 35, 5, 12, "45.0"},
        {"w_label", 310, 35, 5, 12, "ω ="},
        {"w_value", 345, 35, 6, 12, "0.011"},
        {"Tin_label", 80, 580, 33, 12, "Constant Temperature (K) ="},
        {"Tin_value", 290, 580, 8, 12, "150.0"},
        {"Pe_label", 80, 610, 33, 12, "Equilibrium Pressure (atm) ="},
        {"Pe_value", 290, 610, 8, 12, "1.00"},
        {"Vl_label", 80, 635, 33, 12, "Equilibrium Liquid Volume (L/mol) ="},
        {"Vl_value", 290, 635, 8, 12, "0.041"},
        {"Vg_label", 80, 660, 33, 12, "Equilibrium Gas Volume (L/mol) ="},
        {"Vg_value", 290, 660, 8, 12, "2.500"},
        {"save_button", 365, 660, 8, 12, "Save Fig"},
        {"export_button", 455, 660, 9, 12, "Export Data"},
        {"retry_button", 550, 660, 5, 12, "ReTRY"},
        {"quit_button", 620, 660, 5, 12, "QUIT"},
    };
    for (const Placed& e : table) expectPlaced(window, e);
    // Labels end at their right edge and values start at their left edge, so each "=" sits right
    // beside its number.
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("Tc_label"))->alignment() & Qt::AlignRight);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("Tc_value"))->alignment() & Qt::AlignLeft);

    const auto* plot = window->findChild<QCustomPlot*>();
    ASSERT_NE(plot, nullptr);
    // The plot fills the band between the constants row at y 35 and the first result row at y 580.
    EXPECT_EQ(plot->geometry(), QRect(50, 70, 600, 500));
    EXPECT_FALSE(has("Error_label"));
}

// A number wider than its label is rounded to the digits that fit, never
// cut, with the full text as a tooltip; one that fits has none.
TEST_F(ResultsWindowTest, NumbersTooWideAreRoundedNotCut) {
    // Tc_value is 5 characters wide, so 190.56 becomes "190.6". Pc_value is also 5 wide, so
    // 45.3886 becomes "45.39". w_value is 6 wide, so 0.223621 becomes "0.2236".
    RunInputs in = methane(VP);
    in.Tc = 190.56;    // K
    in.Pc = 45.3886;   // atm
    in.w = 0.223621;
    RunState st(10);
    st.T = 150;         // K
    st.Peq = 1.5;       // atm
    st.Vliq = 0.04149;  // L/mol
    st.Vgas = 1.19e103; // L/mol: once shown as the 8 digits "12576053" of a 107-digit number
    open(in, st);
    // Each case gives a label, the text it must show and its tooltip. An empty tooltip means the
    // value fit unrounded.
    const struct {
        const char* name;
        const char* shown;
        const char* tip;
    } cases[] = {
        {"Tc_value", "190.6", "190.56"},
        {"Pc_value", "45.39", "45.3886"},
        {"w_value", "0.2236", "0.223621"},
        {"Tin_value", "150.0", ""},
        {"Vl_value", "0.041", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* label = window->findChild<QLabel*>(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(label->toolTip(), QString::fromLatin1(c.tip));
        // Measured in the label's own font, the shown text must fit the contents rect, so no glyph
        // is clipped.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    }
    const auto* vg = window->findChild<QLabel*>(QStringLiteral("Vg_value"));
    // A value too large for fixed notation in 8 characters switches to exponent form, and
    // "1.2e+103" is exactly 8 characters.
    EXPECT_EQ(vg->text(), QStringLiteral("1.2e+103"));
    EXPECT_LE(vg->fontMetrics().horizontalAdvance(vg->text()), vg->contentsRect().width());
    // The tooltip holds the full value in fixed notation, so only its leading digits are checked.
    EXPECT_TRUE(vg->toolTip().startsWith(QStringLiteral("119000000"))) << vg->toolTip().toStdString();
    // The label keeps its place and width.
    EXPECT_EQ(vg->pos(), QPoint(290, 660));
    // The width stays at 8 '0' advances, the same as in the layout table, so rounding never widens
    // or moves the label.
    EXPECT_EQ(vg->width(), vg->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
}

// Keeping counts the points already kept: past the cap a family may hold,
// it is refused in the window and on stderr, and nothing more is kept.
TEST_F(ResultsWindowTest, KeepingCountsThePointsAlreadyKept) {
    // A small real run supplies a valid RunState. Only each inputs' div is varied after that, to
    // stand for large runs.
    const DiagramRun small = RunDiagram(methane(VP), std::cerr);
    ASSERT_EQ(small.state.ErrorFlag, 0);
    // A run's points are its div + 1: inputs that claim a large div stand
    // for a large run without computing one.
    const auto keptRun = [&](WholeNumber div) {
        RunInputs in = methane(VP);
        in.div = div;
        return KeptRun{std::make_shared<const RunInputs>(in), std::make_shared<const RunState>(small.state), {}};
    };
    // 3000000 divisions already kept is 3000001 points. The window's own run adds 2000001, so
    // keeping would reach 5000002, which is 2 over the 5000000 cap.
    KeptRuns kept{keptRun(3000000)};
    // The third argument is the list the keep action appends to. The window is built directly,
    // without open, so the fixture's inputs and state are not used.
    window = new ResultsWindow(keptRun(2000000), {}, &kept);
    window->show();
    QAction* keepAction = nullptr;
    // The action is looked up by its menu text. If several share the text, the last one wins.
    for (QAction* a : window->figure()->contextMenu()->actions())
        if (a->text() == QLatin1String("Keep for comparison")) keepAction = a;
    ASSERT_NE(keepAction, nullptr);
    // Stderr is captured only around the trigger, so the comparison sees exactly the refusal line.
    testing::internal::CaptureStderr();
    keepAction->trigger();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Keep for comparison: kept curves would hold 5000002 points, more than the 5000000 a chart holds: "
              "Forget kept curves first\n");
    // A refused keep leaves the list at its single earlier entry.
    EXPECT_EQ(kept.size(), 1u);
    // The refusal also shows in the window, as a visible label whose tooltip repeats the stderr
    // message.
    const auto* note = window->findChild<QLabel*>(QStringLiteral("action_refused"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->toolTip().startsWith(QStringLiteral("Keep for comparison: kept curves would hold 5000002")));
    delete window;

    // Within the cap it is kept as ever.
    KeptRuns room{keptRun(2999998)};  // 5000000 points with the run
    // 2999999 kept points plus 2000001 make exactly 5000000. That total is accepted, so the cap
    // includes its own value. This window is never shown.
    window = new ResultsWindow(keptRun(2000000), {}, &room);
    for (QAction* a : window->figure()->contextMenu()->actions())
        if (a->text() == QLatin1String("Keep for comparison")) a->trigger();
    EXPECT_EQ(room.size(), 2u);
    // An accepted keep creates no refusal label.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("action_refused")), nullptr);
}

// At exactly Tc (VP) or Pc (VT), and in the band between the model's own critical point and the
// input Tc or Pc, no two-phase state is shown. The equilibrium value and both volumes read "  ---
// ", and the plot still appears.
TEST_F(ResultsWindowTest, EquilibriumValuesGiveWayToDashesAtTheCriticalPoint) {
    struct Case {
        int type;
        const char* constant;
        const char* equilibrium;
    };
    // Each case names its type's constant-value label and its equilibrium-value label.
    const Case cases[] = {{VP, "Tin_value", "Pe_value"}, {VT, "Pin_value", "Te_value"}};
    // Also just below Tc and Pc, above the model's own critical point.
    for (bool band : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            SCOPED_TRACE(band);
            RunInputs in = methane(c.type);
            in.Tin = in.Tc;
            in.Pin = in.Pc;
            if (band) {
                // SetupSubstance fills the model's critical point into s. The asserts require it
                // below the input Tc and Pc, so the midpoints below fall strictly inside the band.
                Substance s{in.Mname, in.Tc, in.Pc, in.w};
                RunState scratch(0);
                SetupSubstance(s, scratch);
                ASSERT_LT(s.Tcrit, s.Tc);
                ASSERT_LT(s.Pcrit, s.Pc);
                in.Tin = 0.5 * (s.Tcrit + s.Tc);
                in.Pin = 0.5 * (s.Pcrit + s.Pc);
            }
            // The state comes from a real run at these inputs rather than being made by hand.
            const DiagramRun run = RunDiagram(in, std::cerr);
            ASSERT_EQ(run.state.ErrorFlag, 0);
            open(in, run.state);
            // Only the exact-critical case has a known display: Tc 190.6 shows as "190.6" and Pc
            // 45 as "45.0". The band's midpoints have no fixed text to compare against.
            if (!band) {
                EXPECT_EQ(text(c.constant), c.type == VP ? QStringLiteral("190.6") : QStringLiteral("45.0"));
            }
            for (const char* name : {c.equilibrium, "Vl_value", "Vg_value"}) {
                EXPECT_EQ(text(name), QStringLiteral("  --- ")) << name;
            }
            EXPECT_NE(window->findChild<QCustomPlot*>(), nullptr);
            // Deleted before the next iteration, because open overwrites the pointer.
            delete window;
        }
    }
}

// A TP run shows its constant volume in place of the equilibrium rows, and it plots both of its
// series as QCPCurve plottables.
TEST_F(ResultsWindowTest, TpShowsOneRowAndTwoSeries) {
    RunInputs in = methane(TP);
    const DiagramRun run = RunDiagram(in, std::cerr);
    open(in, run.state);
    expectPlaced(window, {"Vin_label", 80, 580, 33, 12, "Constant Volume (L/mol) ="});
    // Vin 0.25 shows with two decimals in a 5-character label.
    expectPlaced(window, {"Vin_value", 290, 580, 5, 12, "0.25"});
    for (const char* absent : {"Pe_value", "Te_value", "Vl_label", "Vl_value", "Vg_value"}) {
        EXPECT_FALSE(has(absent)) << absent;
    }
    auto* plot = window->findChild<QCustomPlot*>();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->plottableCount(), 2);
    EXPECT_NE(qobject_cast<QCPCurve*>(plot->plottable(0)), nullptr);
    EXPECT_NE(qobject_cast<QCPCurve*>(plot->plottable(1)), nullptr);
}

// For each run type, a hand-made state with ErrorFlag set gives a red "Error!!", ReTRY and QUIT
// only, and no plot, constant row, save or export. The substance name row still shows.
TEST_F(ResultsWindowTest, FailedRunShowsErrorWithRetryAndQuitOnly) {
    for (int type : {VP, VT, TP}) {
        SCOPED_TRACE(type);
        RunState st(10);
        st.ErrorFlag = 1;
        open(methane(type), st);
        expectPlaced(window, {"Error_label", 310, 300, 20, 24, "Error!!"});
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Error_label"))->palette().color(QPalette::WindowText),
                  QColor(Qt::red));
        expectPlaced(window, {"retry_button", 550, 660, 5, 12, "ReTRY"});
        expectPlaced(window, {"quit_button", 620, 660, 5, 12, "QUIT"});
        EXPECT_EQ(window->findChild<QCustomPlot*>(), nullptr);
        for (const char* absent : {"save_button", "export_button", "Tin_label", "Pin_label", "Vin_label"}) {
            EXPECT_FALSE(has(absent)) << absent;
        }
        EXPECT_EQ(text("Mname_value"), QStringLiteral("methane"));
        delete window;
    }
}

// Clicking either button emits only its own signal. The window then deletes itself through
// deleteLater, so once the DeferredDelete events are processed the QPointer reads null.
TEST_F(ResultsWindowTest, RetryAndQuitSignalAndClose) {
    for (const char* button : {"retry_button", "quit_button"}) {
        SCOPED_TRACE(button);
        RunState st(10);
        st.ErrorFlag = 1;
        open(methane(VP), st);
        QSignalSpy retry(window.data(), &ResultsWindow::retryPressed);
        QSignalSpy quit(window.data(), &ResultsWindow::quitPressed);
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        // The button name's first letter tells which signal must have fired.
        EXPECT_EQ(retry.count(), button[0] == 'r' ? 1 : 0);
        EXPECT_EQ(quit.count(), button[0] == 'q' ? 1 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

// The rows at y 2 and height − 3, from x 3 to width − 3, lie inside the frame, above and below the
// text. Every pixel in them must equal the one face colour, so any gradient or shading fails the
// test.
TEST_F(ResultsWindowTest, ButtonFacesAreFlat) {
    RunState st(10);
    open(methane(VP), st);
    for (const char* name : {"save_button", "retry_button"}) {
        SCOPED_TRACE(name);
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        const QImage img = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Rows just inside the frame, above and below the text: one colour, no gradient.
        int face = 0, other = 0;
        for (int y : {2, img.height() - 3})
            for (int x = 3; x < img.width() - 3; ++x)
                (img.pixel(x, y) == qRgb(0x8c, 0xff, 0xa5) ? face : other)++;
        EXPECT_GT(face, 0);
        EXPECT_EQ(other, 0);
    }
}

}  // namespace
