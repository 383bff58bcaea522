// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the legend against drawing the whole figure, on the slide of
// twelve isotherms with every overlay and SRK on log-log axes at 16:9 (a
// legend of 17 rows that finds no free place in the frame) and on methane's
// isotherm at 152 K as a slide. BM_Place times one placing of the chart's
// boxes with the ink measured anew, as every layout does: arg 0 as before
// (the least covered place inside the frame), arg 1 as now (a place that
// hides at most 2 % of the ink, else outside the frame), arg 2 the legend
// below by choice (smaller text tried where it would crowd the plot).
// BM_Figure times the whole PNG as Save Fig writes it.

#include <QAction>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "equation_curves.h"
#include "figure_settings_apply.h"
#include "offscreen_app.h"
#include "run_driver.h"
#include "substance_library.h"

namespace {

struct Slide {
    RunInputs in;
    RunState state{0};
    std::vector<RunInputs> memberInputs;
    std::vector<RunState> members;
    explicit Slide(bool family) {
        const Compound* c = SubstanceLibrary::builtin().find("Methane");
        in.TypeSelect = VP;
        in.Mname = c->name;
        in.Tc = c->Tc;
        in.Pc = c->Pc;
        in.w = c->w;
        in.Tin = 152;  // K
        in.Pinit = 5;  // atm
        in.Pfin = 60;  // atm
        in.div = 200;
        in.outfile = "methane(V-P)";
        std::ostringstream quiet;
        state = RunDiagram(in, quiet).state;
        for (int i = 0; family && i < 12; ++i) {
            RunInputs m = in;
            m.Tin = 130.0 + 5.0 * i;  // K
            memberInputs.push_back(m);
        }
        for (const RunInputs& m : memberInputs)
            members.push_back(RunDiagram(m, quiet).state);
    }
};

const Slide& slide(bool family) {
    static const Slide plain(false), twelve(true);
    return family ? twelve : plain;
}

constexpr LegendChoice::Place Places[] = {LegendChoice::Place::Inside, LegendChoice::Place::Auto,
                                          LegendChoice::Place::Below};
const char* const PlaceLabels[] = {"before", "after", "below"};

// The figure of the slide with `place` as the legend's choice.
struct SlideFigure {
    ChartFigure fig;
    SlideFigure(const Slide& s, bool family, LegendChoice::Place place) : fig(s.in, s.state) {
        if (family) {
            std::vector<FamilyCurve> kept;
            for (std::size_t i = 0; i < s.members.size(); ++i)
                kept.push_back({&s.memberInputs[i], &s.members[i]});
            fig.setKeptCurves(kept);
            auto* equations = new EquationCurves(fig.plot(), s.in, Equation::PengRobinson);
            fig.adoptEquations(equations);
            equations->switchOn({Equation::SoaveRedlichKwong});
        }
        auto* overlays = fig.addOverlays(s.in, s.state);
        overlays->updateAvailability();
        for (QAction* a : overlays->switches())
            if (a->isEnabled())
                a->setChecked(true);
        if (family) {
            fig.setLogVolume(true);
            fig.setLogPressure(true);
        }
        FigureSettings settings;
        settings.widthIn = WideSlideWidthIn;
        settings.heightIn = SlideHeightIn;
        settings.fontScale = 1.4;
        settings.title = FigureSettings::Title::Run;
        settings.legend.place = place;
        fig.setFigureSettings(settings);
    }
};

void BM_Place(benchmark::State& st) {
    offscreenApp();
    const bool family = st.range(1) != 0;
    SlideFigure s(slide(family), family, Places[st.range(0)]);
    QCustomPlot* plot = s.fig.plot();
    // Laid out at the slide's size with its text, as the saved figure is.
    const FigureSettingsApplied applied(plot, s.fig.figureSettings(), {}, s.fig.runTitle());
    plot->setViewport(QRect(0, 0, 800, 450));
    plot->plotLayout()->update(QCPLayoutElement::upPreparation);
    plot->plotLayout()->update(QCPLayoutElement::upMargins);
    plot->plotLayout()->update(QCPLayoutElement::upLayout);
    for (auto _ : st)
        emit plot->afterLayout();
    st.SetLabel(std::string(PlaceLabels[st.range(0)]) + (family ? ", twelve isotherms" : ", one isotherm"));
}
BENCHMARK(BM_Place)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Figure(benchmark::State& st) {
    offscreenApp();
    const bool family = st.range(1) != 0;
    SlideFigure s(slide(family), family, Places[st.range(0)]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slide.png"));
    for (auto _ : st) {
        QString error;
        if (!s.fig.saveImage(path, &error))
            st.SkipWithError(error.toStdString().c_str());
    }
    st.SetLabel(std::string(PlaceLabels[st.range(0)]) + (family ? ", twelve isotherms" : ", one isotherm"));
}
BENCHMARK(BM_Figure)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BAROVANE_OFFSCREEN_BENCHMARK_MAIN();
