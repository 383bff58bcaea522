// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_boxes.h"
#include "chart_figure.h"
#include "chart_overlays.h"
#include "figure_settings_apply.h"
#include "lecture_runs.h"

namespace {

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool dark(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }

int darkPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += dark(img.pixel(x, y));
    return n;
}

// Rows of the picture dark along more than half its width: the frame's top
// and bottom, as a height.
int frameHeight(const QImage& img) {
    int top = -1, bottom = -1;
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
    return bottom - top;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {path, "-"});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext missing";
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Lecture {
    // `measured`: with the measured saturation, whose note and legend
    // entries leave a slide's boxes no free place beside all the others.
    explicit Lecture(int type, bool overlaysOn = false, bool measured = true)
        : in(lectureInputs(type)), state(lectureRun(in)), fig(in, state) {
        if (overlaysOn) {
            auto* overlays = fig.addOverlays(in, state);
            for (QAction* a : overlays->switches())
                a->setChecked(measured || a->text() != QStringLiteral("Measured saturation"));
        }
        fig.plot()->replot();
    }
    RunInputs in;
    RunState state;
    ChartFigure fig;
};

FigureSettings everything() {
    FigureSettings s;
    s.widthIn = WideSlideWidthIn;
    s.heightIn = SlideHeightIn;
    s.fontScale = 1.5;
    s.lineWidthPt = 3.0;
    s.markers = false;
    s.title = FigureSettings::Title::Run;
    return s;
}

// The default settings are the figure as before, and settings used once
// leave nothing behind: the next default save and the screen are as before.
TEST(FigureSettings, DefaultsAndSettingsTakenOffLeaveEveryFileAsBefore) {
    QTemporaryDir dir;
    Lecture run(VP, true);
    QCustomPlot* plot = run.fig.plot();
    QString error;
    std::vector<QByteArray> before;
    for (const char* suffix : {"png", "svg", "pdf"}) {
        const QString path = dir.filePath(QStringLiteral("before.") + suffix);
        ASSERT_TRUE(run.fig.saveImage(path, &error)) << error.toStdString();
        before.push_back(fileBytes(path));
    }
    const QByteArray screen = pngBytes(plot->toPixmap().toImage());

    run.fig.setFigureSettings(everything());
    ASSERT_FALSE(run.fig.renderImage().isNull());
    ASSERT_TRUE(run.fig.saveImage(dir.filePath("slide.svg"), &error));
    run.fig.setFigureSettings(FigureSettings{});

    int k = 0;
    for (const char* suffix : {"png", "svg", "pdf"}) {
        SCOPED_TRACE(suffix);
        const QString path = dir.filePath(QStringLiteral("after.") + suffix);
        ASSERT_TRUE(run.fig.saveImage(path, &error)) << error.toStdString();
        const QByteArray after = fileBytes(path);
        if (QByteArray(suffix) == "pdf") {
            // A PDF carries its creation time; the rest is the same length.
            EXPECT_EQ(after.size(), before[k].size());
        } else {
            EXPECT_EQ(after, before[k]);
        }
        ++k;
    }
    QCoreApplication::processEvents();  // the queued replot of the screen
    EXPECT_EQ(pngBytes(plot->toPixmap().toImage()), screen);
    EXPECT_EQ(plot->width(), 600);
    EXPECT_EQ(plot->height(), 500);
}

// The saved bitmap is the figure at 400 dpi cropped to what is drawn with a
// 0.1 in margin: at most the size asked for plus 80 px, and most of it.
TEST(FigureSettings, SizeSetsTheSavedPixels) {
    struct Case {
        double w, h;  // in
    };
    for (const Case c : {Case{6, 5}, Case{WideSlideWidthIn, SlideHeightIn}, Case{NarrowSlideWidthIn, SlideHeightIn},
                         Case{10, 3}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Lecture run(VP, true);
        FigureSettings s;
        s.widthIn = c.w;
        s.heightIn = c.h;
        run.fig.setFigureSettings(s);
        const QImage img = run.fig.renderImage();
        const double w = c.w * 400 + 80, h = c.h * 400 + 80;  // px
        EXPECT_LE(img.width(), w);
        EXPECT_LE(img.height(), h);
        EXPECT_GT(img.width(), 0.9 * w);
        EXPECT_GT(img.height(), 0.9 * h);
        EXPECT_EQ(img.dotsPerMeterX(), 15748);  // 400 dpi
    }
}

TEST(FigureSettings, TitleIsTheRunOrTheTextGiven) {
    QTemporaryDir dir;
    Lecture run(VP);  // no legend: the run's name is written only by the title
    QString error;
    const QString plain = dir.filePath("plain.pdf");
    ASSERT_TRUE(run.fig.saveImage(plain, &error)) << error.toStdString();
    EXPECT_FALSE(pdfText(plain).contains("Methane"));

    FigureSettings s;
    s.title = FigureSettings::Title::Run;
    run.fig.setFigureSettings(s);
    const QString titled = dir.filePath("titled.pdf");
    ASSERT_TRUE(run.fig.saveImage(titled, &error)) << error.toStdString();
    EXPECT_TRUE(pdfText(titled).contains("Methane, 152.0 K"));

    s.title = FigureSettings::Title::Text;
    s.titleText = "Méthane sous 152 K";
    run.fig.setFigureSettings(s);
    const QString svg = dir.filePath("given.svg");
    ASSERT_TRUE(run.fig.saveImage(svg, &error)) << error.toStdString();
    EXPECT_TRUE(QString::fromUtf8(fileBytes(svg)).contains(QStringLiteral("Méthane sous 152 K")));
    // The title takes room above the frame, which the crop keeps.
    const QImage plainImg = [&] {
        run.fig.setFigureSettings(FigureSettings{});
        return run.fig.renderImage();
    }();
    run.fig.setFigureSettings(s);
    EXPECT_LT(frameHeight(run.fig.renderImage()), frameHeight(plainImg));
}

// Larger text leaves a smaller frame; wider lines more ink; no markers less.
TEST(FigureSettings, FontLinesAndMarkersChangeWhatTheySay) {
    Lecture run(VP);
    const QImage plain = run.fig.renderImage();
    FigureSettings s;
    s.fontScale = 2.0;
    run.fig.setFigureSettings(s);
    EXPECT_LT(frameHeight(run.fig.renderImage()), frameHeight(plain) - 40);

    s = FigureSettings{};
    s.lineWidthPt = 4.0;
    run.fig.setFigureSettings(s);
    const int plainInk = darkPixels(plain);
    EXPECT_GT(darkPixels(run.fig.renderImage()), plainInk + 10000);

    s = FigureSettings{};
    s.markers = false;
    run.fig.setFigureSettings(s);
    EXPECT_LT(darkPixels(run.fig.renderImage()), plainInk - 4000);  // about 40 discs of 20 px across
}

// At a slide's size with every overlay and a title, the boxes still keep
// apart and inside the figure.
TEST(FigureSettings, BoxesKeepApartAtSlideSizes) {
    for (int type : {VP, TP}) {
        for (const double w : {WideSlideWidthIn, NarrowSlideWidthIn}) {
            SCOPED_TRACE(std::string(dataTypeLabel(type)) + " " + std::to_string(w));
            Lecture run(type, true);
            FigureSettings s = everything();
            s.widthIn = w;
            run.fig.setFigureSettings(s);
            run.fig.renderImage();
            // Placed for the saved size; the screen's places come with the queued replot.
            const auto placed = ChartBoxes::of(run.fig.plot())->placed();
            ASSERT_GE(placed.size(), 2u);
            const QRectF figure(0, 0, w * 100, SlideHeightIn * 100);
            for (auto a = placed.begin(); a != placed.end(); ++a) {
                EXPECT_TRUE(figure.contains(a->second));
                for (auto b = std::next(a); b != placed.end(); ++b)
                    EXPECT_FALSE(a->second.intersects(b->second));
            }
        }
    }
}

}  // namespace
