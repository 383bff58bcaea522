// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "measured_comparison.h"
#include "measured_file.h"
#include "substance_library.h"

namespace {

// The model is a plain function pointer, so the lambdas passed for it cannot capture anything; the
// shift reaches them through `c` instead.
std::optional<PropertyDeviation> against(const std::vector<double>& T, const std::vector<double>& measured,
                                         const std::vector<std::optional<SaturatedStates>>& states,
                                         double (*model)(const SaturatedStates&, double c), double c) {
    // Every value starts as NaN, so a temperature without saturated states keeps no model value
    // and the vectors stay aligned with T and measured.
    std::vector<double> values(T.size(), std::nan(""));
    for (std::size_t i = 0; i < T.size(); ++i)
        if (states[i]) values[i] = model(*states[i], c);
    return DeviationOf(T, values, measured);
}

}  // namespace

MeasuredComparison CompareWithPoints(const Compound& compound, const SaturationEquation& equation,
                                     const VolumeTranslation& translation, const MeasuredPoints& points,
                                     const std::string& source) {
    MeasuredComparison result;
    result.substance = compound.name;
    result.cas = compound.cas;
    result.equation = equation.key();
    result.Tc = compound.Tc;
    result.translation = translation;
    result.ZcModel = equation.criticalCompressibility();
    result.ZcMeasured = compound.Zc;
    result.source = source;
    // A point where the equation has no two phases has no model value: left out.
    std::vector<std::optional<SaturatedStates>> states;
    states.reserve(points.T.size());
    // The saturated states are solved once per temperature and shared by every property compared
    // below.
    for (double T : points.T) states.push_back(equation.at(T));
    if (points.hasP)
        result.vapourPressure = against(points.T, points.P, states, [](const SaturatedStates& s, double) { return s.P; }, 0);
    if (points.hasVliq) {
        result.liquidVolume =
            against(points.T, points.Vliq, states, [](const SaturatedStates& s, double) { return s.Vliq; }, 0);
        // The translated liquid volume is compared only when a translation is chosen, as Vliq - c,
        // the same shift VolumeTranslation::translated applies.
        if (translation.method != TranslationMethod::None) {
            result.liquidVolumeTranslated = against(
                points.T, points.Vliq, states, [](const SaturatedStates& s, double c) { return s.Vliq - c; }, translation.c);
        }
    }
    // A file giving liquid and vapour enthalpies arrives here already as Hvap, so this one
    // comparison serves both kinds of file.
    if (points.hasHvap) {
        result.heatOfVaporization = against(points.T, points.Hvap, states,
                                            [](const SaturatedStates& s, double) { return s.heatOfVaporization; }, 0);
    }
    return result;
}
