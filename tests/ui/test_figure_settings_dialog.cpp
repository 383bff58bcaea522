// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "figure_settings_dialog.h"
#include "file_actions.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

// Looks up a child by its object name; a miss is recorded as a non-fatal failure that prints the
// name, and the null pointer is still handed back to the caller.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Compares seven fields with exact equality, floating point included; the legend choices are not
// compared, so settings that differ only there count as the same.
bool same(const FigureSettings& a, const FigureSettings& b) {
    return a.widthIn == b.widthIn && a.heightIn == b.heightIn && a.fontScale == b.fontScale &&
           a.lineWidthPt == b.lineWidthPt && a.markers == b.markers && a.title == b.title &&
           a.titleText == b.titleText;
}

// Methane at 150 K, as the results window keeps a run.
KeptRun methaneAt150K() {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = "methane";
    in.Tc = 190.6;  // K
    in.Pc = 45;     // atm
    in.w = 0.011;
    in.outfile = "methane(V-P)";
    in.Tin = 150;  // K
    in.Pinit = 5;  // atm
    in.Pfin = 60;  // atm
    in.div = 10;
    // Runs the diagram once, with its diagnostics going to standard error; the inputs and the
    // resulting state go into shared pointers to const, the form the results window takes, and the
    // third member is left empty.
    const DiagramRun run = RunDiagram(in, std::cerr);
    return {std::make_shared<const RunInputs>(in), std::make_shared<const RunState>(run.state), {}};
}

TEST(FigureSettingsDialog, ShowsTheSettingsAndReturnsWhatIsTyped) {
    using Title = FigureSettings::Title;
    FigureSettings custom;
    custom.widthIn = 10;
    custom.heightIn = 3.5;
    custom.fontScale = 1.4;
    custom.lineWidthPt = 3;
    custom.markers = false;
    custom.title = Title::Text;
    custom.titleText = "Lecture 3";
    FigureSettings wide;
    wide.widthIn = WideSlideWidthIn;
    wide.heightIn = SlideHeightIn;
    wide.title = Title::Run;
    // Round trip: the default, the custom and the wide settings each come back unchanged from
    // settings() before any widget is touched.
    for (const FigureSettings& s : {FigureSettings{}, custom, wide}) {
        FigureSettingsDialog dialog(s, QStringLiteral("Methane, 152.0 K"));
        EXPECT_TRUE(same(dialog.settings(), s));
    }

    FigureSettingsDialog dialog(FigureSettings{}, QStringLiteral("Methane, 152.0 K"));
    auto* size = child<QComboBox>(&dialog, "size_choice");
    auto* width = child<QDoubleSpinBox>(&dialog, "width_in");
    auto* height = child<QDoubleSpinBox>(&dialog, "height_in");
    // While a preset size is chosen, the width box is disabled; only the typed size at index 3
    // enables it.
    EXPECT_FALSE(width->isEnabled());
    // The presets write their sizes straight into the settings: 16:9 gives 8 x 4.5 in, and 4:3
    // gives a width of 6 in.
    size->setCurrentIndex(2);  // 16:9
    EXPECT_EQ(dialog.settings().widthIn, 8.0);
    EXPECT_EQ(dialog.settings().heightIn, 4.5);
    size->setCurrentIndex(1);  // 4:3
    EXPECT_EQ(dialog.settings().widthIn, 6.0);
    size->setCurrentIndex(3);  // width x height, typed
    ASSERT_TRUE(width->isEnabled());
    width->clear();
    QTest::keyClicks(width, "12");
    // interpretText makes the spin box take the typed text as its value, so settings() reads 12
    // and not the text still being edited.
    width->interpretText();
    height->clear();
    QTest::keyClicks(height, "4");
    height->interpretText();
    EXPECT_EQ(dialog.settings().widthIn, 12.0);
    EXPECT_EQ(dialog.settings().heightIn, 4.0);

    child<QDoubleSpinBox>(&dialog, "line_width")->setValue(2.5);
    child<QDoubleSpinBox>(&dialog, "font_scale")->setValue(1.5);
    child<QCheckBox>(&dialog, "markers")->setChecked(false);
    auto* titled = child<QCheckBox>(&dialog, "titled");
    auto* title = child<QLineEdit>(&dialog, "title_text");
    // The title entry stays disabled until "titled" is ticked, and its placeholder is the run
    // title given to the constructor.
    EXPECT_FALSE(title->isEnabled());
    EXPECT_EQ(title->placeholderText(), QStringLiteral("Methane, 152.0 K"));
    titled->setChecked(true);
    EXPECT_TRUE(title->isEnabled());
    FigureSettings got = dialog.settings();
    EXPECT_EQ(got.lineWidthPt, 2.5);
    EXPECT_EQ(got.fontScale, 1.5);
    EXPECT_FALSE(got.markers);
    // A ticked title with an empty entry falls back to Title::Run, the title the placeholder
    // shows.
    EXPECT_EQ(got.title, Title::Run);  // no text: the run's
    // Surrounding spaces are trimmed, and any text that is left switches the title to Title::Text.
    title->insert(QStringLiteral("  Méthane  "));
    got = dialog.settings();
    EXPECT_EQ(got.title, Title::Text);
    EXPECT_EQ(got.titleText, "Méthane");

    dialog.restoreDefaults();
    // restoreDefaults resets every widget, so the settings read back afterwards equal the
    // defaults.
    EXPECT_TRUE(dialog.settings().isDefault());
}

// From the chart's menu, kept for the next window of the loop, and used by
// Save Fig and Copy image while the chart on screen stays 600 x 500.
TEST(FigureSettingsDialog, ChosenInTheMenuRememberedAndUsedBySaveAndCopy) {
    const KeptRun kept = methaneAt150K();
    KeptRuns none;
    FigureSettings remembered;

    FigureSettings wide;
    wide.widthIn = WideSlideWidthIn;
    wide.heightIn = SlideHeightIn;
    // The ask hook returns answer: wide at first, then an empty optional, which acts as a cancel.
    std::optional<FigureSettings> answer = wide;
    QString proposed;
    // The hook checks that the dialog is offered exactly the remembered settings, and it records
    // the run title it is given.
    setFigureSettingsAsk([&](QWidget*, const FigureSettings& current, const QString& runTitle) {
        EXPECT_TRUE(same(current, remembered));
        proposed = runTitle;
        return answer;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath("slide.png");
    // Save Fig is answered with a PNG path in a temporary folder, so no file dialog is shown.
    setSaveDialog([&](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(path); });

    // Finds the action by its menu text, ellipsis character included, and gives nullptr when the
    // menu lacks it.
    const auto settingsAction = [](ResultsWindow* w) -> QAction* {
        for (QAction* a : w->figure()->contextMenu()->actions())
            if (a->text() == QStringLiteral("Figure settings…"))
                return a;
        return nullptr;
    };
    auto* first = new ResultsWindow(kept, {}, &none);
    // A window that has not yet been given a place to remember settings offers no settings action.
    EXPECT_EQ(settingsAction(first), nullptr);  // only where the settings are remembered
    first->rememberFigureSettings(&remembered);
    QAction* action = settingsAction(first);
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(proposed, QStringLiteral("methane, 150.0 K"));
    // Accepting stores the answer both in the remembered settings and in the figure on screen.
    EXPECT_TRUE(same(remembered, wide));
    EXPECT_TRUE(same(first->figure()->figureSettings(), wide));

    child<QPushButton>(first, "save_button")->click();
    const QImage saved(path);
    // 8 in at 400 dpi is 3200 px, and cropping to the content keeps more than 3000; 4.5 in gives
    // at most 1800 px in height, under 1900.
    EXPECT_GT(saved.width(), 3000);  // 8 in at 400 dpi, cropped
    EXPECT_LT(saved.height(), 1900);
    first->figure()->copyImage();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), saved.size());
    // The exported size comes from the settings, while the canvas on screen keeps its 600 x 500.
    EXPECT_EQ(first->figure()->canvas()->size(), QSize(600, 500));
    delete first;

    // The next window starts with them; a cancelled dialog changes nothing.
    auto* second = new ResultsWindow(kept, {}, &none);
    second->rememberFigureSettings(&remembered);
    // A second window given the same remembered settings starts with the wide size.
    EXPECT_TRUE(same(second->figure()->figureSettings(), wide));
    // With answer empty, the hook reports a cancel, which must leave the remembered settings as
    // they were.
    answer.reset();
    settingsAction(second)->trigger();
    EXPECT_TRUE(same(remembered, wide));
    delete second;

    // Both hooks are cleared because their lambdas capture locals of this test by reference.
    setFigureSettingsAsk({});
    setSaveDialog({});
}


// An entry hidden by a right click on it leaves the legend on screen and in
// the remembered settings; the settings' list shows it unticked, and ticking
// it again brings it back.
TEST(FigureSettingsDialog, ALegendEntryIsHiddenByARightClickAndShownAgainInTheSettings) {
    const KeptRun kept = methaneAt150K();
    KeptRuns none;
    FigureSettings remembered;
    auto* window = new ResultsWindow(kept, {}, &none);
    window->rememberFigureSettings(&remembered);
    // figure() hands out a const pointer, while the overlays and the legend need the figure
    // itself.
    ChartFigure* fig = const_cast<ChartFigure*>(window->figure());
    // The dome and critical point overlays give the legend two named entries.
    fig->overlays()->switchOn({ChartOverlays::Kind::Dome, ChartOverlays::Kind::Critical});
    QCustomPlot* plot = fig->plot();
    // Replotting lays out the legend, so its items have valid rectangles to hit.
    plot->replot();
    const QString dome = QStringLiteral("saturation dome (model)");
    ASSERT_TRUE(fig->legend().names().contains(dome));

    QPoint at;
    // Finds the centre of the legend item that the legend maps back to the dome's name; items
    // without a valid rectangle are skipped.
    for (int i = 0; i < plot->legend->itemCount(); ++i)
        if (plot->legend->item(i)->outerRect().isValid() && fig->legend().nameAt(plot->legend->item(i)->outerRect().center()) == dome)
            at = plot->legend->item(i)->outerRect().center();
    ASSERT_FALSE(at.isNull());
    // Emitting the context menu signal at that point opens the legend entry menu, which is then
    // found as a child of the plot by its object name.
    emit plot->customContextMenuRequested(at);
    auto* menu = plot->findChild<QMenu*>(QStringLiteral("legend_entry_menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().front()->text().contains(dome));
    // The first action, which names the entry, hides it: the critical point entry stays, and the
    // remembered settings list the dome alone as hidden.
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_FALSE(fig->legend().names().contains(dome));
    EXPECT_TRUE(fig->legend().names().contains(QStringLiteral("critical point (model)")));
    EXPECT_EQ(remembered.legend.hidden, std::vector<std::string>{dome.toStdString()});

    // The dialog lists every entry, the hidden one unticked.
    FigureSettingsDialog dialog(remembered, QStringLiteral("methane, 150.0 K"), nullptr, fig->legend().allNames());
    auto* entries = child<QListWidget>(&dialog, "legend_entries");
    const QList<QListWidgetItem*> found = entries->findItems(dome, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front()->checkState(), Qt::Unchecked);
    // Ticking the entry again empties the hidden list, and place index 3 selects Place::Below.
    found.front()->setCheckState(Qt::Checked);
    child<QComboBox>(&dialog, "legend_place")->setCurrentIndex(3);  // below the frame
    const FigureSettings chosen = dialog.settings();
    EXPECT_TRUE(chosen.legend.hidden.empty());
    EXPECT_EQ(chosen.legend.place, LegendChoice::Place::Below);
    fig->setFigureSettings(chosen);
    EXPECT_TRUE(fig->legend().names().contains(dome));
    // Placed below, the legend's top is at or under the bottom of the axis rectangle.
    EXPECT_GE(fig->legend().legendRect().top(), plot->axisRect()->rect().bottom());
    delete window;
}

}  // namespace
