// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_file.h"

#include <QAction>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "equation_curves.h"

bool writeFigureFile(const FigureRequest& request, QString* error) {
    ChartFigure fig(*request.inputs, *request.state);
    const VolumeTranslation translation{static_cast<TranslationMethod>(request.translation), request.translationShift};
    if (request.keptCount > 0) {
        std::vector<FamilyCurve> kept;
        for (std::size_t i = 0; i < request.keptCount; ++i)
            kept.push_back({request.keptInputs[i], request.keptStates[i]});
        // One compound: one shift for every member.
        const std::vector<VolumeTranslation> shifts(kept.size(), translation);
        fig.setKeptCurves(kept, shifts);
    }
    const auto equation = static_cast<Equation>(request.equation);
    if (request.compareCount > 0 || equation != Equation::PengRobinson) {
        auto* equations = new EquationCurves(fig.plot(), *request.inputs, equation);  // the plot owns it
        fig.adoptEquations(equations);
        std::vector<Equation> on;
        for (std::size_t i = 0; i < request.compareCount; ++i)
            on.push_back(static_cast<Equation>(request.compare[i]));
        equations->switchOn(on);
    }
    if (request.draw) {
        auto* overlays = fig.addOverlays(*request.inputs, *request.state);  // the plot owns it
        overlays->setEquation(equation);
        if (request.measuredPoints)
            overlays->setMeasuredPoints(*request.measuredPoints, QString::fromUtf8(request.measuredSource));
        using Kind = ChartOverlays::Kind;
        const std::pair<unsigned, Kind> bits[] = {{DrawLoop, Kind::ModelIsotherm}, {DrawAreas, Kind::EqualAreas},
                                                  {DrawDome, Kind::Dome},          {DrawSpinodal, Kind::Spinodal},
                                                  {DrawCritical, Kind::Critical},  {DrawMeasured, Kind::Measured},
                                                  {DrawMeasured, Kind::MeasuredSaturation}};
        // What the menu would grey out stays off; of the two measured kinds
        // only the data type's own has a switch.
        overlays->updateAvailability();
        std::vector<Kind> on;
        for (const auto& [bit, kind] : bits)
            if (request.draw & bit)
                on.push_back(kind);
        overlays->switchOn(on);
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
    return fig.saveImage(QString::fromLocal8Bit(request.path), error);
}
