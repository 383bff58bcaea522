// SPDX-License-Identifier: GPL-3.0-or-later
#include "volume_translation.h"

#include <cmath>

#include "number_text.h"
#include "cubic_saturation.h"
#include "peng_robinson.h"
#include "run_records.h"
#include "saturation_equation.h"
#include "substance_library.h"

std::string_view translationName(TranslationMethod method) {
    switch (method) {
    case TranslationMethod::Peneloux: return "peneloux";
    case TranslationMethod::Fitted: return "fitted";
    // None and any value outside the enum both come out as "none".
    default: return "none";
    }
}

std::string_view translationDisplayName(TranslationMethod method) {
    switch (method) {
    case TranslationMethod::Peneloux: return "P\u00e9neloux";
    case TranslationMethod::Fitted: return "fitted";
    default: return "";
    }
}

std::optional<TranslationMethod> translationFromName(std::string_view name) {
    // Tries each method's own name, so every text translationName gives reads back to its method,
    // "none" included.
    for (TranslationMethod m : {TranslationMethod::None, TranslationMethod::Peneloux, TranslationMethod::Fitted}) {
        if (name == translationName(m)) return m;
    }
    return std::nullopt;
}

double PengRobinsonPenelouxShift(double Tc, double Pc, double w) {
    return *PenelouxShift(Equation::PengRobinson, Tc, Pc, w);
}

std::variant<VolumeTranslation, std::string> TranslationFor(TranslationMethod method, const SaturationEquation& equation,
                                                            const Compound* compound, double Tc) {
    switch (method) {
    case TranslationMethod::None:
        return VolumeTranslation{};
    case TranslationMethod::Peneloux: {
        const auto c = equation.penelouxShift();
        if (!c) return std::string("no Peneloux translation for this equation");
        return VolumeTranslation{method, *c};
    }
    case TranslationMethod::Fitted: {
        // At 0.7 Tc: for Tc = 500 K this is 350 K.
        const double T = FittedReducedTemperature * Tc;  // K
        if (!compound) return std::string("a fitted translation needs a compound of the library");
        if (!compound->liquidDensity || !compound->liquidDensity->covers(T)) {
            return "no fitted translation: the measured liquid density of " + compound->name + " does not cover 0.7 Tc = " +
                   fixedText(T, 2) + " K";
        }
        const double density = compound->liquidDensity->value(T);  // kmol/m^3, that is mol/L
        const auto states = equation.at(T);
        if (!states || !(density > 0)) {
            return "no fitted translation: the model has no saturated liquid of " + compound->name + " at 0.7 Tc = " +
                   fixedText(T, 2) + " K";
        }
        // c is the model's Vliq less the measured volume, so the translated Vliq - c equals the
        // measured one there; a density of 10 mol/L is 0.1 L/mol, and a model Vliq of 0.11 L/mol
        // gives c = 0.01 L/mol.
        return VolumeTranslation{method, states->Vliq - 1 / density};
    }
    }
    // Reached only for an enum value that none of the cases names.
    return VolumeTranslation{};
}

void translateVolumes(RunState& state, const VolumeTranslation& translation) {
    if (translation.method == TranslationMethod::None) return;
    for (double& V : state.Volume) V = translation.translated(V);
    // The saturated pair moves only when Vliq < Vgas; otherwise the two values are the
    // placeholders of a run without a saturated state and stay as they are.
    if (state.Vliq < state.Vgas) {
        state.Vliq = translation.translated(state.Vliq);
        state.Vgas = translation.translated(state.Vgas);
    }
}

RunState translatedEquilibrium(const RunState& state, const VolumeTranslation& translation) {
    // Only the equilibrium fields are copied, so the result's Volume holds whatever this
    // constructor leaves in it.
    RunState out(0);
    out.T = state.T;
    out.P = state.P;
    out.Peq = state.Peq;
    out.Teq = state.Teq;
    out.Vliq = state.Vliq;
    out.Vgas = state.Vgas;
    translateVolumes(out, translation);
    return out;
}

std::variant<VolumeTranslation, std::string> runTranslation(TranslationMethod method, const RunInputs& inputs,
                                                           Equation equation) {
    const auto model = SaturationEquationFor(equation, inputs.Tc, inputs.Pc, inputs.w);
    // The library may have no compound under the run's material name; only the fitted method needs
    // one, and it reports the lack as its one line.
    return TranslationFor(method, *model, SubstanceLibrary::builtin().find(inputs.Mname), inputs.Tc);
}

RunInputs modelInputs(const RunInputs& inputs, const VolumeTranslation& translation) {
    RunInputs model = inputs;
    // Only a T-P run takes a typed volume; adding c makes the shown V - c equal what was typed, so
    // a typed 0.1 L/mol with c = 0.01 runs the model at 0.11.
    if (model.TypeSelect == TP) model.Vin = inputs.Vin + translation.c;
    return model;
}

DiagramRun RunTranslated(Equation equation, const RunInputs& inputs, const VolumeTranslation& translation,
                         std::ostream& diagnostics, RunProgress* progress) {
    return RunEquationDiagram(equation, modelInputs(inputs, translation), diagnostics, progress);
}
