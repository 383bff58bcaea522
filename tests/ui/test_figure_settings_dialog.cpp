// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "chart_figure.h"
#include "figure_settings_dialog.h"
#include "file_actions.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

bool same(const FigureSettings& a, const FigureSettings& b) {
    return a.widthIn == b.widthIn && a.heightIn == b.heightIn && a.fontScale == b.fontScale &&
           a.lineWidthPt == b.lineWidthPt && a.markers == b.markers && a.title == b.title &&
           a.titleText == b.titleText;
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
    for (const FigureSettings& s : {FigureSettings{}, custom, wide}) {
        FigureSettingsDialog dialog(s, QStringLiteral("Methane, 152.0 K"));
        EXPECT_TRUE(same(dialog.settings(), s));
    }

    FigureSettingsDialog dialog(FigureSettings{}, QStringLiteral("Methane, 152.0 K"));
    auto* size = child<QComboBox>(&dialog, "size_choice");
    auto* width = child<QDoubleSpinBox>(&dialog, "width_in");
    auto* height = child<QDoubleSpinBox>(&dialog, "height_in");
    EXPECT_FALSE(width->isEnabled());
    size->setCurrentIndex(2);  // 16:9
    EXPECT_EQ(dialog.settings().widthIn, 8.0);
    EXPECT_EQ(dialog.settings().heightIn, 4.5);
    size->setCurrentIndex(1);  // 4:3
    EXPECT_EQ(dialog.settings().widthIn, 6.0);
    size->setCurrentIndex(3);  // width x height, typed
    ASSERT_TRUE(width->isEnabled());
    width->clear();
    QTest::keyClicks(width, "12");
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
    EXPECT_FALSE(title->isEnabled());
    EXPECT_EQ(title->placeholderText(), QStringLiteral("Methane, 152.0 K"));
    titled->setChecked(true);
    EXPECT_TRUE(title->isEnabled());
    FigureSettings got = dialog.settings();
    EXPECT_EQ(got.lineWidthPt, 2.5);
    EXPECT_EQ(got.fontScale, 1.5);
    EXPECT_FALSE(got.markers);
    EXPECT_EQ(got.title, Title::Run);  // no text: the run's
    title->insert(QStringLiteral("  Méthane  "));
    got = dialog.settings();
    EXPECT_EQ(got.title, Title::Text);
    EXPECT_EQ(got.titleText, "Méthane");

    dialog.restoreDefaults();
    EXPECT_TRUE(dialog.settings().isDefault());
}

// From the chart's menu, kept for the next window of the loop, and used by
// Save Fig and Copy image while the chart on screen stays 600 x 500.
TEST(FigureSettingsDialog, ChosenInTheMenuRememberedAndUsedBySaveAndCopy) {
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
    const DiagramRun run = RunDiagram(in, std::cerr);
    const KeptRun kept{std::make_shared<const RunInputs>(in), std::make_shared<const RunState>(run.state), {}};
    KeptRuns none;
    FigureSettings remembered;

    FigureSettings wide;
    wide.widthIn = WideSlideWidthIn;
    wide.heightIn = SlideHeightIn;
    std::optional<FigureSettings> answer = wide;
    QString proposed;
    setFigureSettingsAsk([&](QWidget*, const FigureSettings& current, const QString& runTitle) {
        EXPECT_TRUE(same(current, remembered));
        proposed = runTitle;
        return answer;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath("slide.png");
    setSaveDialog([&](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(path); });

    const auto settingsAction = [](ResultsWindow* w) -> QAction* {
        for (QAction* a : w->figure()->contextMenu()->actions())
            if (a->text() == QStringLiteral("Figure settings…"))
                return a;
        return nullptr;
    };
    auto* first = new ResultsWindow(kept, {}, &none);
    EXPECT_EQ(settingsAction(first), nullptr);  // only where the settings are remembered
    first->rememberFigureSettings(&remembered);
    QAction* action = settingsAction(first);
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(proposed, QStringLiteral("methane, 150.0 K"));
    EXPECT_TRUE(same(remembered, wide));
    EXPECT_TRUE(same(first->figure()->figureSettings(), wide));

    child<QPushButton>(first, "save_button")->click();
    const QImage saved(path);
    EXPECT_GT(saved.width(), 3000);  // 8 in at 400 dpi, cropped
    EXPECT_LT(saved.height(), 1900);
    first->figure()->copyImage();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), saved.size());
    EXPECT_EQ(first->figure()->canvas()->size(), QSize(600, 500));
    delete first;

    // The next window starts with them; a cancelled dialog changes nothing.
    auto* second = new ResultsWindow(kept, {}, &none);
    second->rememberFigureSettings(&remembered);
    EXPECT_TRUE(same(second->figure()->figureSettings(), wide));
    answer.reset();
    settingsAction(second)->trigger();
    EXPECT_TRUE(same(remembered, wide));
    delete second;

    setFigureSettingsAsk({});
    setSaveDialog({});
}

}  // namespace
