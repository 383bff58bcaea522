// SPDX-License-Identifier: GPL-3.0-or-later
#include "saturation.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "peng_robinson.h"
#include "phase_envelope.h"
#include "root_solver.h"

namespace {

// Pass caps: the pressure iteration makes at most one pass more than this,
// the temperature search stops when its counter (from 1) exceeds it.
constexpr int PassCap = 1000;
// Tolerance of the temperature search on |saturation pressure - Pin|, atm.
constexpr double SearchPressureTolerance = 0.0001;

// phi at the run's T, P and Z, with a = AttractionAt(T).a at hand; NaN
// where a logarithm's argument is not positive.
double fugcoeffWith(const Substance& substance, const RunState& state, double a) {
    const double T = state.T;
    const double P = state.P;
    const double Z = state.Z;
    const double A = ParamAWith(a, T, P);
    const double B = Coefficient::ParamB(substance, T, P);
    // 1 + sqrt(2) and 1 - sqrt(2) as doubles.
    const double FractA = Z + 2.414213562373095 * B;
    const double FractB = Z + (-0.41421356237309515) * B;
    const double Fract = FractA / FractB;
    const double ZminusB = Z - B;
    if (!(ZminusB > 0) || !(Fract > 0)) return std::numeric_limits<double>::quiet_NaN();
    // 2.8284271247461903: 2 sqrt(2) as a double.
    const double ef = ((Z - 1) - std::log(ZminusB)) - (A / (2.8284271247461903 * B)) * std::log(Fract);
    return std::exp(ef);
}

std::string noFugcoeff(const RunState& state) {
    return "fugacity coefficient has no value at T = " + failureNumber(state.T) + " K, P = " +
           failureNumber(state.P) + " atm, Z = " + failureNumber(state.Z) +
           ": a logarithm of a number that is not positive";
}

}  // namespace

double Fugcoeff::fugcoeff(const Substance& substance, RunState& state) {
    const double phi = fugcoeffWith(substance, state, AttractionAt(substance, state.T).a);
    if (std::isnan(phi)) FailRun(state, noFugcoeff(state));
    return phi;
}

namespace {

std::string satPressureFailure(double T, const std::string& what) {
    return "SatPressure at T = " + failureNumber(T) + " K " + what;
}

std::string satTemperatureFailure(double Pin, const std::string& what) {
    return "SatTemperature at Pin = " + failureNumber(Pin) + " atm " + what;
}

}  // namespace

namespace {

// Largest relative difference of the two fugacities that a converged
// iteration may leave: the absolute tolerance means nothing at pressures far
// below 1 atm, where it would accept states that are off by tens of per cent.
constexpr double RelativeMismatch = 1e-3;

// The saturation-pressure iteration at one temperature, a pass at a time:
// prepare() begins a pass, the caller finds the pass's two roots, finish()
// ends it. Several of them can then share one root solve. It never marks the
// run failed: where it gives up or ends on a state that is not the model's,
// valid() says so and the caller finds the state another way.
class SatIteration {
public:
    SatIteration(const Substance& substance, RunState& state, double T, double tolerance)
        : substance_(substance), state_(state), T_(T), tolerance_(tolerance),
          // alpha and a stay those of T for the whole search: find them once.
          a_(AttractionAt(substance, T).a),
          // phi is taken at the run's T, which every caller keeps equal to T.
          aFug_(state.T == T ? a_ : AttractionAt(substance, state.T).a) {
        P_ = EosPressure(substance, T, substance.Vc, state.a);  // atm
        if (P_ <= 0) {
            P_ = 1;
        }
        state.P = P_;
    }

    bool active() const { return running_ && SubtFug_ > tolerance_; }

    // False when the pass cannot begin; the iteration is then over.
    bool prepare() {
        if (!std::isfinite(P_)) {
            giveUp();
            return false;
        }
        P0_ = P_;
        SetCoefficientsWith(state_, substance_, T_, P0_, a_);
        return true;
    }

    const RunState& state() const { return state_; }

    // The two roots of the pass are taken in the order a pass uses them.
    void finish(const RootOutcome& liquid, const RootOutcome& gas) {
        const double fugcoeffLiq = phaseFugcoeff(liquid, state_.Zliq);
        if (std::isnan(fugcoeffLiq)) return;
        const double FugacityLiq = fugcoeffLiq * P0_;

        const double fugcoeffGas = phaseFugcoeff(gas, state_.Zgas);
        if (std::isnan(fugcoeffGas)) return;
        const double FugacityGas = fugcoeffGas * P0_;

        const double next = P0_ * 2 * fugcoeffLiq / (fugcoeffLiq + fugcoeffGas);
        if (!std::isfinite(next)) {
            giveUp();
            return;
        }
        P_ = next;
        state_.P = P_;
        SubtFug_ = std::fabs(FugacityLiq - FugacityGas);
        FugacityGas_ = FugacityGas;
        Count_ = Count_ + 1;
        if (Count_ > PassCap) {
            giveUp();
        } else if (P0_ == cycleMark_) {
            // Each pass depends on its start pressure alone: back at an
            // earlier one, the passes repeat until the cap.
            giveUp();
        } else if (Count_ == cycleLength_) {
            cycleMark_ = P0_;
            cycleLength_ *= 2;
        }
    }

    // Runs the remaining passes alone, then leaves the saturated volumes.
    void complete() {
        while (active() && prepare()) {
            // The two roots do not depend on each other: iterate them side by side.
            RootOutcome liquid, gas;
            SolveBoth(state_, EqSolver::LiquidStart, EqSolver::GasStart, liquid, gas);
            finish(liquid, gas);
        }
        state_.Vliq = state_.Zliq * R * T_ / state_.P;
        state_.Vgas = state_.Zgas * R * T_ / state_.P;
    }

    // After complete(): whether the iteration ended on the model's saturated
    // states, two distinct outer roots of the last pass's cubic whose
    // fugacities agree, below the model's critical temperature.
    bool valid() const {
        return !gaveUp_ && TwoPhaseTemperature(substance_, T_) &&
               OuterRootsOfThree(state_, state_.Zliq, state_.Zgas) &&
               SubtFug_ <= RelativeMismatch * FugacityGas_;
    }

private:
    void giveUp() {
        gaveUp_ = true;
        running_ = false;
    }

    // The root of one phase, left in the run as a call of the solver leaves
    // it, in Z and in `Zphase`, and its fugacity coefficient; NaN, with the
    // iteration over, where there is none.
    double phaseFugcoeff(const RootOutcome& root, double& Zphase) {
        state_.Ztemp = root.start;
        state_.Z = root.Z;
        Zphase = state_.Z;
        if (root.failure != nullptr) {
            giveUp();
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double phi = fugcoeffWith(substance_, state_, aFug_);
        if (std::isnan(phi)) giveUp();
        return phi;
    }

    const Substance& substance_;
    RunState& state_;
    const double T_;  // K
    const double tolerance_;  // atm
    const double a_, aFug_;  // L^2 atm/mol^2
    double P_ = 0, P0_ = 0;  // atm
    int Count_ = 0;
    double SubtFug_ = 1;  // atm
    double FugacityGas_ = 0;  // atm
    // A start pressure kept at passes 1, 2, 4, 8, ...: met again, the passes cycle.
    double cycleMark_ = std::numeric_limits<double>::quiet_NaN();  // atm
    int cycleLength_ = 1;
    bool gaveUp_ = false;  // a cap, a lost root or phi, a cycle: no state to keep
    bool running_ = true;
};

CriticalPoint criticalOf(const Substance& substance) {
    return {substance.Tcrit, substance.Pcrit, substance.Vcrit};
}

// Where the iteration did not end on the model's state: the state found by
// the bracketed solve of the equal fugacities, or the run marked failed with
// the reason the model has none at T.
void settle(const Substance& substance, RunState& state, double T, const SatIteration& iteration) {
    if (iteration.valid()) return;
    if (!(T < substance.Tcrit)) {
        FailRun(state, satPressureFailure(T, "has no two phases: the model's critical temperature is " +
                                                 failureNumber(substance.Tcrit) + " K"));
        return;
    }
    const auto sat = SaturationAt(substance, criticalOf(substance), T);
    if (!sat) {
        FailRun(state, satPressureFailure(T, "has no saturation pressure that a double can hold"));
        return;
    }
    state.P = sat->P;
    state.Vliq = sat->Vliq;
    state.Vgas = sat->Vgas;
    state.Zliq = sat->P * sat->Vliq / (R * T);
    state.Zgas = sat->P * sat->Vgas / (R * T);
}

}  // namespace

void SatPressure(const Substance& substance, RunState& state, double T, double tolerance) {
    SatIteration iteration(substance, state, T, tolerance);
    iteration.complete();
    settle(substance, state, T, iteration);
}

void SatPressureMany(const Substance& substance, RunState* const* states, const double* Ts, int count,
                     double tolerance) {
    std::optional<SatIteration> searches[MaxSatPressures];
    for (int k = 0; k < count; ++k) searches[k].emplace(substance, *states[k], Ts[k], tolerance);
    // Each pass, the two roots of every search still running share one solve:
    // the liquid roots first, then the gas roots, which take more steps, so
    // that chains of like length run together.
    for (;;) {
        const RunState* liquid[MaxSatPressures];
        int owner[MaxSatPressures];
        int running = 0;
        for (int k = 0; k < count; ++k) {
            if (searches[k]->active() && searches[k]->prepare()) {
                owner[running] = k;
                liquid[running] = &searches[k]->state();
                ++running;
            }
        }
        if (running == 0) break;
        const RunState* chains[MaxChains];
        double starts[MaxChains];
        for (int r = 0; r < running; ++r) {
            chains[r] = liquid[r];
            starts[r] = EqSolver::LiquidStart;
            chains[running + r] = liquid[r];
            starts[running + r] = EqSolver::GasStart;
        }
        RootOutcome roots[MaxChains];
        SolveMany(chains, starts, 2 * running, roots);
        for (int r = 0; r < running; ++r) searches[owner[r]]->finish(roots[r], roots[running + r]);
    }
    for (int k = 0; k < count; ++k) {
        searches[k]->complete();
        settle(substance, *states[k], Ts[k], *searches[k]);
    }
}

namespace {

// The temperature search as it always ran, leaving its last pass's values in
// the run; true when it ended on the model's saturated states at a pressure
// near Pin. It marks nothing failed.
bool searchTemperature(const Substance& substance, RunState& state, double Pin) {
    const double Tc = substance.Tc;
    const double Pc = substance.Pc;
    double Ttemp = Tc / 2;  // K
    int CountT = 1;
    while (true) {
        state.T = Ttemp;
        SetAttraction(state, substance, state.T);
        SatIteration iteration(substance, state, state.T, SearchSatTolerance);
        iteration.complete();
        const bool passValid = iteration.valid();
        const double P = state.P;
        if (Pc - P == 0) return false;
        const double Pratio = (Pc - Pin) / (Pc - P);
        Ttemp = Tc - (Tc - state.T) * Pratio;
        const double Ptemp = P;
        CountT = CountT + 1;
        if (CountT > PassCap) return false;
        if (!(std::fabs(Ptemp - Pin) > SearchPressureTolerance)) {
            // As with the fugacities, an absolute tolerance far below 1 atm
            // would accept a pressure far from Pin.
            return passValid && std::fabs(Ptemp - Pin) <= RelativeMismatch * Pin;
        }
        // A trial temperature that is not a positive number has no alpha.
        if (!(Ttemp > 0) || !std::isfinite(Ttemp)) return false;
    }
}

}  // namespace

void SatTemperature(const Substance& substance, RunState& state, double Pin) {
    if (!searchTemperature(substance, state, Pin)) {
        // The bracketed solve of the saturation pressure, inverted by a
        // bracketed solve in temperature.
        const auto found = SaturationTemperatureAt(substance, criticalOf(substance), Pin);
        if (!found) {
            FailRun(state, satTemperatureFailure(Pin, Pin < substance.Pcrit
                                                          ? "lies below every saturation pressure a double can hold"
                                                          : "has no two phases: the model's critical pressure is " +
                                                                failureNumber(substance.Pcrit) + " atm"));
        } else {
            state.T = found->T;
            SetAttraction(state, substance, state.T);
            state.P = found->saturation.P;
            state.Vliq = found->saturation.Vliq;
            state.Vgas = found->saturation.Vgas;
            state.Zliq = state.P * state.Vliq / (R * state.T);
            state.Zgas = state.P * state.Vgas / (R * state.T);
        }
    }
    state.Teq = state.T;
}
