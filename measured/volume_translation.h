// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Volume translation: every model volume V becomes V - c, which moves the
// liquid branch onto measured densities and leaves every pressure and
// temperature of the model as it was. Units: K, atm, L/mol.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cubic_equation.h"
#include "equation_runs.h"
#include "run_records.h"

class SaturationEquation;
struct Compound;

enum class TranslationMethod { None, Peneloux, Fitted };

// "none", "peneloux", "fitted".
std::string_view translationName(TranslationMethod method);
// As a title names it, in UTF-8: "Péneloux", "fitted"; empty for none.
std::string_view translationDisplayName(TranslationMethod method);
// The method of one of those names; none for another text.
std::optional<TranslationMethod> translationFromName(std::string_view name);

struct VolumeTranslation {
    TranslationMethod method = TranslationMethod::None;
    double c = 0;  // L/mol

    double translated(double V) const { return V - c; }
    // What a shown volume is less than the model's, L/mol: 0 under none.
    double shift() const { return method == TranslationMethod::None ? 0 : c; }
};

// The Peneloux shift for Peng-Robinson from Tc (K), Pc (atm) and w, L/mol.
double PengRobinsonPenelouxShift(double Tc, double Pc, double w);

// The fraction of Tc at which the fitted shift puts the model's saturated
// liquid onto the measured one.
inline constexpr double FittedReducedTemperature = 0.7;

// The shift of `method` for `equation`; for fitted, the shift that makes the
// translated saturated liquid of the equation at 0.7 Tc that of the
// compound's density correlation. The one line saying why not, when the
// method cannot be had (no compound, no correlation covering 0.7 Tc, no
// saturated state there).
std::variant<VolumeTranslation, std::string> TranslationFor(TranslationMethod method, const SaturationEquation& equation,
                                                            const Compound* compound, double Tc);

// The run's volumes moved to V - c; placeholders of a run without a
// saturated state stay as they are.
void translateVolumes(RunState& state, const VolumeTranslation& translation);
// The run's equilibrium alone (T, P, Peq, Teq, Vliq, Vgas), its volumes moved
// to V - c: what a curve's equilibrium line says.
RunState translatedEquilibrium(const RunState& state, const VolumeTranslation& translation);

// The shift for the run's substance (the library's compound named as the run's
// material, for fitted) with `equation`'s own shift, or the one line saying
// why it cannot be had.
std::variant<VolumeTranslation, std::string> runTranslation(TranslationMethod method, const RunInputs& inputs,
                                                           Equation equation = Equation::PengRobinson);

// The model's inputs for the real ones: T-P's Vin + c.
RunInputs modelInputs(const RunInputs& inputs, const VolumeTranslation& translation);

// The run of `equation` for the inputs as typed. An isochore's typed Vin is a
// real volume, so the model runs at Vin + c; the run keeps the model's own
// volumes, shown as V - c by whoever shows them.
DiagramRun RunTranslated(Equation equation, const RunInputs& inputs, const VolumeTranslation& translation,
                         std::ostream& diagnostics, RunProgress* progress = nullptr);
