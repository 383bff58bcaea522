// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "linked_views.h"
#include "reference_runs.h"
#include "substance_library.h"

namespace {

RunInputs methane150() {
    RunInputs in = methaneInputs(VP, 50);
    in.Tin = 150;
    in.Pinit = 5;
    in.Pfin = 60;
    return in;
}

// Methane's compressed liquid at 150 K and 35 atm, from the model itself.
ModelState liquidAt35() {
    const RunInputs in = methane150();
    const Compound* m = SubstanceLibrary::builtin().byName("Methane");
    const CubicModel model = MakeCubicModel(Equation::PengRobinson, in.Tc, in.Pc, in.w);
    static const EnergyModel energy = *MakeEnergyModel(model, *m->idealGasCp, 0, Reference::Ideal, 0).energy;
    return StatesAtPressure(energy, 150, 35, IsothermPhasesAt(model, 150)).front();
}

QPoint pixelOf(const LinkedViewsWindow& w, std::size_t k, const ModelState& s) {
    const QCPAxisRect* rect = w.plot()->axisRects()[static_cast<int>(k)];
    const ViewPoint at = PointInView(s, w.views()[k]);
    return {static_cast<int>(std::lround(rect->axis(QCPAxis::atBottom)->coordToPixel(at.x))),
            static_cast<int>(std::lround(rect->axis(QCPAxis::atLeft)->coordToPixel(at.y)))};
}

// Hovered in each panel in turn, the compressed liquid (two grid points of
// the run on its whole branch) is found where it is: every panel's marker
// stands on the one state, and the readout names it.
TEST(LinkedViews, OneStateUnderTheCursorInEveryPanel) {
    LinkedViewsWindow w(methane150(), 0);
    w.resize(1260, 820);
    w.show();
    w.plot()->replot();
    ASSERT_EQ(w.views().size(), 5u);
    const ModelState liquid = liquidAt35();
    for (std::size_t k = 0; k < w.views().size(); ++k) {
        SCOPED_TRACE(ViewKeyName(w.views()[k]));
        const QPoint pixel = pixelOf(w, k, liquid);
        w.hover(pixel);
        const auto state = w.stateAt(pixel);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->stability, Stability::Stable);
        EXPECT_TRUE(std::isnan(state->quality));
        EXPECT_NEAR(state->V, liquid.V, 0.01 * liquid.V);
        const auto markers = w.markers();
        ASSERT_EQ(markers.size(), w.views().size());
        for (std::size_t j = 0; j < markers.size(); ++j) {
            ASSERT_TRUE(markers[j]);
            const ViewPoint at = PointInView(*state, w.views()[j]);
            EXPECT_EQ(markers[j]->x, at.x) << j;
            EXPECT_EQ(markers[j]->y, at.y) << j;
        }
        EXPECT_TRUE(w.readout().contains(QStringLiteral("T = 150 K")));
        EXPECT_TRUE(w.readout().contains(QStringLiteral("stable")));
    }
}

// A pinned state carries its label into every panel and every saved format;
// a right click beside it takes it away.
TEST(LinkedViews, PinnedLabelInEveryPanelAndFormat) {
    LinkedViewsWindow w(methane150(), 0);
    w.resize(1260, 820);
    w.show();
    w.plot()->replot();
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("before.png"));
    QString error;
    ASSERT_TRUE(w.saveImage(before, &error)) << error.toStdString();
    w.pin(pixelOf(w, 1, liquidAt35()));
    ASSERT_EQ(w.pins().size(), 1u);
    for (const char* suffix : {"png", "pdf", "svg"}) {
        const QString path = dir.filePath(QStringLiteral("pinned.") + QLatin1String(suffix));
        ASSERT_TRUE(w.saveImage(path, &error)) << suffix << ": " << error.toStdString();
        EXPECT_GT(QFile(path).size(), 0) << suffix;
    }
    QFile svg(dir.filePath(QStringLiteral("pinned.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_EQ(svg.readAll().count(">A<"), 5) << "one label per panel";
    EXPECT_NE(QImage(before), QImage(dir.filePath(QStringLiteral("pinned.png"))));
    w.unpin(pixelOf(w, 3, liquidAt35()) + QPoint(3, 3));
    EXPECT_TRUE(w.pins().empty());
}

// The values the user ticks follow the letter, in every panel and the saved
// figure; a single phase has no quality to say.
TEST(LinkedViews, PinLabelsSayTheValuesChosen) {
    LinkedViewsWindow w(methane150(), 0);
    w.resize(1260, 820);
    w.show();
    w.plot()->replot();
    w.pin(pixelOf(w, 1, liquidAt35()));
    ASSERT_EQ(w.pins().size(), 1u);
    EXPECT_EQ(w.pinText(0), QStringLiteral("A"));
    w.setPinValues({QStringLiteral("P"), QStringLiteral("quality"), QStringLiteral("phase")});
    const QString text = w.pinText(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("A: P = 35"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" atm, stable"))) << text.toStdString();
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("labels.svg"));
    ASSERT_TRUE(w.saveImage(path, &error)) << error.toStdString();
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_EQ(svg.readAll().count(">A: P = 35"), 5) << "the values in every panel";
}

}  // namespace
