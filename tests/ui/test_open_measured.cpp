// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "measured_window.h"
#include "open_measured.h"
#include "reference_runs.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

// Looks the open action up by object name rather than by its menu text. Returns nullptr when the
// menu has no such action, and each caller asserts against that before triggering it.
QAction* openAction(const ChartFigure& fig) {
    for (QAction* a : fig.contextMenu()->actions())
        if (a->objectName() == QStringLiteral("open_measured_action")) return a;
    return nullptr;
}

// The user's file drawn in place of the library's, named in the legend; a
// bad one leaves the chart as it was.
TEST(OpenMeasured, DrawsTheUsersPointsAndRefusesABadFile) {
    const RunInputs in = methaneInputs(VP, 50);
    std::ostringstream quiet;
    // The run's diagnostics go to a stream that is never read, so the only thing captured from
    // stderr later is the refusal line.
    const DiagramRun run = RunDiagram(in, quiet);
    ASSERT_EQ(run.state.ErrorFlag, 0);
    QWidget owner;
    ChartFigure fig(in, run.state);
    auto* overlays = fig.addOverlays(in, run.state);
    // The refusal label is searched for under owner further down, so owner has to outlive both
    // triggers.
    offerOpenMeasured(&owner, fig, in);
    QAction* open = openAction(fig);
    ASSERT_NE(open, nullptr);

    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    std::ofstream(bad.toStdString()) << "T(K),Psat(atm),Vliq(L/mol)\n120,1.9,0.0405\n130,x,0.0420\n";
    // The hook returns the path without showing a file chooser. It stays installed until it is
    // reset at the end of the test.
    setOpenMeasuredDialog([&](QWidget*) { return std::optional<QString>(bad); });
    testing::internal::CaptureStderr();
    open->trigger();
    const std::string line = "Open measured data: " + bad.toStdString() + ": line 3: \"x\" in column \"Psat(atm)\" is not a number";
    // The message goes to stderr once, ending in a single newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
    // A refused file draws no measured curve at all, not even the valid first row.
    EXPECT_TRUE(overlays->curves("Measured saturation").empty());
    // Said in the window too, above the chart.
    const auto* refused = owner.findChild<QLabel*>(QStringLiteral("action_refused"));
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->isHidden());
    // The tooltip holds the same text as the stderr line, without its newline.
    EXPECT_EQ(refused->toolTip().toStdString(), line);

    const QString good = dir.filePath(QStringLiteral("mine.csv"));
    std::ofstream(good.toStdString()) << "T(K),Psat(atm),Vliq(L/mol)\n120,1.9,0.0405\n130,3.6,0.0420\n";
    setOpenMeasuredDialog([&](QWidget*) { return std::optional<QString>(good); });
    open->trigger();
    const auto drawn = overlays->drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // Only the file's name goes into the legend, not the temporary directory's path.
    EXPECT_EQ(drawn[0].legendName, QStringLiteral("measured saturated liquid (mine.csv)"));
    // Two data rows give two points; the header row is not read as a point.
    EXPECT_EQ(drawn[0].curve->data()->size(), 2);
    EXPECT_TRUE(refused->isHidden());  // a file read takes the refusal away
    // The lambda holds a reference to a local path, so it is cleared before the test's locals go
    // away.
    setOpenMeasuredDialog({});
}

// Once the user's file is open, "Model against measured data…" compares with
// its points, named in the chart, or with the library's when chosen.
TEST(OpenMeasured, TheComparisonWindowTakesTheUsersFile) {
    const RunInputs in = methaneInputs(VP, 50);
    std::ostringstream quiet;
    const DiagramRun run = RunDiagram(in, quiet);
    ResultsWindow window(in, run.state);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mine.csv"));
    // The file has no liquid-volume column, so only vapour pressure can be compared.
    std::ofstream(path.toStdString()) << "T(K),Psat(atm)\n120,1.9\n130,3.6\n140,6.3\n";
    setOpenMeasuredDialog([&](QWidget*) { return std::optional<QString>(path); });
    openAction(*window.figure())->trigger();
    // The hook is cleared right after the one open, because its captured path dies with this test.
    setOpenMeasuredDialog({});
    for (QAction* a : window.figure()->contextMenu()->actions())
        if (a->objectName() == QStringLiteral("measured_action")) a->trigger();
    auto* opened = window.findChild<MeasuredWindow*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->comparison().source, "mine.csv");
    ASSERT_TRUE(opened->comparison().vapourPressure);
    // n counts the file's three data rows.
    EXPECT_EQ(opened->comparison().vapourPressure->n, 3);
    EXPECT_FALSE(opened->comparison().liquidVolume);  // the file has none
    const auto title = [&] {
        auto* plot = opened->findChild<QCustomPlot*>(QStringLiteral("deviation_plot"));
        // The title is element (0, 0) of the deviation plot's layout. It is read again on each
        // call because it changes when the data choice changes.
        return qobject_cast<QCPTextElement*>(plot->plotLayout()->element(0, 0))->text();
    };
    EXPECT_TRUE(title().endsWith(QStringLiteral("against measured data (mine.csv)"))) << title().toStdString();

    auto* data = opened->findChild<QComboBox*>(QStringLiteral("measured_data"));
    ASSERT_NE(data, nullptr);
    // Index 0 selects the library's data: the source goes empty and n follows the library's
    // points, 50 here.
    data->setCurrentIndex(0);
    EXPECT_EQ(opened->comparison().source, "");
    EXPECT_EQ(opened->comparison().vapourPressure->n, 50);
    EXPECT_TRUE(title().endsWith(QStringLiteral("(ChemSep)")));
}

}  // namespace
