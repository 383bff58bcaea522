// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "equation_curves.h"
#include "equation_runs.h"
#include "kept_curves.h"
#include "lecture_runs.h"

namespace {

void hover(const ChartFigure& fig, double x, double y) {
    QCustomPlot* plot = fig.plot();
    const QPoint p(qRound(plot->xAxis->coordToPixel(x)), qRound(plot->yAxis->coordToPixel(y)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
}

bool inView(const ChartFigure& fig, const QCPCurve* curve) {
    const QCPRange x = fig.plot()->xAxis->range(), y = fig.plot()->yAxis->range();
    for (const QCPCurveData& d : *curve->data())
        if (!(x.contains(d.key) && y.contains(d.value)))
            return false;
    return true;
}

QStringList menuTexts(const ChartFigure& fig) {
    QStringList texts;
    for (const QAction* a : fig.contextMenu()->actions())
        texts << a->text();
    return texts;
}

// CIELAB of a colour as seen with full protan-, deuteran- or tritanopia
// (Machado, Oliveira and Fernandes 2009), or normally (type 3).
std::array<double, 3> seenLab(const QColor& colour, int type) {
    static const double simulations[3][3][3] = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    double rgb[3] = {linear(colour.red()), linear(colour.green()), linear(colour.blue())};
    if (type < 3) {
        double seen[3];
        for (int i = 0; i < 3; ++i) {
            const auto& m = simulations[type][i];
            seen[i] = std::clamp(m[0] * rgb[0] + m[1] * rgb[1] + m[2] * rgb[2], 0.0, 1.0);
        }
        std::copy(seen, seen + 3, rgb);
    }
    const double X = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double Y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double Z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// The least CIELAB distance between two colours for any of those eyes.
double leastSeenDistance(const QColor& a, const QColor& b) {
    double least = INFINITY;
    for (int type = 0; type < 4; ++type) {
        const auto p = seenLab(a, type), q = seenLab(b, type);
        least = std::min(least, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
    }
    return least;
}

TEST(EquationCurves, EachRivalDrawnNamedReadAndShownThenTakenAway) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure plain(in, state);
    ChartFigure fig(in, state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
    fig.adoptEquations(equations);
    // The switches of the four rivals under their heading.
    const QStringList texts = menuTexts(fig);
    const int heading = texts.indexOf("Compare with");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(texts.mid(heading + 1, 4),
              QStringList({"Peng-Robinson 1978", "Soave-Redlich-Kwong", "Redlich-Kwong", "van der Waals"}));
    // Adopted with nothing on, the figure is as it was.
    EXPECT_EQ(fig.renderImage(), plain.renderImage());

    equations->action(Equation::SoaveRedlichKwong)->setChecked(true);
    equations->action(Equation::VanDerWaals)->setChecked(true);
    EXPECT_EQ(fig.legend().names(),
              QStringList({"Methane, 152.0 K, Peng-Robinson", "Soave-Redlich-Kwong", "van der Waals"}));
    const auto drawn = equations->drawn();
    ASSERT_EQ(drawn.size(), 2u);
    // Each the rival's own run of the same range, with its own flat segment.
    std::ostringstream quiet;
    const DiagramRun vdw = RunEquationDiagram(Equation::VanDerWaals, in, quiet);
    const QCPCurve* curve = drawn[1].curve;
    ASSERT_EQ(curve->data()->size(), static_cast<int>(vdw.state.Volume.size()));
    for (int i = 0; i < curve->data()->size(); ++i) {
        EXPECT_EQ((curve->data()->begin() + i)->key, vdw.state.Volume[i]);
        EXPECT_EQ((curve->data()->begin() + i)->value, vdw.state.Pressure[i]);
    }
    EXPECT_NE(vdw.state.Peq, state.Peq);
    for (const auto& d : drawn) EXPECT_TRUE(inView(fig, d.curve));
    // The readout names the equation and its equilibrium.
    const QCPCurveData p = *(curve->data()->begin() + 40);
    hover(fig, p.key, p.value);
    EXPECT_TRUE(fig.readout().text().startsWith("van der Waals:   V = ")) << fig.readout().text().toStdString();
    EXPECT_TRUE(fig.readout().text().contains("\nPeq = ")) << fig.readout().text().toStdString();

    // With the dome and critical point on, each rival's own as well.
    auto* overlays = fig.addOverlays(in, state);
    overlays->switchOn({ChartOverlays::Kind::Dome, ChartOverlays::Kind::Critical});
    ASSERT_EQ(equations->drawn().size(), 6u);
    const QCPCurve* critical = equations->drawn()[5].curve;
    const auto own = CubicCriticalPoint(EquationModel(Equation::VanDerWaals, in));
    ASSERT_TRUE(own);
    EXPECT_EQ(critical->data()->begin()->key, own->V);
    EXPECT_EQ(critical->data()->begin()->value, own->P);
    // Each named after its equation, as the model's are.
    EXPECT_EQ(fig.legend().names(),
              QStringList({"Methane, 152.0 K, Peng-Robinson", "Soave-Redlich-Kwong", "dome (SRK)", "critical point (SRK)",
                           "van der Waals", "dome (vdW)", "critical point (vdW)", "saturation dome (Peng-Robinson)",
                           "critical point (Peng-Robinson)"}));
    overlays->action("Saturation dome")->setChecked(false);
    overlays->action("Critical point")->setChecked(false);
    EXPECT_EQ(equations->drawn().size(), 2u);

    equations->action(Equation::SoaveRedlichKwong)->setChecked(false);
    equations->action(Equation::VanDerWaals)->setChecked(false);
    EXPECT_TRUE(fig.legend().names().isEmpty());
    EXPECT_EQ(fig.plot()->plottableCount(), plain.plot()->plottableCount());
}

// Under a translation each rival moves by its own shift (Peneloux's for SRK
// by its own formula; none for Redlich-Kwong, which has no such form), and
// no pressure changes.
TEST(EquationCurves, EachRivalMovesByItsOwnTranslation) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
    fig.adoptEquations(equations);
    equations->action(Equation::SoaveRedlichKwong)->setChecked(true);
    equations->action(Equation::RedlichKwong)->setChecked(true);
    const auto points = [&](int k) {
        std::vector<std::pair<double, double>> out;
        for (const QCPCurveData& d : *equations->drawn()[k].curve->data())
            out.push_back({d.key, d.value});
        return out;
    };
    const auto srk = points(0), rk = points(1);

    const double R = 0.08205;  // the model's gas constant, L atm/(mol K)
    const double zra = 0.29056 - 0.08775 * in.w;
    const double srkShift = 0.40768 * R * in.Tc / in.Pc * (0.29441 - zra);  // L/mol
    const double prShift = 0.50033 * R * in.Tc / in.Pc * (0.25969 - zra);   // L/mol
    fig.setTranslation({TranslationMethod::Peneloux, prShift});
    const auto srkMoved = points(0), rkMoved = points(1);
    ASSERT_EQ(srkMoved.size(), srk.size());
    for (std::size_t i = 0; i < srk.size(); ++i) {
        EXPECT_NEAR(srkMoved[i].first, srk[i].first - srkShift, 1e-12);
        EXPECT_EQ(srkMoved[i].second, srk[i].second);
    }
    EXPECT_EQ(rkMoved, rk);
    // The readout's equilibrium volumes are those drawn: its own Vliq at the
    // left end of its flat segment.
    std::size_t flat = 1;
    while (flat < srkMoved.size() && srkMoved[flat].second != srkMoved[flat - 1].second)
        ++flat;
    ASSERT_LT(flat, srkMoved.size());
    const QString detail = equations->drawn()[0].detail;
    EXPECT_TRUE(detail.contains(QStringLiteral("Vliq = ") + QString::number(srkMoved[flat - 1].first, 'f', 3)))
        << detail.toStdString();

    fig.setTranslation({});
    EXPECT_EQ(points(0), srk);
}

// A run of another equation names it, and offers Peng-Robinson beside it.
TEST(EquationCurves, ARivalRunNamesItsEquation) {
    const RunInputs in = lectureInputs(TP);
    std::ostringstream quiet;
    const DiagramRun run = RunEquationDiagram(Equation::SoaveRedlichKwong, in, quiet);
    ChartFigure fig(in, run.state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::SoaveRedlichKwong);
    fig.adoptEquations(equations);
    EXPECT_FALSE(equations->action(Equation::SoaveRedlichKwong));
    auto* overlays = fig.addOverlays(in, run.state);
    overlays->setEquation(Equation::SoaveRedlichKwong);
    overlays->switchOn({ChartOverlays::Kind::Critical});
    EXPECT_TRUE(fig.legend().names().contains("critical point (Soave-Redlich-Kwong)")) << fig.legend().names().join("|").toStdString();
    EXPECT_TRUE(fig.legend().names().front().endsWith(", Soave-Redlich-Kwong"));
    equations->switchOn({Equation::PengRobinson});
    EXPECT_TRUE(fig.legend().names().contains("Peng-Robinson"));
    // Its isochore and its vapour-pressure curve.
    ASSERT_EQ(equations->drawn().size(), 3u);
    EXPECT_EQ(equations->drawn()[0].curve->data()->size(), static_cast<int>(run.state.Temperature.size()));
}

// Every equation's colour stays apart from the others', the run's black and
// each overlay's for colour-blind eyes too, as the kept curves' do.
// A rival lying on another, or close to the run's black, still shows: each
// has a dash of its own, and Peng-Robinson 1978 says when it is the model itself.
TEST(EquationCurves, EachRivalHasItsOwnDashAndTheSameModelSaysSo) {
    const RunInputs in = lectureInputs(VP);  // methane: w = 0.011
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
    fig.adoptEquations(equations);
    for (Equation e : AllEquations)
        if (e != Equation::PengRobinson) equations->action(e)->setChecked(true);
    std::vector<QList<qreal>> dashes;
    for (const auto& d : equations->drawn()) {
        ASSERT_EQ(d.curve->pen().style(), Qt::CustomDashLine) << d.name.toStdString();
        dashes.push_back(d.curve->pen().dashPattern());
    }
    ASSERT_EQ(dashes.size(), 4u);
    for (std::size_t i = 0; i < dashes.size(); ++i)
        for (std::size_t j = i + 1; j < dashes.size(); ++j) EXPECT_NE(dashes[i], dashes[j]);
    EXPECT_TRUE(fig.legend().names().contains(QStringLiteral("Peng-Robinson 1978 (= Peng-Robinson for ω ≤ 0.491)")))
        << fig.legend().names().join("|").toStdString();
}

TEST(EquationCurves, ColoursAreToldApartByEveryEye) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* overlays = fig.addOverlays(in, state);
    overlays->updateAvailability();
    using Kind = ChartOverlays::Kind;
    overlays->switchOn({Kind::ModelIsotherm, Kind::Dome, Kind::Spinodal, Kind::Critical, Kind::MeasuredSaturation});
    std::vector<std::pair<QString, QColor>> others{{"run", Qt::black}};
    for (const auto& d : overlays->drawn()) {
        const bool line = d.curve->pen().style() != Qt::NoPen;
        const QColor c = line ? d.curve->pen().color() : d.curve->scatterStyle().brush().color();
        others.push_back({d.readoutName, c});
    }
    ASSERT_GE(others.size(), 6u);
    // The kept curves' sequence, from its lightest to its darkest.
    for (std::size_t rank = 0; rank < 5; ++rank) others.push_back({"kept curve", keptColour(rank, 5)});
    constexpr double Apart = 15;  // CIELAB units: clearly different side by side
    for (Equation e : AllEquations) {
        SCOPED_TRACE(EquationKey(e));
        for (Equation f : AllEquations)
            if (f > e) {
                EXPECT_GE(leastSeenDistance(equationColour(e), equationColour(f)), Apart) << EquationKey(f);
            }
        for (const auto& [name, colour] : others)
            EXPECT_GE(leastSeenDistance(equationColour(e), colour), Apart) << name.toStdString();
    }
}

}  // namespace
