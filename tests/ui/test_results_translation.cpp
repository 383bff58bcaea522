// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <sstream>
#include <vector>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "cubic_saturation.h"
#include "file_actions.h"
#include "equation_curves.h"
#include "equation_runs.h"
#include "kept_curves.h"
#include "measured_comparison.h"
#include "measured_file.h"
#include "measured_saturation.h"
#include "number_text.h"
#include "results_window.h"
#include "run_driver.h"
#include "substance_library.h"

namespace {

// Runs a V-P methane diagram at 150 K from the library's constants and points the save dialog at a
// temporary file. Each test opens windows that share units and method with this fixture.
class ResultsTranslationTest : public testing::Test {
protected:
    void SetUp() override {
        const Compound* methane = SubstanceLibrary::builtin().find("methane");
        inputs.TypeSelect = VP;
        inputs.Mname = methane->name;
        inputs.Tc = methane->Tc;  // K
        inputs.Pc = methane->Pc;  // atm
        inputs.w = methane->w;
        inputs.outfile = "Methane(V-P)";
        inputs.Tin = 150;  // K
        inputs.Pinit = 5;  // atm
        inputs.Pfin = 60;  // atm
        inputs.div = 40;
        std::ostringstream quiet;
        run = std::make_unique<DiagramRun>(RunDiagram(inputs, quiet));
        ASSERT_EQ(state().ErrorFlag, 0);
        // c is the Péneloux shift for these constants, in L/mol. The tests expect every translated
        // volume to be the untranslated one minus c.
        c = PengRobinsonPenelouxShift(inputs.Tc, inputs.Pc, inputs.w);
        // Every save lands on the same out.csv, so each export overwrites the previous one.
        setSaveDialog([this](QWidget*, const SaveDialogSettings&) { return std::optional<QString>(dir.filePath("out.csv")); });
    }
    // The hook captures this, so it is cleared before the fixture goes away.
    void TearDown() override { setSaveDialog({}); }
    // Delete-on-close is turned off so the unique_ptr is the window's only owner. Units and method
    // are handed over by address, and the window writes the user's choices back into them.
    std::unique_ptr<ResultsWindow> open() {
        auto window = std::make_unique<ResultsWindow>(inputs, state());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->offerUnits(&units);
        window->offerTranslation(&method);
        return window;
    }
    // Translation choices are found by object name, "translation_" plus the method, under the
    // chart's context menu.
    static QAction* choice(const ResultsWindow& w, const char* name) {
        return w.figure()->contextMenu()->findChild<QAction*>(QStringLiteral("translation_") + QLatin1String(name));
    }
    static QString label(const ResultsWindow& w, const char* name) {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Clicks Export and returns the whole file the save hook pointed at.
    QByteArray exported(const ResultsWindow& w) {
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("export_button")), Qt::LeftButton);
        QFile file(dir.filePath("out.csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    RunInputs inputs;
    std::unique_ptr<DiagramRun> run;
    const RunState& state() const { return run->state; }
    UnitSystem units;
    TranslationMethod method = TranslationMethod::None;  // lives as the retry loop's does
    double c = 0;  // L/mol
    QTemporaryDir dir;
};

TEST_F(ResultsTranslationTest, PenelouxMovesVolumesOnlyAndIsRememberedForTheNextWindow) {
    auto window = open();
    // Export before any translation, kept to compare against.
    const QByteArray untranslated = exported(*window);
    // With no translation, the translation label is hidden.
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("translation_label"))->isVisibleTo(window.get()));
    ASSERT_TRUE(choice(*window, "none")->isChecked());
    const QString Pe = label(*window, "Pe_value");

    choice(*window, "peneloux")->trigger();
    EXPECT_EQ(method, TranslationMethod::Peneloux);
    // Volumes are shown to three decimals after subtracting c.
    EXPECT_EQ(label(*window, "Vl_value"), QString::fromStdString(fixedText(state().Vliq - c, 3)));
    EXPECT_EQ(label(*window, "Vg_value"), QString::fromStdString(fixedText(state().Vgas - c, 3)));
    EXPECT_EQ(label(*window, "Pe_value"), Pe);  // pressures stay
    // The translation label names c to five decimals.
    EXPECT_TRUE(label(*window, "translation_label").contains(QString::fromStdString(fixedText(c, 5))));
    // The run's curve: every volume less c, every pressure as it was.
    const auto* curve = qobject_cast<QCPCurve*>(window->figure()->plot()->plottable(0));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->data()->size(), static_cast<int>(state().Volume.size()));
    // Keys are compared to within rounding because of the subtraction, while pressures are
    // compared exactly, since they are untouched.
    EXPECT_DOUBLE_EQ(curve->data()->at(0)->key, state().Volume[0] - c);
    EXPECT_EQ(curve->data()->at(0)->value, state().Pressure[0]);
    EXPECT_NE(exported(*window), untranslated);

    // The next window starts translated; none brings back the untranslated data file.
    window = open();
    EXPECT_TRUE(choice(*window, "peneloux")->isChecked());
    EXPECT_EQ(label(*window, "Vl_value"), QString::fromStdString(fixedText(state().Vliq - c, 3)));
    choice(*window, "none")->trigger();
    // Back to none, the export is byte for byte the untranslated one.
    EXPECT_EQ(exported(*window), untranslated);
}

// A T-P run translated is computed anew: the new window has the overlays the old one had on.
TEST_F(ResultsTranslationTest, TpRunAnewKeepsItsOverlays) {
    // A T-P run needs its own inputs and a fresh run that replaces the V-P one from SetUp.
    inputs.TypeSelect = TP;
    inputs.Vin = 0.1;      // L/mol
    inputs.Tinit = 120;    // K
    inputs.Tfin = 250;     // K
    std::ostringstream quiet;
    run = std::make_unique<DiagramRun>(RunDiagram(inputs, quiet));
    ASSERT_EQ(state().ErrorFlag, 0);
    const QString switched[] = {QStringLiteral("Critical point"), QStringLiteral("Measured vapour pressure")};
    std::vector<QString> carried;
    auto window = open();
    // The carry list is attached before the switches are set, so the overlays that are on can be
    // handed to the next window.
    window->carryOverlays(&carried);
    for (const QString& text : switched) window->figure()->overlays()->action(text)->setChecked(true);
    bool rerun = false;
    QObject::connect(window.get(), &ResultsWindow::rerunAsked, [&rerun] { rerun = true; });
    // For T-P, translating asks for a rerun through the signal instead of changing this window in
    // place.
    choice(*window, "peneloux")->trigger();
    ASSERT_TRUE(rerun);

    auto again = open();
    again->carryOverlays(&carried);
    for (const QString& text : switched) EXPECT_TRUE(again->figure()->overlays()->action(text)->isChecked()) << text.toStdString();
    // The next window took the carried overlays and emptied the list, so they are not applied a
    // second time.
    EXPECT_TRUE(carried.empty());
}

TEST_F(ResultsTranslationTest, MeasuredSaturationStaysWhileTheModelMovesOntoIt) {
    // Collects the volumes of every point on the measured-saturation curves.
    const auto measuredKeys = [](const ResultsWindow& w) {
        std::vector<double> keys;
        for (QCPCurve* c : w.figure()->overlays()->curves(QStringLiteral("Measured saturation")))
            for (const QCPCurveData& d : *c->data())
                keys.push_back(d.key);
        return keys;
    };
    // The test needs methane's measured liquid at 150 K and stops here without it.
    const auto measured = MeasuredLiquidAt(inputs.Mname, inputs.Tin);
    ASSERT_TRUE(measured);
    // Either order: the switch then the translation, or the translation then the switch.
    for (const bool switchFirst : {true, false}) {
        SCOPED_TRACE(switchFirst);
        // The earlier pass left method at Peneloux, which would make open() start translated.
        method = TranslationMethod::None;
        auto window = open();
        QAction* overlay = window->figure()->overlays()->action(QStringLiteral("Measured saturation"));
        if (switchFirst) overlay->setChecked(true);
        const std::vector<double> before = measuredKeys(*window);
        choice(*window, "peneloux")->trigger();
        if (!switchFirst) overlay->setChecked(true);
        EXPECT_TRUE(overlay->isChecked());
        EXPECT_TRUE(choice(*window, "peneloux")->isChecked());
        EXPECT_EQ(label(*window, "Vl_value"), QString::fromStdString(fixedText(state().Vliq - c, 3)));
        // The measured volumes are real ones: they stay where they were.
        if (switchFirst) {
            // Only when the overlay was on before translating is there an earlier set of keys to
            // compare with.
            EXPECT_EQ(measuredKeys(*window), before);
        }
        // The last measured point sits at the measured volume itself, not moved by c.
        EXPECT_EQ(measuredKeys(*window).back(), measured->V);
        const auto* curve = qobject_cast<QCPCurve*>(window->figure()->plot()->plottable(0));
        // The run's curve did move, by exactly c.
        EXPECT_EQ(curve->data()->at(0)->key, state().Volume[0] - c);
        // The translated liquid is nearer the measured one, and the note compares them.
        EXPECT_LT(std::abs(state().Vliq - c - measured->V), std::abs(state().Vliq - measured->V));
        const QString note = window->figure()->legend().note();
        EXPECT_TRUE(note.startsWith(QStringLiteral("Volumes translated (Péneloux)"))) << note.toStdString();
        // The legend note quotes the translated liquid volume to five decimals.
        EXPECT_TRUE(note.contains(QStringLiteral("model: Vliq = ") + QString::fromStdString(fixedText(state().Vliq - c, 5))))
            << note.toStdString();
    }
}

// Kept under Péneloux, a run's curve keeps its own shift beside an
// untranslated run of another compound, and is named with it.
TEST_F(ResultsTranslationTest, AKeptCurveKeepsTheTranslationItWasKeptWith) {
    KeptRuns kept;
    // Builds a KeptRun from copies of the inputs and state with an empty translation. The window
    // it is given to fills in its own translation.
    auto shared = [](const RunInputs& in, const RunState& st) {
        return KeptRun{std::make_shared<const RunInputs>(in), std::make_shared<const RunState>(st), {}};
    };
    {
        ResultsWindow first(shared(inputs, state()), {}, &kept);
        first.setAttribute(Qt::WA_DeleteOnClose, false);
        first.offerUnits(&units);
        first.offerTranslation(&method);
        choice(first, "peneloux")->trigger();
        for (QAction* a : first.figure()->contextMenu()->actions())
            if (a->text() == QStringLiteral("Keep for comparison")) a->trigger();
    }
    ASSERT_EQ(kept.size(), 1u);
    // The kept run records the shift it was kept with.
    EXPECT_EQ(kept.front().translation.c, c);

    const Compound* ethane = SubstanceLibrary::builtin().find("ethane");
    RunInputs other = inputs;
    other.Mname = ethane->name;
    other.Tc = ethane->Tc;  // K
    other.Pc = ethane->Pc;  // atm
    other.w = ethane->w;
    other.Tin = 250;  // K
    std::ostringstream quiet;
    const RunState otherState = RunDiagram(other, quiet).state;
    // Reset so the second window, of ethane, opens untranslated.
    method = TranslationMethod::None;
    ResultsWindow second(shared(other, otherState), {}, &kept);
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    second.offerUnits(&units);
    second.offerTranslation(&method);
    const auto& curves = second.figure()->kept().curves();
    ASSERT_EQ(curves.size(), 1u);
    // The kept curve is drawn with methane's shift, although this window is untranslated.
    EXPECT_EQ(curves.front().curve->data()->at(0)->key, state().Volume[0] - c);
    // The legend names the kept curve's compound, temperature, equation and translation.
    EXPECT_EQ(second.figure()->legend().names().front(), QStringLiteral("Methane, 150.0 K (PR, Péneloux)"));
    // This run's own translation moves its curve, not the kept one.
    choice(second, "fitted")->trigger();
    EXPECT_EQ(curves.front().curve->data()->at(0)->key, state().Volume[0] - c);
    // The second window's own curve moved away from its untranslated volumes.
    EXPECT_NE(qobject_cast<QCPCurve*>(second.figure()->plot()->plottable(0))->data()->at(0)->key, otherState.Volume[0]);
}

// One equation's translated volumes are the same in every view of them: its
// own run's curve and critical point, the same equation drawn beside another
// run, kept beside it and written by Export All Curves there, and its
// saturated liquid as the measured comparison judges it.
TEST_F(ResultsTranslationTest, AnEquationsTranslatedVolumesAgreeInEveryView) {
    // Each equation is run alone and then drawn as a rival on a run of the other equation, so both
    // directions are covered.
    const struct {
        Equation equation, host;
    } cases[] = {{Equation::SoaveRedlichKwong, Equation::PengRobinson},
                 {Equation::PengRobinson, Equation::SoaveRedlichKwong}};
    const auto keys = [](const QCPCurve* curve) {
        std::vector<double> out;
        for (const QCPCurveData& d : *curve->data()) out.push_back(d.key);
        return out;
    };
    const auto exportAll = [this](const ResultsWindow& w) {
        for (QAction* a : w.figure()->contextMenu()->actions())
            if (a->text() == QStringLiteral("Export All Curves")) a->trigger();
        QFile file(dir.filePath("out.csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EquationName(c.equation));
        RunInputs own = inputs, host = inputs;
        own.eos = static_cast<int>(c.equation);
        host.eos = static_cast<int>(c.host);
        std::ostringstream quiet;
        const auto ownRun = std::make_shared<const DiagramRun>(RunEquationDiagram(c.equation, own, quiet));
        const auto hostRun = std::make_shared<const DiagramRun>(RunEquationDiagram(c.host, host, quiet));
        ASSERT_EQ(ownRun->state.ErrorFlag, 0);
        // runTranslation returns a variant; for Peneloux the VolumeTranslation alternative is
        // taken directly.
        const VolumeTranslation shift =
            std::get<VolumeTranslation>(runTranslation(TranslationMethod::Peneloux, own, c.equation));
        std::vector<double> expected;
        for (const double V : ownRun->state.Volume) expected.push_back(V - shift.c);
        // The translated saturated liquid that each view below must agree with.
        const double Vliq = ownRun->state.Vliq - shift.c;  // L/mol

        KeptRuns kept;
        method = TranslationMethod::Peneloux;
        // The state pointer shares ownership of the whole DiagramRun while pointing at its state
        // member.
        ResultsWindow alone({std::make_shared<const RunInputs>(own), std::shared_ptr<const RunState>(ownRun, &ownRun->state), {}},
                            {}, &kept);
        alone.setAttribute(Qt::WA_DeleteOnClose, false);
        alone.offerUnits(&units);
        alone.offerTranslation(&method);
        // The critical point is switched on so the rival's own critical point can be compared with
        // it.
        alone.figure()->overlays()->switchOn({ChartOverlays::Kind::Critical});
        EXPECT_EQ(keys(qobject_cast<QCPCurve*>(alone.figure()->plot()->plottable(0))), expected) << "run";
        const std::vector<QCPCurve*> critical = alone.figure()->overlays()->curves(QStringLiteral("Critical point"));
        ASSERT_EQ(critical.size(), 1u);
        // Exported before keeping, so it is exactly what this window writes for its own curve.
        const QByteArray ownCurves = exportAll(alone);
        for (QAction* a : alone.figure()->contextMenu()->actions())
            if (a->text() == QStringLiteral("Keep for comparison")) a->trigger();
        ASSERT_EQ(kept.size(), 1u);

        ResultsWindow beside({std::make_shared<const RunInputs>(host), std::shared_ptr<const RunState>(hostRun, &hostRun->state), {}},
                             {}, &kept);
        beside.setAttribute(Qt::WA_DeleteOnClose, false);
        beside.offerUnits(&units);
        beside.offerTranslation(&method);
        beside.figure()->overlays()->switchOn({ChartOverlays::Kind::Critical});
        EquationCurves* equations = beside.figure()->equations();
        // Checking the rival draws its curve first and its critical point last, so front() and
        // back() are used below.
        equations->action(c.equation)->setChecked(true);
        const auto rival = equations->drawn();
        ASSERT_GE(rival.size(), 2u);
        EXPECT_EQ(keys(rival.front().curve), expected) << "rival";
        // Peng-Robinson's own critical point and the generic cubic's agree to rounding.
        ASSERT_EQ(keys(rival.back().curve).size(), 1u);
        // The two critical points are computed separately and are only expected to agree to 1e-13.
        EXPECT_NEAR(keys(rival.back().curve)[0], keys(critical.front()).at(0), 1e-13) << "critical point";
        const auto& keptCurves = beside.figure()->kept().curves();
        ASSERT_EQ(keptCurves.size(), 1u);
        EXPECT_EQ(keys(keptCurves.front().curve), expected) << "kept";
        // The kept run's equilibrium liquid equals the translated value exactly, not just to
        // rounding.
        EXPECT_EQ(keptCurves.front().atEquilibrium.Vliq, Vliq) << "kept equilibrium";
        // The kept curve's rows first, as its own window wrote them.
        const QByteArray allCurves = exportAll(beside);
        // The kept curve's rows come first and are identical to its own window's export; the host
        // run's rows follow.
        EXPECT_TRUE(allCurves.startsWith(ownCurves)) << "Export All Curves";
        EXPECT_GT(allCurves.size(), ownCurves.size());

        // The measured comparison judges the liquid the run shows, as closely as
        // the run's own saturation is solved; without c it would be 1e-3 away.
        const Compound& methane = *SubstanceLibrary::builtin().find(own.Mname);
        MeasuredPoints points;
        points.T = {own.Tin};
        // NAN marks the pressure and enthalpy as absent, so only the liquid volume is judged.
        points.P = {NAN};
        points.Vliq = {Vliq};
        points.Hvap = {NAN};
        points.hasVliq = true;
        const auto model = SaturationEquationFor(c.equation, own.Tc, own.Pc, own.w);
        const MeasuredComparison judged = CompareWithPoints(methane, *model, shift, points, "test");
        ASSERT_TRUE(judged.liquidVolumeTranslated && judged.liquidVolumeTranslated->model.size() == 1);
        // The agreement is relative, 1e-6 of Vliq.
        EXPECT_NEAR(judged.liquidVolumeTranslated->model[0], Vliq, 1e-6 * Vliq) << "measured comparison";
    }
}

}  // namespace
