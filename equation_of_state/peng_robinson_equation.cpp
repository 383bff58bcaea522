// SPDX-License-Identifier: GPL-3.0-or-later
// Peng-Robinson through the one interface: each call is the model's own
// code, so its runs and curves keep every bit.

#include "departure.h"
#include "equation_of_state.h"
#include "peng_robinson.h"
#include "equation_forms.h"

namespace {

class PengRobinsonEquation final : public EquationOfState {
public:
    Equation equation() const override { return Equation::PengRobinson; }

    Substance substance(const RunInputs& inputs) const override {
        Substance s{inputs.Mname, inputs.Tc, inputs.Pc, inputs.w};
        RunState scratch(0);
        SetupSubstance(s, scratch);
        return s;
    }

    std::string inputProblem(const RunInputs& inputs) const override { return InputProblem(inputs); }

    Family familyOf(const RunInputs& base, const std::vector<double>& values) const override {
        return FamilyOf(base, values);
    }

    DiagramRun run(const RunInputs& inputs, std::ostream& diagnostics, RunProgress* progress) const override {
        return RunDiagram(inputs, diagnostics, progress);
    }

    std::optional<CriticalPoint> criticalPoint(const Substance& s) const override { return ModelCriticalPoint(s); }

    std::optional<SaturationState> saturationAt(const Substance& s, const CriticalPoint& critical,
                                                double T) const override {
        return SaturationAt(s, critical, T);
    }

    std::optional<SaturationTemperature> saturationTemperatureAt(const Substance& s, const CriticalPoint& critical,
                                                                double P) const override {
        return SaturationTemperatureAt(s, critical, P);
    }

    std::optional<PhaseEnvelope> envelope(const Substance& s, int points, double Vmax) const override {
        return TracePhaseEnvelope(s, points, Vmax);
    }

    std::optional<IsothermLoop> loop(const Substance& s, const CriticalPoint& critical, double T, double Peq,
                                     double Vliq, double Vgas, int points) const override {
        return TraceIsothermLoop(s, critical, T, Peq, Vliq, Vgas, points);
    }

    std::optional<SaturatedStates> saturatedAt(const Substance& s, double T) const override {
        if (!TwoPhaseTemperature(s, T)) return std::nullopt;
        // The bracketed solve, not the diagrams' iteration: that one stops at an
        // absolute fugacity difference, which far below 1 atm leaves the
        // pressure off by parts per thousand, as much as the data's own error.
        const CriticalPoint critical{s.Tcrit, s.Pcrit, s.Vcrit};
        const auto sat = SaturationAt(s, critical, T);
        if (!sat) return std::nullopt;
        const double heat = HeatOfVaporization(s, T, sat->P, sat->Vliq, sat->Vgas);
        return SaturatedStates{sat->P, sat->Vliq, sat->Vgas, heat};
    }
};

}  // namespace

const EquationOfState& PengRobinsonEquationOfState() {
    static const PengRobinsonEquation equation;
    return equation;
}
