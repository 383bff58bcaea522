// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the chart, the windows, the command line and the comparisons with
// measured data ask of an equation of state, whichever it is: Peng-Robinson
// answers with its own code, bit for bit; the rivals with the generic cubic.
// An equation knows nothing of a substance until given one: the substance
// records it sets up are passed back to it. Units: K, atm, L/mol.

#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cubic_departures.h"
#include "cubic_equation.h"
#include "phase_envelope.h"
#include "run_driver.h"
#include "run_progress.h"

// The saturated states at one temperature and the heat between them.
struct SaturatedStates {
    double P;     // saturation pressure, atm
    double Vliq;  // saturated liquid, L/mol
    double Vgas;  // saturated vapour, L/mol
    double heatOfVaporization;  // J/mol
};

class EquationOfState {
public:
    virtual ~EquationOfState() = default;

    virtual Equation equation() const = 0;
    // "srk", "Soave-Redlich-Kwong", "SRK".
    const char* key() const { return EquationKey(equation()); }
    const char* name() const { return EquationName(equation()); }
    const char* abbreviation() const { return EquationAbbreviation(equation()); }
    // Whether windows, figures and files name the equation: the model's own,
    // Peng-Robinson, goes unnamed, so its outputs stay as they were before
    // equations could be chosen.
    bool named() const { return equation() != Equation::PengRobinson; }

    // The records of the substance named in `inputs` (Mname, Tc, Pc, w) as
    // this equation sets them: m, b, the critical volume its runs take and
    // its own critical point.
    virtual Substance substance(const RunInputs& inputs) const = 0;
    // Its generic cubic form for Tc (K), Pc (atm) and w: a(T), da/dT and b,
    // from which the residual functions at (T, V) follow.
    CubicModel cubic(double Tc, double Pc, double w) const { return MakeCubicModel(equation(), Tc, Pc, w); }
    // The residual functions (Z, ln phi, H, S and G less the ideal gas's) at
    // T (K) and V (L/mol), in closed form from the model's a(T), da/dT and b.
    static Departure departureAt(const CubicModel& model, double T, double V) { return CubicDepartureAt(model, T, V); }

    // The line a run of `inputs` is refused with; empty when it would run.
    virtual std::string inputProblem(const RunInputs& inputs) const = 0;
    // One run per value of the data type's constant, each member checked.
    virtual Family familyOf(const RunInputs& base, const std::vector<double>& values) const = 0;
    // The whole run of the inputs' data type, failures as one line on `diagnostics`.
    virtual DiagramRun run(const RunInputs& inputs, std::ostream& diagnostics, RunProgress* progress = nullptr) const = 0;

    // What follows takes a substance this equation set up.
    virtual std::optional<CriticalPoint> criticalPoint(const Substance& s) const = 0;
    // At T (K) below the critical point; none at or above it.
    virtual std::optional<SaturationState> saturationAt(const Substance& s, const CriticalPoint& critical,
                                                        double T) const = 0;
    // At P (atm) below the critical point.
    virtual std::optional<SaturationTemperature> saturationTemperatureAt(const Substance& s,
                                                                        const CriticalPoint& critical,
                                                                        double P) const = 0;
    // The dome and the spinodal up to the critical point.
    virtual std::optional<PhaseEnvelope> envelope(const Substance& s, int points,
                                                  double Vmax = std::numeric_limits<double>::infinity()) const = 0;
    // The isotherm's loop at T between Vliq and Vgas, with its two areas.
    virtual std::optional<IsothermLoop> loop(const Substance& s, const CriticalPoint& critical, double T, double Peq,
                                             double Vliq, double Vgas, int points) const = 0;
    // The saturated states at T by the bracketed solve, and the heat of
    // vaporization: what a comparison with measured data reads.
    virtual std::optional<SaturatedStates> saturatedAt(const Substance& s, double T) const = 0;

    // Peneloux's volume shift (L/mol) for the substance; none where the
    // equation has no published form.
    std::optional<double> penelouxShift(double Tc, double Pc, double w) const {
        return PenelouxShift(equation(), Tc, Pc, w);
    }
};

// The one object of each equation; they hold no state.
const EquationOfState& EquationOfStateOf(Equation equation);
// The generic cubic with the equation's row, Peng-Robinson's too: what a
// check of the model's own code against another derivation takes.
const EquationOfState& CubicEquationOfState(Equation equation);
