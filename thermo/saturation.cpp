// SPDX-License-Identifier: GPL-3.0-or-later
#include "saturation.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "peng_robinson.h"
#include "root_solver.h"

namespace {

// Pass caps: the pressure iteration makes at most one pass more than this,
// the temperature search stops when its counter (from 1) exceeds it.
constexpr int PassCap = 1000;
// Tolerance of the temperature search on |saturation pressure - Pin|, atm.
constexpr double SearchPressureTolerance = 0.0001;

// phi at the run's T, P and Z, with a = AttractionAt(T).a at hand.
double fugcoeffWith(const Substance& substance, RunState& state, double a) {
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
    if (!(ZminusB > 0) || !(Fract > 0)) {
        FailRun(state, "fugacity coefficient has no value at T = " + failureNumber(T) + " K, P = " +
                           failureNumber(P) + " atm, Z = " + failureNumber(Z) +
                           ": a logarithm of a number that is not positive");
        return std::numeric_limits<double>::quiet_NaN();
    }
    // 2.8284271247461903: 2 sqrt(2) as a double.
    const double ef = ((Z - 1) - std::log(ZminusB)) - (A / (2.8284271247461903 * B)) * std::log(Fract);
    return std::exp(ef);
}

// The root of one phase, left in the run as a call of the solver leaves it,
// in Z and in `Zphase`, and its fugacity coefficient (NaN where there is none).
double phaseFugcoeff(const Substance& substance, RunState& state, const RootOutcome& root, double& Zphase,
                     double a) {
    state.Z = RecordRoot(state, root);
    Zphase = state.Z;
    return fugcoeffWith(substance, state, a);
}

}  // namespace

double Fugcoeff::fugcoeff(const Substance& substance, RunState& state) {
    return fugcoeffWith(substance, state, AttractionAt(substance, state.T).a);
}

namespace {

std::string satPressureFailure(double T, const char* what) {
    return "SatPressure at T = " + failureNumber(T) + " K " + what;
}

std::string satTemperatureFailure(double Pin, const std::string& what) {
    return "SatTemperature at Pin = " + failureNumber(Pin) + " atm " + what;
}

}  // namespace

namespace {

// The saturation-pressure iteration at one temperature, a pass at a time:
// prepare() begins a pass, the caller finds the pass's two roots, finish()
// ends it. Several of them can then share one root solve.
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
            FailRun(state_, satPressureFailure(T_, "found no finite start pressure"));
            running_ = false;
            return false;
        }
        P0_ = P_;
        SetCoefficientsWith(state_, substance_, T_, P0_, a_);
        return true;
    }

    const RunState& state() const { return state_; }

    // The two roots of the pass are taken in the order a pass uses them.
    void finish(const RootOutcome& liquid, const RootOutcome& gas) {
        const double fugcoeffLiq = phaseFugcoeff(substance_, state_, liquid, state_.Zliq, aFug_);
        if (std::isnan(fugcoeffLiq)) {
            running_ = false;
            return;
        }
        const double FugacityLiq = fugcoeffLiq * P0_;

        const double fugcoeffGas = phaseFugcoeff(substance_, state_, gas, state_.Zgas, aFug_);
        if (std::isnan(fugcoeffGas)) {
            running_ = false;
            return;
        }
        const double FugacityGas = fugcoeffGas * P0_;

        const double next = P0_ * 2 * fugcoeffLiq / (fugcoeffLiq + fugcoeffGas);
        if (!std::isfinite(next)) {
            FailRun(state_, satPressureFailure(T_, "left the range of doubles"));
            running_ = false;
            return;
        }
        P_ = next;
        state_.P = P_;
        SubtFug_ = std::fabs(FugacityLiq - FugacityGas);
        Count_ = Count_ + 1;
        if (Count_ > PassCap) {
            FailRun(state_, satPressureFailure(T_, "gave up after 1001 passes"));
            running_ = false;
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

private:
    const Substance& substance_;
    RunState& state_;
    const double T_;  // K
    const double tolerance_;  // atm
    const double a_, aFug_;  // L^2 atm/mol^2
    double P_ = 0, P0_ = 0;  // atm
    int Count_ = 0;
    double SubtFug_ = 1;  // atm
    bool running_ = true;
};

}  // namespace

void SatPressure(const Substance& substance, RunState& state, double T, double tolerance) {
    SatIteration(substance, state, T, tolerance).complete();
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
    for (int k = 0; k < count; ++k) searches[k]->complete();
}

void SatTemperature(const Substance& substance, RunState& state, double Pin) {
    const double Tc = substance.Tc;
    const double Pc = substance.Pc;
    double Ttemp = Tc / 2;  // K
    int CountT = 1;
    while (true) {
        state.T = Ttemp;
        SetAttraction(state, substance, state.T);
        SatPressure(substance, state, state.T, SearchSatTolerance);
        const double P = state.P;
        if (Pc - P == 0) {
            FailRun(state, satTemperatureFailure(Pin, "reached Pc at T = " + failureNumber(state.T) + " K"));
            break;
        }
        const double Pratio = (Pc - Pin) / (Pc - P);
        Ttemp = Tc - (Tc - state.T) * Pratio;
        const double Ptemp = P;
        CountT = CountT + 1;
        if (CountT > PassCap) {
            FailRun(state, satTemperatureFailure(Pin, "gave up after 1000 passes"));
            break;
        }
        if (!(std::fabs(Ptemp - Pin) > SearchPressureTolerance)) {
            break;
        }
        // A trial temperature that is not a positive number has no alpha.
        if (!(Ttemp > 0) || !std::isfinite(Ttemp)) {
            FailRun(state, satTemperatureFailure(Pin, "reached a trial temperature of " +
                                                          failureNumber(Ttemp) + " K"));
            break;
        }
    }
    state.Teq = state.T;
}
