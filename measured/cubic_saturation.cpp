// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_saturation.h"

#include <cmath>

#include "cubic_envelope.h"
#include "peng_robinson.h"
#include "peng_robinson_saturation.h"
#include "volume_translation.h"

namespace {
// J per L atm.
constexpr double JoulePerLiterAtm = 101.325;
}  // namespace

CubicSaturation::CubicSaturation(Equation equation, double Tc, double Pc, double w)
    : equation_(equation), model_(MakeCubicModel(equation, Tc, Pc, w)) {}

std::optional<SaturatedStates> CubicSaturation::at(double T) const {
    const auto s = CubicSaturatedAt(model_, T);
    if (!s) return std::nullopt;
    return SaturatedStates{s->P, s->Vliq, s->Vgas, s->Hvap * JoulePerLiterAtm};
}

std::optional<double> CubicSaturation::criticalCompressibility() const {
    const auto c = CubicCriticalPoint(model_);
    if (!c || !std::isfinite(c->T) || !std::isfinite(c->P) || !std::isfinite(c->V)) return std::nullopt;
    return c->P * c->V / (R * c->T);
}

std::optional<double> CubicSaturation::penelouxShift() const {
    switch (equation_) {
    case Equation::SoaveRedlichKwong: return SoaveRedlichKwongPenelouxShift(model_.Tc, model_.Pc, model_.w);
    // Peng-Robinson 1978 differs from the model only in m above w = 0.491,
    // which leaves the critical volume and so Peneloux's correlation as
    // they were.
    case Equation::PengRobinson:
    case Equation::PengRobinson78: return PengRobinsonPenelouxShift(model_.Tc, model_.Pc, model_.w);
    // No published Peneloux form for these two.
    default: return std::nullopt;
    }
}

double SoaveRedlichKwongPenelouxShift(double Tc, double Pc, double w) {
    // 0.29056 and 0.08775: the Rackett compressibility's fit to w.
    const double ZRA = 0.29056 - 0.08775 * w;
    return 0.40768 * R * Tc / Pc * (0.29441 - ZRA);
}

std::unique_ptr<SaturationEquation> SaturationEquationFor(Equation equation, double Tc, double Pc, double w) {
    if (equation == Equation::PengRobinson) return std::make_unique<PengRobinsonSaturation>(Tc, Pc, w);
    return std::make_unique<CubicSaturation>(equation, Tc, Pc, w);
}
