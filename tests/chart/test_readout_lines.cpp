// SPDX-License-Identifier: GPL-3.0-or-later
// The readout reads the line under the mouse: on a sparse branch the nearest
// drawn point may lie far off, or belong to another curve.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_readout.h"
#include "equation_curves.h"
#include "lecture_runs.h"
#include "segment_index.h"

namespace {

QPoint pixelOf(const ChartFigure& fig, double x, double y) {
    return QPoint(qRound(fig.plot()->xAxis->coordToPixel(x)), qRound(fig.plot()->yAxis->coordToPixel(y)));
}

QString readAt(ChartFigure& fig, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, fig.plot()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(fig.plot(), &e);
    return fig.readout().text();
}

double valueAfter(const QString& text, const QString& name) {
    const int at = text.indexOf(name + " = ");
    return at < 0 ? NAN : text.mid(at + name.size() + 3).section(' ', 0, 0).toDouble();
}

// Peng-Robinson's (or van der Waals') liquid volume at T and P, solved here
// in long double: the first root met coming down from the co-volume.
double liquidVolume(double Tc, double Pc, double w, double T, double P, bool vanDerWaals = false) {
    using LD = long double;
    const LD R = 0.08205L;  // L atm/(mol K)
    const LD a = vanDerWaals ? 27 * R * R * Tc * Tc / (64 * Pc) : 0.45724L * R * R * Tc * Tc / Pc;
    const LD b = vanDerWaals ? R * Tc / (8 * Pc) : 0.07780L * R * Tc / Pc;
    const LD m = 0.37464L + 1.54226L * w - 0.26992L * w * w;
    const LD alpha = vanDerWaals ? 1 : std::pow(1 + m * (1 - std::sqrt(T / (LD)Tc)), 2);
    const auto p = [&](LD V) {
        return R * T / (V - b) - a * alpha / (vanDerWaals ? V * V : V * V + 2 * b * V - b * b) - P;
    };
    LD lo = b * 1.0001L, hi = lo;
    while (p(hi) > 0) {
        lo = hi;
        hi *= 1.001L;
    }
    for (int i = 0; i < 200; ++i) {
        const LD mid = (lo + hi) / 2;
        (p(mid) > 0 ? lo : hi) = mid;
    }
    return static_cast<double>((lo + hi) / 2);
}

TEST(SegmentIndex, FindsWhatDenseSamplingFinds) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> x(300), y(300);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = u(gen);
        y[i] = 1000.0 * u(gen);
    }
    x[40] = std::numeric_limits<double>::quiet_NaN();  // breaks the line
    const SegmentIndex index(x, y);
    const double sx = 500.0, sy = 0.4;  // px per unit
    const int samples = 400;
    struct Box {
        double xlo, xhi, ylo, yhi;
    };
    for (const Box b : {Box{-1, 1, -1000, 1000}, Box{0.0, 0.5, -100, 300}}) {
        for (int q = 0; q < 40; ++q) {
            const double qx = 1.2 * u(gen), qy = 1200 * u(gen);
            double best = INFINITY, spacing = 0;
            for (std::size_t i = 0; i + 1 < x.size(); ++i) {
                if (!std::isfinite(x[i]) || !std::isfinite(x[i + 1]))
                    continue;
                const double ex = (x[i + 1] - x[i]) * sx, ey = (y[i + 1] - y[i]) * sy;
                for (int k = 0; k <= samples; ++k) {
                    const double t = double(k) / samples;
                    const double px = x[i] + t * (x[i + 1] - x[i]), py = y[i] + t * (y[i + 1] - y[i]);
                    if (px < b.xlo || px > b.xhi || py < b.ylo || py > b.yhi)
                        continue;
                    const double dx = (px - qx) * sx, dy = (py - qy) * sy;
                    if (dx * dx + dy * dy < best) {
                        best = dx * dx + dy * dy;
                        spacing = std::hypot(ex, ey) / samples;
                    }
                }
            }
            const SegmentIndex::Found got = index.nearest(qx, qy, sx, sy, b.xlo, b.xhi, b.ylo, b.yhi);
            SCOPED_TRACE(testing::Message() << qx << "," << qy);
            ASSERT_TRUE(std::isfinite(best));
            EXPECT_LE(std::sqrt(got.distance2), std::sqrt(best) + 1e-9);
            EXPECT_GE(std::sqrt(got.distance2), std::sqrt(best) - spacing);
            EXPECT_TRUE(got.x >= b.xlo && got.x <= b.xhi && got.y >= b.ylo && got.y <= b.yhi);
        }
    }
}

// Two curves: a sparse line under the mouse, and another's point 30 px off.
TEST(ChartReadout, NamesTheLineUnderTheMouseNotTheNearestPoint) {
    RunState s(1);
    s.Volume = {1.0, 2.0};      // L/mol
    s.Pressure = {10.0, 20.0};  // atm
    ChartFigure fig(VP, s);
    auto* other = new QCPCurve(fig.plot()->xAxis, fig.plot()->yAxis);
    fig.addReadoutCurve(other, "other");
    const QPoint middle = pixelOf(fig, 1.5, 15.0);
    const QPointF near = QPointF(middle) + QPointF(30, 0);
    other->addData(fig.plot()->xAxis->pixelToCoord(near.x()), fig.plot()->yAxis->pixelToCoord(near.y()));
    fig.readoutCurveChanged(other);
    const QString text = readAt(fig, middle);
    EXPECT_TRUE(text.startsWith("isotherm:")) << text.toStdString();
}

// Methane at 150 K from 5 to 60 atm in 20 steps: two points on the whole
// compressed-liquid branch. The readout stands on the model's state under
// the mouse, on the branch and on the flat segment.
TEST(ChartReadout, StandsOnTheModelsStateBetweenSparsePoints) {
    RunInputs in = lectureInputs(VP);
    in.Tin = 150;
    in.div = 20;
    const RunState state = lectureRun(in);
    ASSERT_GT(state.Peq, 5);
    ChartFigure fig(in, state);
    fig.plot()->resize(800, 600);
    fig.plot()->replot();

    const double V = liquidVolume(in.Tc, in.Pc, in.w, in.Tin, 35.0);  // L/mol
    const QPoint cursor = pixelOf(fig, V, 35.0);
    QString text = readAt(fig, cursor);
    // A state of the model's liquid, where the mouse is (within a pixel's rounding).
    const double P = valueAfter(text, "P");  // atm
    EXPECT_NEAR(P, 35.0, 0.2) << text.toStdString();
    EXPECT_NEAR(valueAfter(text, "V"), liquidVolume(in.Tc, in.Pc, in.w, in.Tin, P), 1e-5) << text.toStdString();
    EXPECT_LT(QLineF(fig.readout().markedPoint(), QPointF(cursor)).length(), 2.0);

    // On the flat segment: the mixture at the run's own saturation pressure.
    const double mixture = 0.3 * state.Vliq + 0.7 * state.Vgas;  // L/mol
    const QPoint flat = pixelOf(fig, mixture, state.Peq);
    text = readAt(fig, flat);
    EXPECT_NEAR(valueAfter(text, "P"), state.Peq, 1e-5) << text.toStdString();
    EXPECT_LT(QLineF(fig.readout().markedPoint(), QPointF(flat)).length(), 3.0);

    // A compared equation's isotherm is read on its own states.
    auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
    fig.adoptEquations(equations);
    equations->action(Equation::VanDerWaals)->setChecked(true);
    fig.resetView();
    fig.plot()->replot();
    const double vdw = liquidVolume(in.Tc, in.Pc, in.w, in.Tin, 50.0, true);  // L/mol
    const QPoint rival = pixelOf(fig, vdw, 50.0);
    text = readAt(fig, rival);
    ASSERT_TRUE(text.startsWith("van der Waals:")) << text.toStdString();
    EXPECT_NEAR(valueAfter(text, "V"), liquidVolume(in.Tc, in.Pc, in.w, in.Tin, valueAfter(text, "P"), true), 1e-5)
        << text.toStdString();
    EXPECT_LT(QLineF(fig.readout().markedPoint(), QPointF(rival)).length(), 2.0);
}

}  // namespace
