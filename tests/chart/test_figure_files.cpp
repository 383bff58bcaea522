// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "lecture_runs.h"

namespace {

// The file as pixels: bitmaps read back, PDF and SVG through real renderers
// at the bitmaps' 400 dpi.
QImage rendered(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    QString png = path;
    if (suffix == "svg" || suffix == "pdf") {
        QProcess p;
        if (suffix == "svg") {
            png = path + ".png";
            p.start("rsvg-convert", {"--dpi-x", "400", "--dpi-y", "400", "-o", png, path});
        } else {
            p.start("pdftoppm", {"-r", "400", "-png", "-singlefile", path, path});
            png = path + ".png";
        }
        EXPECT_TRUE(p.waitForFinished(60000)) << suffix.toStdString() << " renderer missing";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

bool dark(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }

// The frame: the rows and columns that are dark along most of the picture.
QRect frameOf(const QImage& img) {
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += dark(img.pixel(x, y));
        if (n > img.width() / 2) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    for (int x = 0; x < img.width(); ++x) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += dark(img.pixel(x, y));
        if (n > img.height() / 2) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Pixels outside `frame` (widened by `slack`) where the two pictures differ.
int differencesOutside(const QImage& a, const QImage& b, const QRect& frame, int slack) {
    const QRect inside = frame.adjusted(-slack, -slack, slack, slack);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (inside.contains(x, y))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 60 || std::abs(qGreen(p) - qGreen(q)) > 60 ||
                 std::abs(qBlue(p) - qBlue(q)) > 60;
        }
    return n;
}

// Every overlay on, zoomed and panned so that curves and fills cross every
// side of the frame: in every format, nothing is drawn outside it. The same
// figure with its curves hidden shows what belongs outside.
TEST(FigureFiles, ZoomedWithEveryOverlayNothingIsDrawnOutsideTheFrame) {
    QTemporaryDir dir;
    for (int type : {VP, TP}) {
        SCOPED_TRACE(dataTypeLabel(type));
        const RunInputs in = lectureInputs(type);
        const RunState state = lectureRun(in);
        ChartFigure fig(type, state);
        auto* overlays = fig.addOverlays(in, state);
        for (QAction* a : overlays->switches())
            a->setChecked(true);
        QCustomPlot* plot = fig.plot();
        const QPoint middle = plot->axisRect()->rect().center();
        QWheelEvent zoom(middle, plot->mapToGlobal(middle), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &zoom);
        plot->xAxis->moveRange(0.1 * plot->xAxis->range().size());
        plot->replot();

        for (const char* suffix : {"png", "jpg", "tif", "pdf", "svg"}) {
            SCOPED_TRACE(suffix);
            QString error;
            const QString all = dir.filePath(QStringLiteral("all%1.").arg(type) + suffix);
            const QString bare = dir.filePath(QStringLiteral("bare%1.").arg(type) + suffix);
            ASSERT_TRUE(fig.saveImage(all, &error)) << error.toStdString();
            for (int i = 0; i < plot->plottableCount(); ++i)
                plot->plottable(i)->setVisible(false);
            ASSERT_TRUE(fig.saveImage(bare, &error)) << error.toStdString();
            for (int i = 0; i < plot->plottableCount(); ++i)
                plot->plottable(i)->setVisible(true);

            const QImage a = rendered(all), b = rendered(bare);
            ASSERT_FALSE(a.isNull());
            ASSERT_EQ(a.size(), b.size());
            const QRect frame = frameOf(b);
            ASSERT_GT(frame.width(), a.width() / 2);
            ASSERT_GT(frame.height(), a.height() / 2);
            // The curves do reach the frame: they differ just inside it.
            EXPECT_GT(differencesOutside(a, b, frame.adjusted(40, 40, -40, -40), 0), 0);
            const int slack = QByteArray(suffix) == "jpg" ? 8 : 4;  // px: the frame line's width, JPEG's blocks
            EXPECT_EQ(differencesOutside(a, b, frame, slack), 0);
        }
    }
}

}  // namespace
