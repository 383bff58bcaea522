// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "equation_curves.h"
#include "figure_settings_apply.h"
#include "lecture_runs.h"

namespace {

constexpr double Scale = 4.0;  // the saved figure's 400 dpi over the plot's 100

struct Crowded {
    const char* name;
    int type;
    double widthIn, heightIn, fontScale;
    bool title = false;
    int members = 0;        // kept isotherms beside the run
    bool srk = false;       // SRK compared
    bool logs = false;      // log-log axes
    bool measured = false;  // the measured saturation too
    int div = 60;
    LegendChoice::Place place = LegendChoice::Place::Auto;
};

// The figure of a case drawn as the saved file draws it, at 400 dpi,
// uncropped, with and without the legend and the notes.
struct Drawn {
    QImage with, without;
    QRectF frame, legend, note;  // plot px
};

Drawn draw(ChartFigure& fig, const FigureSettings& settings) {
    QCustomPlot* plot = fig.plot();
    const FigureSettingsApplied applied(plot, settings, {}, fig.runTitle());
    const QSize size = figureSizePx(settings);
    const auto render = [&] {
        QImage image(size * Scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QCPPainter painter(&image);
        painter.setMode(QCPPainter::pmNonCosmetic, true);
        painter.scale(Scale, Scale);
        plot->toPainter(&painter, size.width(), size.height());
        return image;
    };
    Drawn d;
    d.with = render();
    d.frame = plot->axisRect()->rect();
    d.legend = fig.legend().legendRect();
    d.note = fig.legend().noteRect();
    plot->layer(QStringLiteral("legend"))->setVisible(false);
    if (QCPLayer* notes = plot->layer(QStringLiteral("notes")))
        notes->setVisible(false);
    d.without = render();
    plot->layer(QStringLiteral("legend"))->setVisible(true);
    if (QCPLayer* notes = plot->layer(QStringLiteral("notes")))
        notes->setVisible(true);
    return d;
}

// Pixels of ink (anything not white) of `image` inside `r` (plot px) and
// inside the frame, its border left out.
int inkPixels(const QImage& image, const QRectF& frame, const QRectF& r) {
    const QRect inside = QRectF(frame.topLeft() * Scale, frame.bottomRight() * Scale).toRect().adjusted(6, 6, -6, -6);
    const QRect area = QRectF(r.topLeft() * Scale, r.bottomRight() * Scale).toAlignedRect().intersected(inside);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

}  // namespace

// On crowded slides the legend hides at most 2 % of what is drawn in the
// frame, measured on the drawn pixels, and never rises into the title;
// where no place in the frame is that free it stands outside.
TEST(LegendPlacement, HidesNextToNoneOfTheDrawingOnCrowdedSlides) {
    const Crowded cases[] = {
        {"the README's slide", VP, 8, 4.5, 1.4, true, 0, false, false, false, 200},
        {"twelve isotherms, every overlay and SRK, log-log, 16:9", VP, 8, 4.5, 1.0, true, 12, true, true, true},
        {"CO2's isochore, every overlay, 4:3, text x2", TP, 6, 4.5, 2.0, true, 0, false, false, true},
        {"methane 152 K, every overlay, as shown", VP, 6, 5, 1.0, false, 0, false, false, true},
        {"the README's slide, legend below", VP, 8, 4.5, 1.4, true, 0, false, false, false, 200, LegendChoice::Place::Below},
        {"twelve isotherms, every overlay and SRK, log-log, 16:9, text x1.4, legend below", VP, 8, 4.5, 1.4, true, 12,
         true, true, true, 60, LegendChoice::Place::Below},
        {"methane 152 K, every overlay, a narrow frame, legend right", VP, 4.5, 3.5, 1.4, false, 0, false, false, true,
         60, LegendChoice::Place::Right},
    };
    for (const Crowded& c : cases) {
        SCOPED_TRACE(c.name);
        RunInputs in = lectureInputs(c.type);
        in.div = c.div;
        const RunState state = lectureRun(in);
        std::vector<RunInputs> memberInputs;
        std::vector<RunState> members;
        for (int i = 0; i < c.members; ++i) {
            RunInputs m = in;
            m.Tin = 130.0 + 60.0 * i / (c.members - 1);  // K
            memberInputs.push_back(m);
        }
        for (const RunInputs& m : memberInputs)
            members.push_back(lectureRun(m));
        ChartFigure fig(in, state);
        if (c.members > 0) {
            std::vector<FamilyCurve> kept;
            for (std::size_t i = 0; i < members.size(); ++i)
                kept.push_back({&memberInputs[i], &members[i]});
            fig.setKeptCurves(kept);
        }
        if (c.srk) {
            auto* equations = new EquationCurves(fig.plot(), in, Equation::PengRobinson);
            fig.adoptEquations(equations);
            equations->switchOn({Equation::SoaveRedlichKwong});
        }
        auto* overlays = fig.addOverlays(in, state);
        overlays->updateAvailability();
        for (QAction* a : overlays->switches())
            if (a->isEnabled() && (c.measured || a->text() != QStringLiteral("Measured saturation")))
                a->setChecked(true);
        if (c.logs) {
            fig.setLogVolume(true);
            fig.setLogPressure(true);
        }
        FigureSettings settings;
        settings.widthIn = c.widthIn;
        settings.heightIn = c.heightIn;
        settings.fontScale = c.fontScale;
        settings.title = c.title ? FigureSettings::Title::Run : FigureSettings::Title::None;
        settings.legend.place = c.place;
        fig.setFigureSettings(settings);
        const Drawn d = draw(fig, settings);
        ASSERT_FALSE(d.legend.isEmpty());
        const int all = inkPixels(d.without, d.frame, d.frame);
        ASSERT_GT(all, 0);
        const double hidden = double(inkPixels(d.without, d.frame, d.legend)) / all;
        EXPECT_LE(hidden, 0.02) << "legend at " << d.legend.x() << ", " << d.legend.y();
        EXPECT_GE(d.legend.top(), d.frame.top());
        const bool inside = d.frame.contains(d.legend);
        const bool outside = d.legend.left() >= d.frame.right() || d.legend.top() >= d.frame.bottom();
        EXPECT_TRUE(inside || outside);
        if (outside) {
            // Drawn whole within the figure.
            EXPECT_LE(d.legend.right(), figureSizePx(settings).width());
            EXPECT_LE(d.legend.bottom(), figureSizePx(settings).height());
            // The room is used well: the legend takes less of the room it
            // shares than the plot keeps, unless told to stand right of a
            // frame too narrow for it.
            if (d.legend.top() >= d.frame.bottom()) {
                EXPECT_GE(d.frame.height(), d.legend.height());
            } else if (c.place != LegendChoice::Place::Right) {
                EXPECT_GE(d.frame.width(), d.legend.width());
            }
        }
        EXPECT_FALSE(d.legend.intersects(d.note));
        // The notes alike: never in the title, within the figure, and free
        // of the data while the legend leaves them the room outside.
        if (!d.note.isEmpty()) {
            if (inside) {
                EXPECT_LE(double(inkPixels(d.without, d.frame, d.note)) / all, 0.02)
                    << "notes at " << d.note.x() << ", " << d.note.y() << ", " << d.note.width() << " x " << d.note.height();
            }
            EXPECT_GE(d.note.top(), d.frame.top());
            EXPECT_LE(d.note.right(), figureSizePx(settings).width());
            EXPECT_LE(d.note.bottom(), figureSizePx(settings).height());
        }
    }
}

// The notes box grows with the text factor as the legend does, and the
// chart on screen keeps its size after.
TEST(LegendPlacement, NotesFollowTheTextFactor) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* overlays = fig.addOverlays(in, state);
    overlays->switchOn({ChartOverlays::Kind::EqualAreas});
    FigureSettings settings;
    settings.widthIn = 8;
    settings.heightIn = 4.5;
    const double plain = draw(fig, settings).note.height();
    settings.fontScale = 1.5;
    const double larger = draw(fig, settings).note.height();
    EXPECT_NEAR(larger / plain, 1.5, 0.15);
    fig.plot()->replot();
    EXPECT_NEAR(fig.legend().noteRect().height(), plain, 0.5);
}
