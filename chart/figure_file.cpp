// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_file.h"

#include <QAction>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "equation_curves.h"
#include "equation_of_state.h"

namespace {

using Kind = ChartOverlays::Kind;
// Of the two measured kinds only the data type's own has a switch.
constexpr std::pair<unsigned, Kind> overlayBits[] = {
    {DrawLoop, Kind::ModelIsotherm}, {DrawAreas, Kind::EqualAreas},   {DrawDome, Kind::Dome},
    {DrawSpinodal, Kind::Spinodal},  {DrawCritical, Kind::Critical}, {DrawMeasured, Kind::Measured},
    {DrawMeasured, Kind::MeasuredSaturation}};

}  // namespace

// Walks the table in its order, so one DrawMeasured bit yields both measured kinds. For example,
// draw = DrawDome | DrawCritical (4 | 16 = 20) gives {Dome, Critical}, and bits not in the table
// are ignored.
std::vector<ChartOverlays::Kind> overlayKindsOf(unsigned draw) {
    std::vector<Kind> on;
    for (const auto& [bit, kind] : overlayBits)
        if (draw & bit)
            on.push_back(kind);
    return on;
}

// Reverses overlayKindsOf: each kind that is on sets its bit, so either measured kind sets
// DrawMeasured. The result is 0 when no overlay is on.
unsigned drawnOverlays(const ChartOverlays& overlays) {
    unsigned draw = 0;
    for (const auto& [bit, kind] : overlayBits)
        if (overlays.isOn(kind))
            draw |= bit;
    return draw;
}

// Builds the figure from the run, adds each optional part the request holds, then saves. Order
// matters in two places: the equation is set on the overlays before they are used, and
// availability is updated after the measured points are set and before the switches go on.
bool writeFigureFile(const FigureRequest& request, QString* error) {
    ChartFigure fig(*request.inputs, *request.state);
    // The request's int is cast to TranslationMethod unchecked. This one value applies to the run,
    // and to every kept run unless keptTranslations is given.
    const VolumeTranslation translation{static_cast<TranslationMethod>(request.translation), request.translationShift};
    if (request.keptCount > 0) {
        std::vector<FamilyCurve> kept;
        // keptInputs and keptStates must each hold at least keptCount entries, paired by index.
        for (std::size_t i = 0; i < request.keptCount; ++i)
            kept.push_back({request.keptInputs[i], request.keptStates[i]});
        // One compound: one shift for every member, unless each has its own.
        std::vector<VolumeTranslation> shifts(kept.size(), translation);
        // When present, keptTranslations must also hold keptCount entries, and it replaces the
        // shared shift for every kept run.
        if (request.keptTranslations)
            shifts.assign(request.keptTranslations, request.keptTranslations + request.keptCount);
        fig.setKeptCurves(kept, shifts);
    }
    const auto equation = static_cast<Equation>(request.equation);
    // Equation curves are added when rivals are asked for or when the run's equation is named().
    // With compareCount 0, switchOn gets an empty list.
    if (request.compareCount > 0 || EquationOfStateOf(equation).named()) {
        auto* equations = new EquationCurves(fig.plot(), *request.inputs, equation);  // the plot owns it
        fig.adoptEquations(equations);
        std::vector<Equation> on;
        for (std::size_t i = 0; i < request.compareCount; ++i)
            on.push_back(static_cast<Equation>(request.compare[i]));
        equations->switchOn(on);
    }
    if (request.draw) {
        // Overlays are created only when some draw bit is set, so draw = 0 leaves them out
        // entirely.
        auto* overlays = fig.addOverlays(*request.inputs, *request.state);  // the plot owns it
        overlays->setEquation(equation);
        if (request.measuredPoints)
            overlays->setMeasuredPoints(*request.measuredPoints, QString::fromUtf8(request.measuredSource));
        // What the menu would grey out stays off.
        overlays->updateAvailability();
        overlays->switchOn(overlayKindsOf(request.draw));
    }
    if (translation.method != TranslationMethod::None)
        fig.setTranslation(translation);
    if (request.reduced)
        fig.setReduced(true);
    if (request.logVolume)
        fig.setLogVolume(true);
    if (request.logPressure)
        fig.setLogPressure(true);
    if (request.units)
        fig.setUnits(*request.units);
    if (request.settings)
        fig.setFigureSettings(*request.settings);
    if (request.view)
        fig.setView(request.view[0], request.view[1], request.view[2], request.view[3]);
    // The path is decoded as local 8-bit, unlike measuredSource, which is decoded as UTF-8. On
    // failure saveImage reports the reason through error.
    return fig.saveImage(QString::fromLocal8Bit(request.path), error);
}
