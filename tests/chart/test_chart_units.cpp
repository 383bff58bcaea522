// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's texts in the units chosen: the readout's names and lines, the
// overlays' notes, the title; the model's own units keep their bytes.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "equation_curves.h"
#include "family_table.h"
#include "lecture_runs.h"
#include "number_text.h"

namespace {

const QString Minus = QString(QChar(0x2212));

QString readAt(ChartFigure& fig, const QCPCurve* curve, int index) {
    const QCPCurveData& d = *(curve->data()->constBegin() + index);
    QCustomPlot* plot = fig.plot();
    const QPoint p(qRound(plot->xAxis->coordToPixel(d.key)), qRound(plot->yAxis->coordToPixel(d.value)));
    QMouseEvent e(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
    return fig.readout().text();
}

QString fixed(double x, int decimals) { return QString::fromStdString(fixedText(x, decimals)); }

// What a V-P figure with kept curves and overlays says, everywhere it says a value.
struct Said {
    QString run, critical, note, title;
    QStringList legend;
};

TEST(ChartUnits, ReadoutNotesLegendAndTitleFollowTheUnits) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    RunInputs colder = in;
    colder.Tin = 140;  // K
    const RunState colderState = lectureRun(colder);
    ChartFigure fig(in, state);
    auto* overlays = fig.addOverlays(in, state);
    const std::vector<FamilyCurve> kept = {{&colder, &colderState}};
    fig.setKeptCurves(kept);
    overlays->action("Critical point")->setChecked(true);
    overlays->action("Equal areas")->setChecked(true);
    const auto said = [&] {
        const QCPCurve* run = nullptr;
        // The run's is the black line: the kept one has a colour of its own, the fills no line.
        for (int i = 0; i < fig.plot()->plottableCount(); ++i) {
            auto* c = qobject_cast<QCPCurve*>(fig.plot()->plottable(i));
            if (c && c->pen().style() != Qt::NoPen && c->pen().color() == Qt::black)
                run = c;
        }
        const QCPCurve* critical = overlays->curves("Critical point").front();
        return Said{readAt(fig, run, 0), readAt(fig, critical, 0), fig.legend().note(), fig.runTitle(),
                    fig.legend().names()};
    };
    const Said classic = said();
    EXPECT_TRUE(classic.run.contains(QStringLiteral("Peq = ") + fixed(state.Peq, 2) + QStringLiteral(" atm   Vliq = ")))
        << classic.run.toStdString();
    EXPECT_TRUE(classic.note.contains(QStringLiteral(" L·atm/mol"))) << classic.note.toStdString();
    EXPECT_EQ(classic.title, QStringLiteral("Methane, 152.0 K"));

    fig.setUnits(*presetNamed("eur"));
    const Said eur = said();
    // −121.15 °C, with the true minus.
    EXPECT_EQ(eur.title, QStringLiteral("Methane, ") + Minus + QStringLiteral("121.15 °C"));
    EXPECT_TRUE(eur.legend.contains(eur.title)) << eur.legend.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(eur.run.startsWith(eur.title)) << eur.run.toStdString();
    EXPECT_TRUE(eur.run.contains(QStringLiteral("Peq = ") + fixed(state.Peq * 1.01325, 2) + QStringLiteral(" bar   Vliq = ") +
                                 fixed(state.Vliq, 3) + QStringLiteral(" L/mol   Vgas = ")))
        << eur.run.toStdString();
    // The model's Tc of methane, 190.56 K, is −82.59 °C.
    EXPECT_TRUE(eur.critical.startsWith(QStringLiteral("critical point (T = ") + Minus + QStringLiteral("82.59")))
        << eur.critical.toStdString();
    EXPECT_TRUE(eur.critical.contains(QStringLiteral(" °C):   V = "))) << eur.critical.toStdString();
    EXPECT_TRUE(eur.note.contains(QStringLiteral(" bar·L/mol"))) << eur.note.toStdString();
    EXPECT_FALSE(eur.note.contains(QStringLiteral("atm"))) << eur.note.toStdString();
    for (const QString& name : eur.legend) EXPECT_FALSE(name.contains(QStringLiteral("atm"))) << name.toStdString();

    // SI: a volume in m³/mol keeps the digits it had in L/mol.
    fig.setUnits(*presetNamed("si"));
    const Said si = said();
    EXPECT_TRUE(si.run.contains(QStringLiteral("Vliq = ") + fixed(state.Vliq / 1000, 6) + QStringLiteral(" m³/mol")))
        << si.run.toStdString();
    EXPECT_TRUE(si.note.contains(QStringLiteral(" Pa·m³/mol"))) << si.note.toStdString();

    // Back to K, atm and L/mol: every text as it was.
    fig.setUnits(UnitSystem{});
    const Said back = said();
    EXPECT_EQ(back.run, classic.run);
    EXPECT_EQ(back.critical, classic.critical);
    EXPECT_EQ(back.note, classic.note);
    EXPECT_EQ(back.title, classic.title);
    EXPECT_EQ(back.legend, classic.legend);
}

// A rival equation's curve reads its own equilibrium in the units, and in
// the model's again after.
TEST(ChartUnits, RivalEquationsEquilibriumFollowsTheUnits) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
    fig.adoptEquations(equations);
    equations->switchOn({Equation::SoaveRedlichKwong});
    const EquationCurves::Drawn srk = equations->drawn().front();
    const auto read = [&] { return readAt(fig, srk.curve, static_cast<int>(srk.curve->data()->size()) - 1); };
    const QString classic = read();
    ASSERT_TRUE(classic.contains(QStringLiteral("\nPeq = "))) << classic.toStdString();
    EXPECT_TRUE(classic.contains(QStringLiteral(" atm   Vliq = "))) << classic.toStdString();
    fig.setUnits(*presetNamed("us"));
    const QString us = read();
    EXPECT_TRUE(us.contains(QStringLiteral(" psia   Vliq = "))) << us.toStdString();
    EXPECT_TRUE(us.contains(QStringLiteral(" ft³/lbmol   Vgas = "))) << us.toStdString();
    fig.setUnits(UnitSystem{});
    EXPECT_EQ(read(), classic);
}

// The measured curves' notes name their temperatures and volumes in the units too.
TEST(ChartUnits, MeasuredNotesFollowTheUnits) {
    struct Case {
        int type;
        const char* overlay;
        const char* unitsSaid;  // in the note with eur
        const char* classicSaid;
    };
    for (const Case& k : {Case{TP, "Measured vapour pressure", " °C", " K"},
                          Case{VP, "Measured saturation", " L/mol at ", " L/mol at "}}) {
        SCOPED_TRACE(k.overlay);
        const RunInputs in = lectureInputs(k.type);
        const RunState state = lectureRun(in);
        ChartFigure fig(in, state);
        auto* overlays = fig.addOverlays(in, state);
        overlays->updateAvailability();
        overlays->action(k.overlay)->setChecked(true);
        const QString classic = fig.legend().note();
        EXPECT_TRUE(classic.endsWith(k.classicSaid) || classic.contains(QStringLiteral(" K"))) << classic.toStdString();
        fig.setUnits(*presetNamed("eur"));
        const QString eur = fig.legend().note();
        EXPECT_TRUE(eur.contains(k.unitsSaid)) << eur.toStdString();
        EXPECT_TRUE(eur.contains(QStringLiteral(" °C"))) << eur.toStdString();
        EXPECT_FALSE(eur.contains(QStringLiteral(" K\n")) || eur.endsWith(QStringLiteral(" K"))) << eur.toStdString();
        fig.setUnits(UnitSystem{});
        EXPECT_EQ(fig.legend().note(), classic);
    }
}

}  // namespace
