// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "chart_view.h"
#include "equation_runs.h"
#include "kept_curves.h"
#include "number_text.h"
#include "cubic_saturation.h"
#include "lecture_runs.h"
#include "volume_translation.h"

namespace {

// Converts the data point to whole pixels and sends a button-less mouse move straight to the plot
// widget, so the readout updates at once, as if the pointer had moved there; rounding puts the
// event within half a pixel of the point.
void hover(const ChartFigure& fig, double x, double y) {
    QCustomPlot* plot = fig.plot();
    const QPoint p(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
}

// True when every point of the curve lies inside both axis ranges; while the volume axis is
// logarithmic, points with a volume of zero or less are excused, since that scale cannot show
// them. A curve with no points counts as in view.
bool inView(const ChartFigure& fig, const QCPCurve* curve) {
    const QCPRange x = fig.plot()->xAxis->range(), y = fig.plot()->yAxis->range();
    for (const QCPCurveData& d : *curve->data())
        if (!(x.contains(d.key) && y.contains(d.value)) &&
            !(fig.view().logarithmic(Qt::Horizontal) && d.key <= 0))
            return false;
    return true;
}

// Methane's isotherm at 152 K, with those at 120 K and 175 K kept beside it.
struct Comparison {
    RunInputs in = lectureInputs(VP);
    RunState state = lectureRun(in);
    // Both are copies of `in` with another temperature, so `in` must stay declared, and therefore
    // initialised, before them; the states after them run in the same declaration order.
    RunInputs cold = withTin(120), warm = withTin(175);
    RunState coldState = lectureRun(cold), warmState = lectureRun(warm);
    // Holds pointers to this struct's own members, so a Comparison must not be copied or moved
    // while `kept` is used; each test keeps one as a const local.
    std::vector<FamilyCurve> kept{{&cold, &coldState}, {&warm, &warmState}};

    // Only the temperature changes: compound, equation and grid stay those of the run.
    RunInputs withTin(double T) const {
        RunInputs other = in;
        other.Tin = T;
        return other;
    }
};

TEST(KeptCurves, DrawnUnderTheRunNamedReadAndShownWholeThenForgotten) {
    const Comparison c;
    // An identical figure that never gets kept curves, the reference the forgotten state is
    // compared with at the end.
    ChartFigure plain(c.in, c.state);
    ChartFigure fig(c.in, c.state);
    fig.setKeptCurves(c.kept);

    const auto& kept = fig.kept().curves();
    ASSERT_EQ(kept.size(), 2u);
    // Two kept curves plus the run's own.
    EXPECT_EQ(fig.plot()->plottableCount(), 3);
    // Kept curves must sit on layers below "main", so the run is drawn over them.
    const int main = fig.plot()->layer("main")->index();
    for (const KeptCurves::Curve& k : kept) {
        EXPECT_LT(k.curve->layer()->index(), main);
        EXPECT_NE(k.curve->pen().color(), QColor(Qt::black));
        EXPECT_TRUE(k.curve->scatterStyle().isNone());
        EXPECT_TRUE(inView(fig, k.curve));  // the view widened to them
    }
    EXPECT_NE(kept[0].curve->pen().color(), kept[1].curve->pen().color());
    // Kept curves are listed in the order given and the run comes last, each temperature with one
    // decimal.
    EXPECT_EQ(fig.legend().names(), QStringList({"Methane, 120.0 K", "Methane, 175.0 K", "Methane, 152.0 K"}));

    // Each curve read by its name, with its run's equilibrium values.
    const QCPCurveData w = *(kept[1].curve->data()->begin() + 5);
    // The sixth drawn point of the 175 K curve; the readout must name that run and give its own
    // equilibrium pressure.
    hover(fig, w.key, w.value);
    EXPECT_TRUE(fig.readout().text().startsWith("Methane, 175.0 K:   V = ")) << fig.readout().text().toStdString();
    EXPECT_TRUE(fig.readout().text().contains("\nPeq = ")) << fig.readout().text().toStdString();
    // The run's last grid point, which must be read as the run's own.
    hover(fig, c.state.Volume.back(), c.state.Pressure.back());
    EXPECT_TRUE(fig.readout().text().startsWith("Methane, 152.0 K:   V = ")) << fig.readout().text().toStdString();

    // Logarithmic axes and a zoom keep them.
    fig.setLogVolume(true);
    fig.setLogPressure(true);
    // With both axes logarithmic, every kept curve is still wholly in view.
    for (const KeptCurves::Curve& k : kept)
        EXPECT_TRUE(inView(fig, k.curve));
    fig.setLogVolume(false);
    fig.setLogPressure(false);

    // Forgotten: the figure is the plain run's again, to the pixel.
    fig.setKeptCurves({});
    // Only the run's curve is left, and the legend, which lists entries only beside other curves,
    // is empty.
    EXPECT_EQ(fig.plot()->plottableCount(), 1);
    EXPECT_TRUE(fig.legend().names().isEmpty());
    EXPECT_EQ(fig.plot()->xAxis->range(), plain.plot()->xAxis->range());
    EXPECT_EQ(fig.plot()->yAxis->range(), plain.plot()->yAxis->range());
    // A pixel-for-pixel match with the figure that never had kept curves.
    EXPECT_TRUE(fig.renderImage() == plain.renderImage());
    hover(fig, c.state.Volume.back(), c.state.Pressure.back());
    // With nothing beside it, the run is read without a name in front.
    EXPECT_TRUE(fig.readout().text().startsWith("V = ")) << fig.readout().text().toStdString();
}

// A translated run beside kept curves of other compounds, equations and
// translations: each is drawn with its own c, never the run's.
TEST(KeptCurves, KeepTheirOwnTranslationEquationAndUnits) {
    const Comparison c;
    // Builds a Péneloux translation whose c is the saturation equation's shift for the given
    // compound's constants; the dereference needs penelouxShift to return a value for PR and SRK.
    const auto peneloux = [](const RunInputs& in, Equation equation) {
        return VolumeTranslation{TranslationMethod::Peneloux,
                                 *SaturationEquationFor(equation, in.Tc, in.Pc, in.w)->penelouxShift()};
    };
    // Ethane is taken from the V-T lecture inputs and turned into a V-P isotherm at 250 K over 5
    // to 60 atm.
    RunInputs ethane = lectureInputs(VT);
    ethane.TypeSelect = VP;
    ethane.Tin = 250;  // K
    ethane.Pinit = 5;  // atm
    ethane.Pfin = 60;  // atm
    const RunState ethaneState = lectureRun(ethane);
    RunInputs ethaneSrk = ethane;
    // The inputs name SRK as well, so the legend can mark this curve "(SRK, Péneloux)".
    ethaneSrk.eos = static_cast<int>(Equation::SoaveRedlichKwong);
    // Collects the run's printed text so none of it reaches the test output.
    std::ostringstream quiet;
    const RunState srkState = RunEquationDiagram(Equation::SoaveRedlichKwong, ethaneSrk, quiet).state;
    const std::vector<FamilyCurve> kept{{&ethane, &ethaneState}, {&c.cold, &c.coldState}, {&ethaneSrk, &srkState}};
    // Parallel to `kept`: the first curve gets an empty translation and stays untranslated, the
    // others get the Péneloux shift of their own compound and equation.
    const std::vector<VolumeTranslation> shifts{{}, peneloux(c.cold, Equation::PengRobinson),
                                                peneloux(ethaneSrk, Equation::SoaveRedlichKwong)};
    const VolumeTranslation run = peneloux(c.in, Equation::PengRobinson);
    // The SRK shift must differ from the run's, or a curve wrongly moved by the run's c would
    // still pass.
    ASSERT_NE(shifts[2].c, run.c);

    ChartFigure fig(c.in, c.state);
    fig.setTranslation(run);
    fig.setKeptCurves(kept, shifts);
    const auto keys = [](const QCPCurve* curve) {
        std::vector<double> out;
        for (const QCPCurveData& d : *curve->data())
            out.push_back(d.key);
        return out;
    };
    const auto movedBy = [](std::vector<double> V, double shift) {
        for (double& v : V)
            v = v - shift;
        return V;
    };
    const auto& curves = fig.kept().curves();
    ASSERT_EQ(curves.size(), 3u);
    // Their arrays without the flat segment's two points, which come last.
    const auto drawn = [&](std::size_t i) {
        std::vector<double> k = keys(curves[i].curve);
        // Cuts the curve back to the run's grid length, which drops the two saturated states
        // appended after the grid points.
        k.resize(kept[i].second->Volume.size());
        return k;
    };
    // The untranslated member keeps its raw volumes even though the run beside it is translated.
    EXPECT_EQ(drawn(0), ethaneState.Volume);
    // A translation subtracts its c from every volume.
    EXPECT_EQ(drawn(1), movedBy(c.coldState.Volume, shifts[1].c));
    EXPECT_EQ(drawn(2), movedBy(srkState.Volume, shifts[2].c));
    // Plottable 0 is taken to be the run's own curve, which is moved by the run's c.
    const auto* own = static_cast<const QCPCurve*>(fig.plot()->plottable(0));
    EXPECT_EQ(keys(own).front(), c.state.Volume.front() - run.c);
    // Translated curves name their equation and method, the untranslated one only its compound and
    // temperature.
    EXPECT_EQ(fig.legend().names(), QStringList({"Ethane, 250.0 K", "Methane, 120.0 K (PR, Péneloux)",
                                                 "Ethane, 250.0 K (SRK, Péneloux)", "Methane, 152.0 K (PR, Péneloux)"}));
    // The note gives c with five significant figures and a U+2212 minus sign in place of the ASCII
    // hyphen.
    EXPECT_TRUE(fig.legend().note().startsWith(QStringLiteral("Volumes translated (Péneloux): V − c,\nc = ") +
                                               QString::number(run.c, 'g', 5).replace(QLatin1Char('-'), QChar(0x2212)) +
                                               QStringLiteral(" L/mol")))
        << fig.legend().note().toStdString();
    // Read with their own equilibrium volumes.
    const QCPCurveData p = *(curves[1].curve->data()->begin() + 5);
    // Hovering on the 120 K curve shows its own liquid volume, moved by its own c, with three
    // decimals.
    hover(fig, p.key, p.value);
    EXPECT_TRUE(fig.readout().text().contains(QStringLiteral("Vliq = ") +
                                              QString::fromStdString(fixedText(c.coldState.Vliq - shifts[1].c, 3))))
        << fig.readout().text().toStdString();

    // Named in the units chosen; the untranslated model's kept curve as before in K.
    fig.setUnits(*presetNamed("eur"));
    // The preset shows temperatures in °C: 250 K − 273.15 = −23.15 and 120 K − 273.15 = −153.15.
    // Only the three kept names are checked.
    EXPECT_EQ(fig.legend().names().mid(0, 3), QStringList({"Ethane, −23.15 °C", "Methane, −153.15 °C (PR, Péneloux)",
                                                          "Ethane, −23.15 °C (SRK, Péneloux)"}));
    // And read in them: its equilibrium pressure in bar.
    const QCPCurveData q = *(curves[1].curve->data()->begin() + 5);
    // The readout gives the 120 K run's equilibrium pressure converted from atm, 1 atm = 1.01325
    // bar, with two decimals.
    hover(fig, q.key, q.value);
    EXPECT_TRUE(fig.readout().text().contains(QStringLiteral("Peq = ") +
                                              QString::fromStdString(fixedText(c.coldState.Peq * 1.01325, 2)) +
                                              QStringLiteral(" bar")))
        << fig.readout().text().toStdString();
    // Clearing units and translation must give back the plain name, the raw volumes of the run and
    // of the untranslated member, and an empty note.
    fig.setUnits({});
    fig.setTranslation({});
    EXPECT_EQ(fig.legend().names().back(), QStringLiteral("Methane, 152.0 K"));
    EXPECT_EQ(drawn(0), ethaneState.Volume);
    EXPECT_EQ(keys(own).front(), c.state.Volume.front());
    EXPECT_TRUE(fig.legend().note().isEmpty());
}

TEST(KeptCurves, StandBesideOverlaysInTheLegend) {
    const Comparison c;
    ChartFigure fig(c.in, c.state);
    fig.setKeptCurves(c.kept);
    auto* overlays = fig.addOverlays(c.in, c.state);
    overlays->action("Saturation dome")->setChecked(true);
    EXPECT_EQ(fig.legend().names(), QStringList({"Methane, 120.0 K", "Methane, 175.0 K", "Methane, 152.0 K",
                                                 "saturation dome (model)"}));
    // The dome's curve lies over the kept ones, under the run.
    const QCPCurve* dome = overlays->curves("Saturation dome").front();
    // The dome's layer lies above the kept curves' layer.
    EXPECT_GT(dome->layer()->index(), fig.kept().curves().front().curve->layer()->index());
    overlays->action("Saturation dome")->setChecked(false);
    // Turning the dome off removes only its entry, leaving the three curve names.
    EXPECT_EQ(fig.legend().names().size(), 3);
}

// A family's members darken in the order of their constants, whatever the
// order they are given in, in hues no overlay draws with.
TEST(KeptCurves, ColouredInTheOrderOfTheirConstantsApartFromTheOverlays) {
    RunInputs in = lectureInputs(VP);
    std::vector<RunInputs> members;
    // Temperatures are given out of order, so colouring by position would fail the check below.
    for (double t : {190.0, 150.0, 170.0, 160.0, 180.0}) {
        in.Tin = t;
        members.push_back(in);
    }
    std::vector<RunState> states;
    for (const RunInputs& m : members)
        states.push_back(lectureRun(m));
    // Pointers are taken only after both vectors are filled; a later push_back could reallocate
    // and leave them dangling.
    std::vector<FamilyCurve> kept;
    for (std::size_t i = 0; i < members.size(); ++i)
        kept.push_back({&members[i], &states[i]});
    const RunInputs run = lectureInputs(VP);
    const RunState runState = lectureRun(run);
    ChartFigure fig(run, runState);
    fig.setKeptCurves(kept);
    auto* overlays = fig.addOverlays(run, runState);
    for (QAction* a : overlays->switches())
        a->setChecked(true);
    // std::map orders the members by temperature, so the loop below walks them from coldest to
    // warmest.
    std::map<double, QColor> byConstant;
    for (std::size_t i = 0; i < kept.size(); ++i)
        byConstant[members[i].Tin] = fig.kept().curves()[i].curve->pen().color();
    // Starts above the largest lightness, 255, so the first member always passes; each warmer
    // member must then be strictly darker than the one before.
    double lightness = 256;
    for (const auto& [t, c] : byConstant) {
        EXPECT_LT(c.lightnessF() * 255, lightness) << t;
        lightness = c.lightnessF() * 255;
    }
    // No overlay's colour within 25 degrees of hue of a member's.
    const auto hueGap = [](const QColor& a, const QColor& b) {
        // Hue distance around the colour circle: hues 350 and 10 give d = 340 and return min(340,
        // 20) = 20.
        const int d = std::abs(a.hslHue() - b.hslHue()) % 360;
        return std::min(d, 360 - d);
    };
    for (int i = 0; i < fig.plot()->plottableCount(); ++i) {
        auto* c = qobject_cast<QCPCurve*>(fig.plot()->plottable(i));
        // Only overlay and run curves are checked: non-curve plottables and the kept curves
        // themselves are skipped.
        if (!c || c->layer()->name() == "kept")
            continue;
        for (const QColor& overlay : {c->pen().color(), c->brush().color(), c->scatterStyle().brush().color()}) {
            if (overlay.alpha() == 0 || overlay.hslSaturation() < 40)
                continue;  // no hue: black, greys, nothing drawn
            for (const auto& [t, member] : byConstant)
                EXPECT_GT(hueGap(overlay, member), 25) << c->name().toStdString() << " " << t;
        }
    }
    // Many members stay apart.
    std::set<QRgb> colours;
    // Asked for 21 members, keptColour must give 21 distinct colours.
    for (std::size_t i = 0; i < 21; ++i)
        colours.insert(keptColour(i, 21).rgb());
    EXPECT_EQ(colours.size(), 21u);
}

}  // namespace
