// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_readout.h"
#include "energy_window.h"
#include "figure_settings_dialog.h"
#include "file_actions.h"
#include "isotherm_run.h"
#include "results_window.h"
#include "run_driver.h"

namespace {

const RunInputs propane = isothermRun("Propane", 369.83, 41.9215, 0.152);

QAction* action(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The chart's curve named `name` in the legend, or null.
QCPCurve* legendCurve(QCustomPlot* plot, const QString& name) {
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (plot->plottable(i)->name() == name) return qobject_cast<QCPCurve*>(plot->plottable(i));
    return nullptr;
}

// Reads the readout at the curve's point i, the other curves hidden so
// that none drawn near it wins.
QString readAt(EnergyWindow& w, QCPCurve* curve, int i) {
    for (int k = 0; k < w.plot()->plottableCount(); ++k) w.plot()->plottable(k)->setVisible(w.plot()->plottable(k) == curve);
    const QCPCurveData& d = *(curve->data()->constBegin() + i);
    const QPoint at(static_cast<int>(std::lround(w.plot()->xAxis->coordToPixel(d.key))),
                    static_cast<int>(std::lround(w.plot()->yAxis->coordToPixel(d.value))));
    const_cast<ChartReadout*>(w.readout())->moveTo(at);
    return w.readout()->text();
}

struct Cleanup {
    ~Cleanup() {
        setSaveDialog({});
        setFigureSettingsAsk({});
    }
};

}  // namespace

// Two clicks from the results window: its chart's menu opens the energy
// chart of the run's substance and equation.
TEST(EnergyWindow, OpenedFromTheResultsWindow) {
    std::ostringstream quiet;
    const RunInputs srk = isothermRun("Propane", 369.83, 41.9215, 0.152, static_cast<int>(Equation::SoaveRedlichKwong));
    const RunState state = RunDiagram(srk, quiet).state;
    EnergyChartMemory memory;
    ResultsWindow results(srk, state);
    results.offerEnergyCharts(&memory);
    QAction* open = action(results.figure()->contextMenu(), QStringLiteral("Energy chart (P-h, T-s)…"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    const auto opened = results.findChildren<EnergyWindow*>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front()->isWindow());
    EXPECT_TRUE(opened.front()->problem().isEmpty());
    const auto* title = qobject_cast<QCPTextElement*>(opened.front()->plot()->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Propane: Soave-Redlich-Kwong, P-h (reference: ideal)"));
}

// The readout gives T, P, v, h, s and the quality of the point under the
// mouse: on the saturated liquid x = 0, on a quality line its own x.
TEST(EnergyWindow, ReadoutOfEveryQuantity) {
    EnergyChartMemory memory;
    EnergyWindow w(propane, UnitSystem{}, VolumeTranslation{}, &memory);
    w.resize(900, 800);
    QCPCurve* liquid = legendCurve(w.plot(), QStringLiteral("saturation"));
    ASSERT_NE(liquid, nullptr);
    const QString text = readAt(w, liquid, 60);
    for (const char* part : {"h = ", "P = ", "T = ", "v = ", "s = ", "x = 0", "J/mol", "atm", "L/mol", " K"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    QCPCurve* quality = legendCurve(w.plot(), QStringLiteral("quality"));
    ASSERT_NE(quality, nullptr);
    EXPECT_TRUE(readAt(w, quality, 40).contains(QStringLiteral("x = 0.1"))) << readAt(w, quality, 40).toStdString();
    // T-s: the axes are s and T, the readout follows.
    w.findChild<QComboBox*>(QStringLiteral("energy_chart_type"))->setCurrentIndex(1);
    EXPECT_EQ(w.plot()->xAxis->label(), QStringLiteral("s (J/(mol K))"));
    EXPECT_EQ(w.plot()->yAxis->label(), QStringLiteral("T (K)"));
    const QString ts = readAt(w, legendCurve(w.plot(), QStringLiteral("saturation")), 60);
    EXPECT_TRUE(ts.startsWith(QStringLiteral("saturated liquid:"))) << ts.toStdString();
    EXPECT_TRUE(ts.contains(QStringLiteral("h = "))) << ts.toStdString();
    EXPECT_EQ(memory.chart, EnergyChart::TS);
}

// The run's units and energy unit on the axes; the pressure axis
// logarithmic by default and linear on the switch; zoom and reset.
TEST(EnergyWindow, UnitsLogPressureAndView) {
    EnergyChartMemory memory;
    UnitSystem units = *presetNamed("eur");
    EnergyWindow w(propane, units, VolumeTranslation{}, &memory);
    w.findChild<QComboBox*>(QStringLiteral("energy_unit"))->setCurrentText(QStringLiteral("kJ/kg"));
    EXPECT_EQ(w.plot()->xAxis->label(), QStringLiteral("h (kJ/kg)"));
    EXPECT_EQ(w.plot()->yAxis->label(), QStringLiteral("P (bar)"));
    EXPECT_EQ(w.plot()->yAxis->scaleType(), QCPAxis::stLogarithmic);
    const QCPRange whole = w.plot()->xAxis->range();
    w.plot()->xAxis->scaleRange(0.5);
    EXPECT_LT(w.plot()->xAxis->range().size(), whole.size());
    w.resetView();
    EXPECT_EQ(w.plot()->xAxis->range(), whole);
    action(w.contextMenu(), QStringLiteral("Log pressure"))->trigger();
    EXPECT_EQ(w.plot()->yAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_FALSE(memory.logPressure);
    // The metastable and unstable parts join the legend on their switch.
    EXPECT_EQ(legendCurve(w.plot(), QStringLiteral("metastable")), nullptr);
    w.findChild<QCheckBox*>(QStringLiteral("energy_continuation"))->setChecked(true);
    EXPECT_NE(legendCurve(w.plot(), QStringLiteral("metastable")), nullptr);
    EXPECT_NE(legendCurve(w.plot(), QStringLiteral("unstable")), nullptr);
}

// A substance outside the library draws nothing until its Cp is typed, and
// says so in the window; a reference state it lacks is refused there too.
TEST(EnergyWindow, HeatCapacityEntryAndRefusals) {
    EnergyChartMemory memory;
    const RunInputs own = isothermRun("my gas", 369.83, 41.9215, 0.152);
    EnergyWindow w(own, UnitSystem{}, VolumeTranslation{}, &memory);
    EXPECT_TRUE(w.problem().contains(QStringLiteral("heat capacity"))) << w.problem().toStdString();
    EXPECT_TRUE(w.problem().contains(QStringLiteral("A,B,C,D,E")));
    auto* cp = w.findChild<QLineEdit*>(QStringLiteral("cp_entry"));
    ASSERT_NE(cp, nullptr);
    cp->setText(QStringLiteral("12,abc"));
    emit cp->editingFinished();
    EXPECT_TRUE(w.problem().startsWith(QStringLiteral("Cp: \"12,abc\""))) << w.problem().toStdString();
    cp->setText(QStringLiteral("29.1,0.05"));
    emit cp->editingFinished();
    EXPECT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    EXPECT_EQ(memory.cp.at("my gas"), "29.1,0.05");
    // Per-mass units need a molar mass: not offered without one.
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("energy_unit"))->findText(QStringLiteral("kJ/kg")), -1);

    const RunInputs methane = isothermRun("Methane", 190.56, 45.3886, 0.011);
    EnergyWindow cold(methane, UnitSystem{}, VolumeTranslation{}, &memory);
    cold.findChild<QComboBox*>(QStringLiteral("energy_reference"))->setCurrentText(QStringLiteral("iir"));
    EXPECT_TRUE(cold.problem().contains(QStringLiteral("iir"))) << cold.problem().toStdString();
    EXPECT_EQ(cold.plot()->plottableCount(), 0);
}

// A dome kept for comparison is drawn on the next energy chart, under its
// own name, until it is forgotten.
TEST(EnergyWindow, KeepForComparison) {
    EnergyChartMemory memory;
    {
        EnergyWindow first(propane, UnitSystem{}, VolumeTranslation{}, &memory);
        action(first.contextMenu(), QStringLiteral("Keep for comparison"))->trigger();
    }
    ASSERT_EQ(memory.kept.size(), 1u);
    const RunInputs srk = isothermRun("Propane", 369.83, 41.9215, 0.152, static_cast<int>(Equation::SoaveRedlichKwong));
    EnergyWindow second(srk, UnitSystem{}, VolumeTranslation{}, &memory);
    EXPECT_NE(legendCurve(second.plot(), QStringLiteral("Propane (PR, ideal)")), nullptr);
    action(second.contextMenu(), QStringLiteral("Forget kept curves"))->trigger();
    EXPECT_TRUE(memory.kept.empty());
    EXPECT_EQ(legendCurve(second.plot(), QStringLiteral("Propane (PR, ideal)")), nullptr);
}

// Save Fig writes the chart as shown at 400 dpi, 8 x 6 in, or at the size
// the figure settings chose.
TEST(EnergyWindow, SaveFigWithFigureSettings) {
    const Cleanup cleanup;
    QTemporaryDir dir;
    EnergyChartMemory memory;
    EnergyWindow w(propane, UnitSystem{}, VolumeTranslation{}, &memory);
    const QString plain = dir.filePath(QStringLiteral("plain.png")), slide = dir.filePath(QStringLiteral("slide.png"));
    QString path = plain;
    setSaveDialog([&path](QWidget*, const SaveDialogSettings& s) {
        EXPECT_EQ(s.proposedName, QStringLiteral("Propane(V-P) P-h"));
        return std::optional<QString>(path);
    });
    w.saveFigure();
    EXPECT_EQ(QImageReader(plain).size(), QSize(3200, 2400));
    setFigureSettingsAsk([](QWidget*, const FigureSettings&, const QString&) {
        FigureSettings s;
        s.widthIn = WideSlideWidthIn;
        s.heightIn = SlideHeightIn;
        s.title = FigureSettings::Title::Text;
        s.titleText = "Propane for the lecture";
        return std::optional<FigureSettings>(s);
    });
    action(w.contextMenu(), QStringLiteral("Figure settings…"))->trigger();
    EXPECT_EQ(memory.settings.titleText, "Propane for the lecture");
    path = slide;
    w.saveFigure();
    EXPECT_EQ(QImageReader(slide).size(), QSize(3200, 1800));
}
