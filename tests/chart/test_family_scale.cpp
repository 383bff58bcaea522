// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "family_scale.h"
#include "kept_curves.h"
#include "lecture_runs.h"

namespace {

// A solid block of `side` px of exactly `colour`: the scale's step, where a
// curve of that colour draws a line a few pixels wide.
bool hasBlock(const QImage& img, QColor colour, int side, const QRect& within) {
    const QRgb c = colour.rgb();
    for (int y = within.top(); y + side <= within.bottom(); ++y)
        for (int x = within.left(); x + side <= within.right(); ++x) {
            if (img.pixel(x, y) != c)
                continue;
            bool solid = true;
            for (int dy = 0; dy < side && solid; dy += 2)
                for (int dx = 0; dx < side && solid; dx += 2)
                    solid = img.pixel(x + dx, y + dy) == c;
            if (solid)
                return true;
        }
    return false;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {path, "-"});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext missing";
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Eight members keep a row each; a ninth folds them into one scale from the
// smallest to the largest constant, whatever their order, on screen and in
// every saved format, with the run and the overlays keeping their rows.
TEST(FamilyScale, ALongFamilyFoldsIntoOneScaleInEveryFormat) {
    for (const int count : {8, 9}) {
        SCOPED_TRACE(count);
        const RunInputs in = lectureInputs(VP);
        const RunState state = lectureRun(in);
        std::vector<RunInputs> members;
        for (int i = 0; i < count; ++i) {
            RunInputs m = in;
            m.Tin = 190.0 - 60.0 * i / (count - 1);  // K, largest first
            members.push_back(m);
        }
        std::vector<RunState> states;
        for (const RunInputs& m : members)
            states.push_back(lectureRun(m));
        std::vector<FamilyCurve> kept;
        for (int i = 0; i < count; ++i)
            kept.push_back({&members[i], &states[i]});
        ChartFigure fig(in, state);
        fig.setKeptCurves(kept);
        auto* overlays = fig.addOverlays(in, state);
        for (QAction* a : overlays->switches())
            if (a->text() == QStringLiteral("Saturation dome"))
                a->setChecked(true);
        QCustomPlot* plot = fig.plot();
        plot->replot();

        const QStringList names = fig.legend().names();
        auto* scale = qobject_cast<FamilyScaleItem*>(plot->legend->item(0));
        if (count == 8) {
            EXPECT_EQ(scale, nullptr);
            EXPECT_EQ(names.size(), count + 2);
            EXPECT_TRUE(names.contains(QStringLiteral("Methane, 130.0 K")));
            continue;
        }
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->title(), QStringLiteral("Methane, 9 isotherms"));
        EXPECT_EQ(scale->first(), QStringLiteral("130.0 K"));
        EXPECT_EQ(scale->last(), QStringLiteral("190.0 K"));
        EXPECT_EQ(names, QStringList({QStringLiteral("Methane, 152.0 K"), QStringLiteral("saturation dome (model)")}));

        // The palette's two ends as steps of the bar inside the legend.
        const QImage screen = plot->toPixmap().toImage();
        const QRect legend = fig.legend().legendRect().toRect();
        EXPECT_TRUE(hasBlock(screen, keptColour(0, count), 5, legend));
        EXPECT_TRUE(hasBlock(screen, keptColour(count - 1, count), 5, legend));
        const QImage image = fig.renderImage();
        EXPECT_TRUE(hasBlock(image, keptColour(0, count), 20, image.rect()));
        EXPECT_TRUE(hasBlock(image, keptColour(count - 1, count), 20, image.rect()));

        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(fig.saveImage(dir.filePath("f.svg"), &error)) << error.toStdString();
        ASSERT_TRUE(fig.saveImage(dir.filePath("f.pdf"), &error)) << error.toStdString();
        QFile svgFile(dir.filePath("f.svg"));
        ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(svgFile.readAll());
        for (const QString& text : {pdfText(dir.filePath("f.pdf")), svg}) {
            EXPECT_TRUE(text.contains(QStringLiteral("Methane, 9 isotherms")));
            EXPECT_TRUE(text.contains(QStringLiteral("190.0 K")));
            EXPECT_FALSE(text.contains(QStringLiteral("Methane, 130.0 K")));
        }
    }
}
