// SPDX-License-Identifier: GPL-3.0-or-later
// The title "Figure settings…" proposes names the run in the units shown.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "chart_figure.h"
#include "figure_settings_dialog.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

TEST(UnitsTitle, TheProposedTitleFollowsTheUnitsChosenAfterTheWindowOpened) {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = "Methane";
    in.Tc = 190.6;  // K
    in.Pc = 45;     // atm
    in.w = 0.011;
    in.outfile = "Methane(V-P)";
    in.Tin = 150;  // K
    in.Pinit = 5;  // atm
    in.Pfin = 60;  // atm
    in.div = 10;
    const DiagramRun run = RunDiagram(in, std::cerr);
    UnitSystem units;
    FigureSettings remembered;
    QString proposed;
    // This replaces the dialog with a lambda that records the proposed title and returns an empty
    // optional, meaning nothing is chosen. The last line restores the default with {}.
    setFigureSettingsAsk([&](QWidget*, const FigureSettings&, const QString& runTitle) {
        proposed = runTitle;
        return std::optional<FigureSettings>();
    });
    QPointer<ResultsWindow> window = new ResultsWindow(in, run.state);
    window->offerUnits(&units);
    window->rememberFigureSettings(&remembered);
    // Searches every QAction under the menu, so actions in submenus are found too. A text or an
    // objectName matches, since units_eur is looked up by name.
    const auto action = [&](const QString& text) -> QAction* {
        for (QAction* a : window->figure()->contextMenu()->findChildren<QAction*>())
            if (a->text() == text || a->objectName() == text)
                return a;
        return nullptr;
    };
    ASSERT_NE(action(QStringLiteral("Figure settings…")), nullptr);
    action(QStringLiteral("Figure settings…"))->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Methane, 150.0 K"));
    action(QStringLiteral("units_eur"))->trigger();
    action(QStringLiteral("Figure settings…"))->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Methane, \u2212123.15 °C"));
    // The figure's own run title is updated to the same converted text.
    EXPECT_EQ(window->figure()->runTitle(), proposed);
    delete window;
    setFigureSettingsAsk({});
}

}  // namespace
