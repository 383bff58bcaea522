// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "figure_file.h"
#include "kept_curves.h"
#include "results_window.h"
#include "run_driver.h"
#include "substance_library.h"

namespace {

// Returns an empty array when the file cannot be opened, so comparisons come only after the
// ASSERTs on writing have passed.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The figure file of the command line is the results window's Save Fig,
// with the same switches turned on in its menu, byte for byte.
TEST(FigureFile, IsWhatSaveFigWritesAfterTheSameSwitches) {
    const Compound* methane = SubstanceLibrary::builtin().find("methane");
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = methane->name;
    in.Tc = methane->Tc;
    in.Pc = methane->Pc;
    in.w = methane->w;
    in.Tin = 152;
    in.Pinit = 5;
    in.Pfin = 60;
    in.div = 60;
    in.outfile = "Methane(V-P)";
    std::ostringstream quiet;
    // One run is shared by all three cases; only the drawing switches, the log-volume flag and the
    // format vary.
    const RunState state = RunDiagram(in, quiet).state;
    QTemporaryDir dir;

    struct Case {
        unsigned draw;
        bool logVolume;
        const char* suffix;
    };
    // The cases are: no overlays as PNG; loop, areas and critical point on a log volume axis as
    // PNG; and all five overlays as SVG.
    for (const Case c : {Case{0, false, "png"}, Case{DrawLoop | DrawAreas | DrawCritical, true, "png"},
                         Case{DrawLoop | DrawAreas | DrawDome | DrawSpinodal | DrawCritical, false, "svg"}}) {
        SCOPED_TRACE(testing::Message() << c.draw << " " << c.logVolume << " " << c.suffix);
        auto* window = new ResultsWindow(in, state);
        const ChartFigure* fig = window->figure();
        // texts and bits pair by index: the i-th menu action is checked when the i-th bit is set,
        // so the window gets the same mask the request passes as c.draw.
        const char* texts[] = {"Model isotherm", "Equal areas", "Saturation dome", "Spinodal", "Critical point"};
        const unsigned bits[] = {DrawLoop, DrawAreas, DrawDome, DrawSpinodal, DrawCritical};
        for (int i = 0; i < 5; ++i)
            if (c.draw & bits[i])
                fig->overlays()->action(texts[i])->setChecked(true);
        if (c.logVolume)
            fig->contextMenu()->actions().back()->menu()->actions().front()->setChecked(true);
        const QString saved = dir.filePath(QStringLiteral("saved.") + c.suffix);
        QString error;
        ASSERT_TRUE(fig->saveImage(saved, &error)) << error.toStdString();
        delete window;

        const QString written = dir.filePath(QStringLiteral("written.") + c.suffix);
        const QByteArray path = written.toLocal8Bit();
        // path keeps the local 8-bit encoding alive while the request points into it.
        const FigureRequest request{&in, &state, path.constData(), c.draw, c.logVolume, false};
        ASSERT_TRUE(writeFigureFile(request, &error)) << error.toStdString();
        // The files are compared byte for byte, for PNG and for SVG alike.
        EXPECT_EQ(readAll(written), readAll(saved));
    }
}

// Kept curves, overlays and reduced coordinates together: the module draws
// the curves the window keeps, as the window draws them.
TEST(FigureFile, DrawsKeptCurvesAsTheWindowDoes) {
    const Compound* methane = SubstanceLibrary::builtin().find("methane");
    // Each run is a V-P run at temperature T over the same pressure range and division, wrapped in
    // shared pointers as KeptRun holds them.
    const auto run = [&](double T) {
        auto in = std::make_shared<RunInputs>();
        in->TypeSelect = VP;
        in->Mname = methane->name;
        in->Tc = methane->Tc;
        in->Pc = methane->Pc;
        in->w = methane->w;
        in->Tin = T;
        in->Pinit = 5;
        in->Pfin = 60;
        in->div = 60;
        in->outfile = "Methane(V-P)";
        std::ostringstream quiet;
        return KeptRun{in, std::make_shared<RunState>(RunDiagram(*in, quiet).state), {}};
    };
    // The 152 K run is the window's own. The 130 K run enters through the kept list and the 140 K
    // run as a family, giving the two extra curves checked below.
    const KeptRun current = run(152), earlier = run(130), family = run(140);
    KeptRuns kept{earlier};
    QTemporaryDir dir;
    for (const char* suffix : {"png", "svg"}) {
        SCOPED_TRACE(suffix);
        auto* window = new ResultsWindow(current, {family}, &kept);
        const ChartFigure* fig = window->figure();
        ASSERT_EQ(fig->kept().curves().size(), 2u);
        fig->overlays()->action("Saturation dome")->setChecked(true);
        fig->overlays()->action("Critical point")->setChecked(true);
        const QString saved = dir.filePath(QStringLiteral("saved.") + suffix);
        QString error;
        // Reduced coordinates is the last action of the same submenu; its text is asserted first,
        // so a reordered menu fails loudly.
        QAction* reduced = fig->contextMenu()->actions().back()->menu()->actions().back();
        ASSERT_EQ(reduced->text(), "Reduced coordinates");
        reduced->setChecked(true);
        ASSERT_TRUE(fig->saveImage(saved, &error)) << error.toStdString();
        delete window;

        const QString written = dir.filePath(QStringLiteral("written.") + suffix);
        const QByteArray path = written.toLocal8Bit();
        // The kept runs are listed in the order earlier, family, and keptCount tells
        // writeFigureFile how many entries to read.
        const RunInputs* keptInputs[] = {earlier.inputs.get(), family.inputs.get()};
        const RunState* keptStates[] = {earlier.state.get(), family.state.get()};
        FigureRequest request{current.inputs.get(), current.state.get(), path.constData(), DrawDome | DrawCritical,
                              false, false};
        request.keptInputs = keptInputs;
        request.keptStates = keptStates;
        request.keptCount = 2;
        request.reduced = true;
        ASSERT_TRUE(writeFigureFile(request, &error)) << error.toStdString();
        EXPECT_EQ(readAll(written), readAll(saved));

        // Without them the figure is another.
        const QString plain = dir.filePath(QStringLiteral("plain.") + suffix);
        const QByteArray plainPath = plain.toLocal8Bit();
        // plainPath must outlive the next call, since request.path now points into it.
        request.path = plainPath.constData();
        // With keptCount at 0 the same request must give a different file, which shows that the
        // kept curves actually reach the output.
        request.keptCount = 0;
        ASSERT_TRUE(writeFigureFile(request, &error)) << error.toStdString();
        EXPECT_NE(readAll(plain), readAll(saved));
    }
}

}  // namespace
