// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <qcustomplot.h>

#include <memory>
#include <sstream>

#include "chart_figure.h"
#include "chart_readout.h"
#include "file_actions.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

// Runs a V-P methane diagram at 150 K and points exports at a temporary file. The window is held
// through QPointer and deleted both when it is reopened and in TearDown.
class ResultsUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        inputs.TypeSelect = VP;
        inputs.Mname = "methane";
        inputs.Tc = 190.6;  // K
        inputs.Pc = 45.4;   // atm
        inputs.w = 0.011;
        inputs.outfile = "methane(V-P)";
        inputs.Tin = 150;   // K
        inputs.Pinit = 5;   // atm
        inputs.Pfin = 60;   // atm
        inputs.div = 40;
        std::ostringstream diagnostics;
        run = std::make_unique<DiagramRun>(RunDiagram(inputs, diagnostics));
        ASSERT_EQ(run->state.ErrorFlag, 0);
        ASSERT_TRUE(dir.isValid());
        // Every export overwrites the same out.csv.
        setSaveDialog([this](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(dir.filePath("out.csv")); });
    }
    void TearDown() override {
        setSaveDialog({});
        // If the window was already destroyed, the QPointer is null and deleting it does nothing.
        delete window;
    }
    // Replaces any open window. The new window reads units, which keep whatever the last one
    // chose.
    void open() {
        delete window;
        window = new ResultsWindow(inputs, run->state);
        window->offerUnits(&units);
        // Shown so labels and axes get their real sizes and mouse moves reach the plot.
        window->show();
    }
    QString text(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    void choose(const char* preset) {
        // Unit presets are found by object name, "units_" plus the preset, under the chart menu.
        auto* action = window->figure()->contextMenu()->findChild<QAction*>(QStringLiteral("units_") + QLatin1String(preset));
        ASSERT_NE(action, nullptr) << preset;
        action->trigger();
    }
    QString exportedHeader() {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("export_button")), Qt::LeftButton);
        QFile file(dir.filePath("out.csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The first three bytes are the UTF-8 byte-order mark; what follows on the first line is
        // the header.
        return QString::fromUtf8(file.readLine().mid(3)).trimmed();  // after the byte-order mark
    }

    RunInputs inputs;
    std::unique_ptr<DiagramRun> run;
    UnitSystem units;  // lives as the retry loop's does
    // Goes null if the window is destroyed elsewhere, so the deletes stay valid.
    QPointer<ResultsWindow> window;
    QTemporaryDir dir;
};

TEST_F(ResultsUnitsTest, UnitsChosenInTheChartMenuReachLabelsAxesReadoutAndExport) {
    open();
    const QString classicPe = text("Pe_value");
    EXPECT_EQ(text("Tin_label"), QStringLiteral("Constant Temperature (K) ="));
    EXPECT_EQ(exportedHeader(), QStringLiteral("Volume(L),Pressure(atm)"));

    choose("eur");
    EXPECT_EQ(units.T->fileName, "degC");
    EXPECT_EQ(text("Tc_label"), QStringLiteral("Tc (°C) ="));
    EXPECT_EQ(text("Tin_label"), QStringLiteral("Constant Temperature (°C) ="));
    // 150 K − 273.15 = −123.15 °C.
    EXPECT_EQ(text("Tin_value"), QStringLiteral("-123.15"));
    EXPECT_EQ(text("Pe_label"), QStringLiteral("Equilibrium Pressure (bar) ="));
    // atm × 1.01325 gives bar, rounded to the two decimals the label shows.
    EXPECT_EQ(text("Pe_value").toDouble(), std::round(run->state.Peq * 1.01325 * 100) / 100);
    EXPECT_EQ(text("Vl_label"), QStringLiteral("Equilibrium Liquid Volume (L/mol) ="));
    QCustomPlot* plot = window->figure()->plot();
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("Pressure (bar)"));
    EXPECT_EQ(plot->xAxis->label(), QStringLiteral("Volume (L/mol)"));
    // The view holds the run in bar: 60 atm is 60.795 bar.
    EXPECT_GT(plot->yAxis->range().upper, 60.795);
    EXPECT_EQ(exportedHeader(), QStringLiteral("Volume(L),Pressure(bar)"));

    // The readout reads the points in bar.
    const QPoint top(plot->xAxis->coordToPixel(run->state.Volume.front() * 1.0),
                     plot->yAxis->coordToPixel(run->state.Pressure.front() * 1.01325));
    QTest::mouseMove(plot, top);
    EXPECT_TRUE(window->figure()->readout().text().contains(QStringLiteral("P = 60.79500 bar"))) << window->figure()->readout().text().toStdString();

    // Remembered by the next window; SI shows volumes in m³/mol with their digits.
    open();
    // The second window opens with the eur choice the first one left in units.
    EXPECT_EQ(text("Tin_value"), QStringLiteral("-123.15"));
    choose("si");
    EXPECT_EQ(text("Vl_label"), QStringLiteral("Equilibrium Liquid Volume (m³/mol) ="));
    // Four significant digits at least, not "0.000038".
    EXPECT_NEAR(text("Vl_value").toDouble(), run->state.Vliq * 1e-3, 5e-4 * run->state.Vliq * 1e-3) << text("Vl_value").toStdString();
    EXPECT_EQ(window->figure()->plot()->xAxis->label(), QStringLiteral("Volume (m³/mol)"));

    // Classic again: as the window always was.
    choose("classic");
    EXPECT_EQ(text("Pe_value"), classicPe);
    // Classic shows 150 K with one decimal, as before any change.
    EXPECT_EQ(text("Tin_value"), QStringLiteral("150.0"));
    EXPECT_EQ(text("Pc_label"), QStringLiteral("Pc (atm) ="));
    EXPECT_EQ(window->figure()->plot()->yAxis->label(), QStringLiteral("Pressure (atm)"));
    EXPECT_EQ(exportedHeader(), QStringLiteral("Volume(L),Pressure(atm)"));
}

// Numbers in other units, or moved by a translation, are rounded to what
// their labels hold, as the window's first numbers are: a label never cuts one.
TEST_F(ResultsUnitsTest, NumbersInOtherUnitsAreRoundedNotCut) {
    // More digits than the labels show, so rounding is actually needed.
    inputs.Tc = 190.564;  // K, the library's
    inputs.Pc = 45.3886;  // atm
    const auto expectNoneCut = [this](const char* preset) {
        SCOPED_TRACE(preset);
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // Only value labels are checked, leaving out the compound's name.
            if (!label->objectName().endsWith(QStringLiteral("_value")) || label->objectName() == "Mname_value")
                continue;
            // The whole text fits inside the label.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->objectName().toStdString() << ": " << label->text().toStdString();
            // Rounded to fit, a value still says what it was: four significant digits at least.
            bool read = false, readFull = false;
            const double shown = label->text().toDouble(&read);
            // When a value is rounded, the tooltip holds the full number; otherwise the text
            // itself is the full value.
            const double full = (label->toolTip().isEmpty() ? label->text() : label->toolTip()).toDouble(&readFull);
            // Zero is skipped because a relative tolerance of zero would demand an exact match.
            if (read && readFull && full != 0) {
                EXPECT_LE(std::abs(shown - full), 5e-4 * std::abs(full)) << label->objectName().toStdString();
            }
        }
        // The names of the values read whole, their units too.
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QString name = label->objectName();
            if (!name.endsWith(QStringLiteral("_label")) || !label->isVisible() || !label->text().contains(QLatin1Char('(')))
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << name.toStdString() << ": " << label->text().toStdString();
            // chopped(6) drops "_label", so "Tc_label" pairs with "Tc_value".
            const QString value = name.chopped(6) + QStringLiteral("_value");
            // A left-aligned name runs towards its value: the value stays clear of its text.
            const QLabel* v = window->findChild<QLabel*>(value);
            if (v && !(label->alignment() & Qt::AlignRight)) {
                // The name's text must end at or before the left edge of its value.
                EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()), v->x()) << name.toStdString();
            }
        }
    };
    open();
    for (const char* preset : {"si", "eur", "us", "classic"}) {
        choose(preset);
        expectNoneCut(preset);
    }
    EXPECT_EQ(text("Tc_value"), QStringLiteral("190.6"));
    // 190.564 is shown as 190.6, and the tooltip keeps all the digits.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Tc_value"))->toolTip(), QStringLiteral("190.564"));
}

}  // namespace
