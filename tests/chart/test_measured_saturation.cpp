// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <sstream>
#include <variant>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "cubic_saturation.h"
#include "equation_runs.h"
#include "lecture_runs.h"
#include "substance_library.h"

namespace {

// For both V-P and V-T runs, the overlay starts unchecked, draws two curves once checked, and
// clears them when unchecked. Curve 1 is the library's saturated liquid at the run's own state.
TEST(MeasuredSaturationOverlay, MarksTheMeasuredLiquidAtTheRunsStateWithTheModelBeside) {
    for (int type : {VP, VT}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = lectureInputs(type);
        const RunState state = lectureRun(in);
        ASSERT_EQ(state.ErrorFlag, 0);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        QAction* measured = overlays->action("Measured saturation");
        ASSERT_NE(measured, nullptr);
        EXPECT_FALSE(measured->isChecked());  // off at first
        // The enabled check below comes only after this refresh, so availability is refreshed
        // first.
        overlays->updateAvailability();
        ASSERT_TRUE(measured->isEnabled());
        measured->setChecked(true);
        const auto curves = overlays->curves("Measured saturation");
        // Exactly two curves are expected; the second one holds the measured mark that the checks
        // below read.
        ASSERT_EQ(curves.size(), 2u);
        // Above the model's series.
        EXPECT_EQ(curves[1]->layer()->name(), QStringLiteral("model marks"));
        const Compound& c = *SubstanceLibrary::builtin().find(in.Mname);
        // This is the first point of the mark curve: key is molar volume, value is pressure (V-P)
        // or temperature (V-T).
        const QCPCurveData mark = *curves[1]->data()->begin();
        if (type == VP) {
            // A V-P run is at Tin, so the mark's volume is 1/density at Tin and its pressure is
            // the library's vapour pressure in atm. Exact equality means the overlay must use
            // these same calls with no extra arithmetic.
            EXPECT_EQ(mark.key, 1 / c.liquidDensity->value(in.Tin));
            EXPECT_EQ(mark.value, c.vapourPressure->atm(in.Tin));
        } else {
            // At the measured saturation temperature of Pin.
            EXPECT_NEAR(c.vapourPressure->atm(mark.value), in.Pin, 1e-9);
            // The volume is then taken at that solved temperature, and it must match exactly.
            EXPECT_EQ(mark.key, 1 / c.liquidDensity->value(mark.value));
        }
        const auto drawn = overlays->drawn();
        ASSERT_FALSE(drawn.empty());
        // The last drawn entry's text for its first point must give the model's liquid volume and
        // a percentage in parentheses.
        const QString detail = drawn.back().detail(0);
        EXPECT_TRUE(detail.contains("model Vliq = ")) << detail.toStdString();
        EXPECT_TRUE(detail.contains(" %)")) << detail.toStdString();
        measured->setChecked(false);
        // Unchecking the action leaves no curves for this overlay.
        EXPECT_TRUE(overlays->curves("Measured saturation").empty());
    }
}

// Beside a rival's run the model's liquid in the note is the rival's own.
TEST(MeasuredSaturationOverlay, NamesTheRunsEquationsOwnLiquid) {
    RunInputs in = lectureInputs(VT);
    std::ostringstream quiet;
    // The run's log is written to a stream that is never read, which keeps test output quiet.
    const DiagramRun run = RunEquationDiagram(Equation::SoaveRedlichKwong, in, quiet);
    ASSERT_EQ(run.state.ErrorFlag, 0);
    ChartFigure fig(in, run.state);
    auto* overlays = fig.addOverlays(in, run.state);
    // The note below is checked against Soave-Redlich-Kwong's own saturation, so the overlays are
    // told which equation produced the run.
    overlays->setEquation(Equation::SoaveRedlichKwong);
    overlays->updateAvailability();
    // This switches the overlay on by its kind instead of through its action.
    overlays->switchOn({ChartOverlays::Kind::MeasuredSaturation});
    const auto curves = overlays->curves("Measured saturation");
    ASSERT_EQ(curves.size(), 2u);
    // On V-T the mark's value is a temperature, so the model is evaluated at the same T the
    // overlay used.
    const double T = curves[1]->data()->begin()->value;  // K
    const auto own = CubicSaturation(Equation::SoaveRedlichKwong, in.Tc, in.Pc, in.w).at(T);
    ASSERT_TRUE(own);
    // The five-decimal fixed format has to match the note's text character for character.
    const QString line = QStringLiteral("model: Vliq = ") + QString::number(own->Vliq, 'f', 5);
    EXPECT_TRUE(overlays->note().contains(line)) << overlays->note().toStdString();
}

// Under a volume translation a rival's liquid beside the measured one is
// moved by the rival's own shift, as the model's is by its own.
TEST(MeasuredSaturationOverlay, MovesARivalsLiquidByItsOwnShift) {
    RunInputs in = lectureInputs(VT);
    std::ostringstream quiet;
    const DiagramRun run = RunEquationDiagram(Equation::SoaveRedlichKwong, in, quiet);
    ASSERT_EQ(run.state.ErrorFlag, 0);
    ChartFigure fig(in, run.state);
    auto* overlays = fig.addOverlays(in, run.state);
    overlays->setEquation(Equation::SoaveRedlichKwong);
    // This is Soave-Redlich-Kwong's Peneloux shift for this compound, in L/mol.
    const double c = SoaveRedlichKwongPenelouxShift(in.Tc, in.Pc, in.w);  // L/mol
    overlays->setVolumeShift(c);
    overlays->updateAvailability();
    overlays->switchOn({ChartOverlays::Kind::MeasuredSaturation});
    const auto curves = overlays->curves("Measured saturation");
    ASSERT_EQ(curves.size(), 2u);
    const double T = curves[1]->data()->begin()->value;  // K
    const auto own = CubicSaturation(Equation::SoaveRedlichKwong, in.Tc, in.Pc, in.w).at(T);
    ASSERT_TRUE(own);
    // This guard makes sure the shift changes the five-decimal text. Otherwise the check below
    // could not tell a shifted volume from an unshifted one.
    ASSERT_NE(QString::number(own->Vliq - c, 'f', 5), QString::number(own->Vliq, 'f', 5));
    // A translated liquid is the equation's own liquid minus its shift c.
    const QString line = QStringLiteral("model: Vliq = ") + QString::number(own->Vliq - c, 'f', 5);
    EXPECT_TRUE(overlays->note().contains(line)) << overlays->note().toStdString();
}

}  // namespace

#include "measured_file.h"

namespace {

// The user's own points in place of the library's: all of them, named by the
// file, and for T-P the measured vapour pressure from them too.
TEST(MeasuredSaturationOverlay, TheUsersFileInPlaceOfTheLibrary) {
    // The third row has no pressure, so it can be drawn only where a pressure is not needed.
    const auto read = readMeasuredPoints("T(K),Psat(atm),Vliq(L/mol)\n120,1.9,0.0405\n130,3.6,0.0420\n140,,0.0437\n");
    // On success the reader's variant holds the parsed points.
    ASSERT_TRUE(std::holds_alternative<MeasuredPoints>(read));
    const MeasuredPoints& points = std::get<MeasuredPoints>(read);
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* overlays = fig.addOverlays(in, state);
    // The user's points replace the library's, and the file name goes into the legend.
    overlays->setMeasuredPoints(points, QStringLiteral("mine.csv"));
    overlays->updateAvailability();
    QAction* measured = overlays->action("Measured saturation");
    ASSERT_TRUE(measured->isEnabled());
    measured->setChecked(true);
    const auto drawn = overlays->drawn();
    // There is one entry: the points alone, with no model mark beside them.
    ASSERT_EQ(drawn.size(), 1u);  // no state of the library's beside them
    EXPECT_EQ(drawn[0].legendName, QStringLiteral("measured saturated liquid (mine.csv)"));
    // V-P needs a pressure: the row without one stays out.
    ASSERT_EQ(drawn[0].curve->data()->size(), 2);
    // The second kept row is the 130 K one: volume 0.0420 L/mol on x and 3.6 atm on y. These are
    // compared exactly because both come from the same text.
    EXPECT_EQ(drawn[0].curve->data()->at(1)->key, 0.0420);
    EXPECT_EQ(drawn[0].curve->data()->at(1)->value, 3.6);
}

}  // namespace
