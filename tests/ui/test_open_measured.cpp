// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "open_measured.h"
#include "reference_runs.h"
#include "run_driver.h"

namespace {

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
    const DiagramRun run = RunDiagram(in, quiet);
    ASSERT_EQ(run.state.ErrorFlag, 0);
    QWidget owner;
    ChartFigure fig(in, run.state);
    auto* overlays = fig.addOverlays(in, run.state);
    offerOpenMeasured(&owner, fig, in);
    QAction* open = openAction(fig);
    ASSERT_NE(open, nullptr);

    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    std::ofstream(bad.toStdString()) << "T(K),Psat(atm),Vliq(L/mol)\n120,1.9,0.0405\n130,x,0.0420\n";
    setOpenMeasuredDialog([&](QWidget*) { return std::optional<QString>(bad); });
    open->trigger();
    EXPECT_TRUE(overlays->curves("Measured saturation").empty());

    const QString good = dir.filePath(QStringLiteral("mine.csv"));
    std::ofstream(good.toStdString()) << "T(K),Psat(atm),Vliq(L/mol)\n120,1.9,0.0405\n130,3.6,0.0420\n";
    setOpenMeasuredDialog([&](QWidget*) { return std::optional<QString>(good); });
    open->trigger();
    const auto drawn = overlays->drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].legendName, QStringLiteral("measured saturated liquid (mine.csv)"));
    EXPECT_EQ(drawn[0].curve->data()->size(), 2);
    setOpenMeasuredDialog({});
}

}  // namespace
