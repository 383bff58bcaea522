// SPDX-License-Identifier: GPL-3.0-or-later
#include "root_solver.h"

#include "cube.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#define BAROVANE_LANES 1
#endif

namespace {

// Full width of the central-difference interval, dimensionless Z.
constexpr double Width = 0.0001;
// Tolerance on the change of Z between two iterates.
constexpr double Flag = 1e-6;
// Steps after which the iteration gives up; a call makes at most one more.
constexpr int StepCap = 1000;

// Where the iteration gave up, for the run's failure line. Every caller keeps
// the run's T and P at the (T, P) of the cubic it solves.
std::string rootSolverFailure(const RunState& s, const char* what) {
    return std::string("root solver ") + what + " at T = " + failureNumber(s.T) +
           " K, P = " + failureNumber(s.P) + " atm, starting from Z = " + failureNumber(s.Ztemp);
}

// Newton's iteration as a machine that makes one step at a time, so that
// two of them can run side by side.
template <bool Fma>
struct Newton {
    double c2 = 0, c1 = 0, c0 = 0;  // the cubic's coefficients
    double Z0 = 1;
    double Z = 0;
    int Count = 0;
    bool done = false;
    const char* failure = nullptr;

    Newton() = default;
    Newton(const RunState& s, double start) : c2(s.Coeff2), c1(s.Coeff1), c0(s.Coeff0), Z(start) {}

    double cubic(double x) const { return CubeWith<Fma>(x) + c2 * (x * x) + c1 * x + c0; }

    [[gnu::always_inline]] void step() {
        if (!(std::fabs(Z0 - Z) > Flag)) {
            done = true;
            return;
        }
        const double Value0 = cubic(Z);
        Z0 = Z;
        const double Valuemax = cubic(Z0 + Width / 2);
        const double Valuemin = cubic(Z0 - Width / 2);
        const double Slope = (Valuemax - Valuemin) / Width;
        // A flat or overflowing cubic has no Newton step: give up with the
        // last iterate rather than wander through infinities.
        if (Slope == 0 || !std::isfinite(Slope)) {
            failure = Slope == 0 ? "found a zero slope" : "found no finite slope";
            Z = Z0;
            done = true;
            return;
        }
        Z = Z0 - Value0 / Slope;
        if (!std::isfinite(Z)) {
            failure = "left the range of doubles";
            Z = Z0;
            done = true;
            return;
        }
        Count = Count + 1;
        if (Count > StepCap) {
            failure = "gave up after 1001 steps";
            done = true;
        }
    }
};

template <bool Fma>
[[gnu::always_inline]] inline RootOutcome solveOne(const RunState& state, double start) {
    Newton<Fma> n(state, start);
    while (!n.done) n.step();
    return {start, n.Z, n.failure};
}

// Several chains stepped in turn, so that the processor overlaps them.
template <bool Fma>
[[gnu::always_inline]] inline void solveChains(const RunState* const* states, const double* starts, int count,
                                               RootOutcome* out) {
    Newton<Fma> n[MaxChains] = {};
    for (int k = 0; k < count; ++k) n[k] = Newton<Fma>(*states[k], starts[k]);
    for (bool any = true; any;) {
        any = false;
        for (int k = 0; k < count; ++k) {
            if (!n[k].done) {
                n[k].step();
                any = true;
            }
        }
    }
    for (int k = 0; k < count; ++k) out[k] = {starts[k], n[k].Z, n[k].failure};
}

// The cube's exact terms take two fused multiply-adds where the processor
// has them; no other operation changes, so neither does any result.
[[gnu::target("fma")]] RootOutcome solveOneFma(const RunState& s, double start) { return solveOne<true>(s, start); }
RootOutcome solveOnePlain(const RunState& s, double start) { return solveOne<false>(s, start); }
[[gnu::target("fma")]] void solveChainsFma(const RunState* const* states, const double* starts, int count,
                                           RootOutcome* out) {
    solveChains<true>(states, starts, count, out);
}
void solveChainsPlain(const RunState* const* states, const double* starts, int count, RootOutcome* out) {
    solveChains<false>(states, starts, count, out);
}

#ifdef BAROVANE_LANES
// Chains in the four lanes of vector registers: lane by lane the operations
// of Newton<true>, so the same doubles. A step is a long chain of dependent
// operations, so several registers are stepped in turn for the processor to
// overlap; chains that finish first idle in their lanes. pow, for the few
// cubes near a rounding midpoint, and failures are taken lane by lane.
[[gnu::target("avx2,fma")]] inline __m256d cubeLanes(__m256d x, int active) {
    using namespace cube_detail;
    const __m256d ax = _mm256_and_pd(x, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
    const __m256d inRange = _mm256_and_pd(_mm256_cmp_pd(ax, _mm256_set1_pd(ExactLow), _CMP_GE_OQ),
                                          _mm256_cmp_pd(ax, _mm256_set1_pd(ExactHigh), _CMP_LE_OQ));
    const __m256d narrow = _mm256_and_pd(_mm256_cmp_pd(ax, _mm256_set1_pd(NarrowLow), _CMP_GE_OQ),
                                         _mm256_cmp_pd(ax, _mm256_set1_pd(NarrowHigh), _CMP_LE_OQ));
    const __m256d s = _mm256_mul_pd(x, x);
    const __m256d p = _mm256_mul_pd(s, x);
    const __m256d se = _mm256_fmsub_pd(x, x, s);
    const __m256d e = _mm256_fmsub_pd(s, x, p);
    const __m256d c = _mm256_add_pd(e, _mm256_mul_pd(se, x));
    const __m256d r = _mm256_add_pd(p, c);
    const __m256d d = _mm256_add_pd(_mm256_sub_pd(p, r), c);
    const __m256d k = _mm256_blendv_pd(_mm256_set1_pd(Margin), _mm256_set1_pd(NarrowMargin), narrow);
    const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(_mm256_add_pd(r, _mm256_mul_pd(d, k)), r, _CMP_EQ_OQ), inRange);
    const int redo = ~_mm256_movemask_pd(ok) & active;
    if (__builtin_expect(redo == 0, 1)) return r;
    alignas(32) double xs[4], rs[4];
    _mm256_store_pd(xs, x);
    _mm256_store_pd(rs, r);
    for (int l = 0; l < 4; ++l) {
        if (redo & (1 << l)) rs[l] = std::pow(xs[l], 3.0);
    }
    return _mm256_load_pd(rs);
}

[[gnu::target("avx2,fma")]] inline __m256d cubicLanes(__m256d x, int active, __m256d C2, __m256d C1, __m256d C0) {
    return _mm256_add_pd(
        _mm256_add_pd(_mm256_add_pd(cubeLanes(x, active), _mm256_mul_pd(C2, _mm256_mul_pd(x, x))),
                      _mm256_mul_pd(C1, x)),
        C0);
}

// All-ones in the lanes whose bit is set in `lanes`.
[[gnu::target("avx2,fma")]] inline __m256d laneMask(int lanes) {
    return _mm256_castsi256_pd(_mm256_set_epi64x(-((lanes >> 3) & 1), -((lanes >> 2) & 1),
                                                 -((lanes >> 1) & 1), -(lanes & 1)));
}

// One register of four chains.
struct LaneChains {
    __m256d C2, C1, C0;  // the cubics' coefficients
    __m256d Z, Z0;
    int active;  // bit l: lane l still iterates
    int count[4];
    const char* failure[4];
};

[[gnu::target("avx2,fma")]] inline void stepLanes(LaneChains& c) {
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d moving =
        _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(c.Z0, c.Z), absMask), _mm256_set1_pd(Flag), _CMP_GT_OQ);
    c.active &= _mm256_movemask_pd(moving);
    if (c.active == 0) return;
    const int active = c.active;
    const __m256d Value0 = cubicLanes(c.Z, active, c.C2, c.C1, c.C0);
    const __m256d Z0 = c.Z;
    c.Z0 = Z0;
    const __m256d Valuemax = cubicLanes(_mm256_add_pd(Z0, _mm256_set1_pd(Width / 2)), active, c.C2, c.C1, c.C0);
    const __m256d Valuemin = cubicLanes(_mm256_sub_pd(Z0, _mm256_set1_pd(Width / 2)), active, c.C2, c.C1, c.C0);
    const __m256d Slope = _mm256_div_pd(_mm256_sub_pd(Valuemax, Valuemin), _mm256_set1_pd(Width));
    const __m256d next = _mm256_sub_pd(Z0, _mm256_div_pd(Value0, Slope));
    // A lane whose slope is zero or not finite, or whose step leaves the
    // doubles, keeps its iterate and stops; x - x is 0 only for finite x.
    const int zeroSlope = _mm256_movemask_pd(_mm256_cmp_pd(Slope, zero, _CMP_EQ_OQ));
    const int finiteSlope = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(Slope, Slope), zero, _CMP_EQ_OQ));
    const int finiteNext = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(next, next), zero, _CMP_EQ_OQ));
    const int stepped = active & ~zeroSlope & finiteSlope & finiteNext;
    c.Z = _mm256_blendv_pd(Z0, next, laneMask(stepped));
    for (int l = 0; l < 4; ++l) {
        const int bit = 1 << l;
        if (!(active & bit)) continue;
        if (!(stepped & bit)) {
            c.failure[l] = (zeroSlope & bit)      ? "found a zero slope"
                           : !(finiteSlope & bit) ? "found no finite slope"
                                                  : "left the range of doubles";
            c.active &= ~bit;
        } else if (++c.count[l] > StepCap) {
            c.failure[l] = "gave up after 1001 steps";
            c.active &= ~bit;
        }
    }
}

template <int Registers>
[[gnu::target("avx2,fma")]] void solveLanes(const RunState* const* states, const double* starts, int count,
                                            RootOutcome* out) {
    LaneChains c[Registers];
    for (int v = 0; v < Registers; ++v) {
        alignas(32) double c2[4] = {}, c1[4] = {}, c0[4] = {}, z[4] = {};
        int lanes = 0;
        for (int l = 0; l < 4 && 4 * v + l < count; ++l) {
            const RunState& s = *states[4 * v + l];
            c2[l] = s.Coeff2;
            c1[l] = s.Coeff1;
            c0[l] = s.Coeff0;
            z[l] = starts[4 * v + l];
            lanes |= 1 << l;
        }
        c[v] = {_mm256_load_pd(c2), _mm256_load_pd(c1), _mm256_load_pd(c0), _mm256_load_pd(z),
                _mm256_set1_pd(1), lanes, {}, {}};
    }
    for (;;) {
        int any = 0;
        for (int v = 0; v < Registers; ++v) {
            if (c[v].active != 0) stepLanes(c[v]);
            any |= c[v].active;
        }
        if (any == 0) break;
    }
    for (int v = 0; v < Registers; ++v) {
        alignas(32) double z[4];
        _mm256_store_pd(z, c[v].Z);
        for (int l = 0; l < 4 && 4 * v + l < count; ++l) out[4 * v + l] = {starts[4 * v + l], z[l], c[v].failure[l]};
    }
}

#endif

bool hasFma() {
    static const bool fma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
    return fma;
}

bool hasLanes() {
#ifdef BAROVANE_LANES
    static const bool lanes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
    return lanes;
#else
    return false;
#endif
}

}  // namespace

double RecordRoot(RunState& state, const RootOutcome& root) {
    state.Ztemp = root.start;
    if (root.failure != nullptr) {
        FailRun(state, rootSolverFailure(state, root.failure));
    }
    return root.Z;
}

RootOutcome SolveOne(const RunState& state, double start) {
    return hasFma() ? solveOneFma(state, start) : solveOnePlain(state, start);
}

double EqSolver::solver(RunState& state) { return RecordRoot(state, SolveOne(state, state.Ztemp)); }

namespace {

// The cubic and its slope at z, with the run's coefficients.
double cubicAt(const RunState& s, double z) { return ((Cube(z) + s.Coeff2 * (z * z)) + s.Coeff1 * z) + s.Coeff0; }
double cubicSlope(const RunState& s, double z) { return (3 * z + 2 * s.Coeff2) * z + s.Coeff1; }

// The root in [lo, hi], where the cubic is monotonic and flo, fhi are its
// values with opposite signs: Newton's steps, a bisection whenever a step
// would leave the bracket, until the bracket holds no double between.
double monotonicRoot(const RunState& s, double lo, double hi, double flo, double fhi) {
    if (flo == 0) return lo;
    if (fhi == 0) return hi;
    const bool rising = flo < 0;
    double z = 0.5 * (lo + hi);
    for (int step = 0; step < 400; ++step) {
        const double f = cubicAt(s, z);
        if (f == 0) return z;
        ((f < 0) == rising ? lo : hi) = z;
        double next = z - f / cubicSlope(s, z);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (next == z || !(next > lo && next < hi)) return z;
        z = next;
    }
    return z;
}

}  // namespace

double OuterRoot(const RunState& state, double B, bool largest) {
    // Every root lies below the Cauchy bound; the roots that matter lie above B.
    const double upper = 1 + std::max({std::fabs(state.Coeff2), std::fabs(state.Coeff1), std::fabs(state.Coeff0)});
    double edges[4];
    int n = 0;
    edges[n++] = B;
    // Where the slope vanishes, the cubic turns: between such points it is monotonic.
    const double disc = state.Coeff2 * state.Coeff2 - 3 * state.Coeff1;
    if (disc > 0) {
        const double r = std::sqrt(disc);
        for (double turn : {(-state.Coeff2 - r) / 3, (-state.Coeff2 + r) / 3}) {
            if (turn > edges[n - 1] && turn < upper) edges[n++] = turn;
        }
    }
    edges[n++] = upper;
    for (int k = 0; k + 1 < n; ++k) {
        const int piece = largest ? n - 2 - k : k;
        const double lo = edges[piece], hi = edges[piece + 1];
        const double flo = cubicAt(state, lo), fhi = cubicAt(state, hi);
        if ((flo <= 0 && fhi >= 0) || (flo >= 0 && fhi <= 0)) {
            // Past the last turn the cubic rises to the bound; a zero at a
            // turn is a double root, shared by two pieces.
            return monotonicRoot(state, lo, hi, flo, fhi);
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

bool RisingAt(const RunState& state, double Z) { return cubicSlope(state, Z) > 0; }

bool OuterRootsOfThree(const RunState& state, double Zliq, double Zgas) {
    // Apart by more than the iteration's tolerance, so not one root found twice.
    if (!(Zgas - Zliq > Flag)) return false;
    // The roots sum to -Coeff2: the third lies between the two unless one
    // of them is the middle root. Near a double root the iterates are only
    // good to about the tolerance; elsewhere far better.
    const double third = -state.Coeff2 - Zliq - Zgas;
    constexpr double slack = 1e-9;  // Z
    return third > Zliq - slack && third < Zgas + slack;
}

RootOutcome WantedRoot(const RunState& state, double B, const RootOutcome& root) {
    if (root.failure == nullptr && root.Z > B && RisingAt(state, root.Z)) return root;
    const double Z = OuterRoot(state, B, root.start != EqSolver::LiquidStart);
    if (!std::isfinite(Z)) return root;
    return {root.start, Z, nullptr};
}

bool ChainPathAvailable(ChainPath path) {
    switch (path) {
    case ChainPath::Plain: return true;
    case ChainPath::Fma: return hasFma();
    case ChainPath::Lanes: return hasLanes();
    }
    return false;
}

void SolveManyOn(ChainPath path, const RunState* const* states, const double* starts, int count,
                 RootOutcome* out) {
    if (count <= 0 || !ChainPathAvailable(path)) return;
    if (count > MaxChains) {
        SolveManyOn(path, states, starts, MaxChains, out);
        SolveManyOn(path, states + MaxChains, starts + MaxChains, count - MaxChains, out + MaxChains);
        return;
    }
    switch (path) {
    case ChainPath::Plain: solveChainsPlain(states, starts, count, out); return;
    case ChainPath::Fma: solveChainsFma(states, starts, count, out); return;
    case ChainPath::Lanes:
#ifdef BAROVANE_LANES
        switch ((count + 3) / 4) {
        case 1: solveLanes<1>(states, starts, count, out); return;
        case 2: solveLanes<2>(states, starts, count, out); return;
        case 3: solveLanes<3>(states, starts, count, out); return;
        default: solveLanes<4>(states, starts, count, out); return;
        }
#endif
        return;
    }
}

void SolveMany(const RunState* const* states, const double* starts, int count, RootOutcome* out) {
    SolveManyOn(hasLanes() ? ChainPath::Lanes : hasFma() ? ChainPath::Fma : ChainPath::Plain, states, starts,
                count, out);
}

void SolveBoth(const RunState& state, double startA, double startB, RootOutcome& a, RootOutcome& b) {
    const RunState* states[2] = {&state, &state};
    const double starts[2] = {startA, startB};
    RootOutcome out[2];
    SolveMany(states, starts, 2, out);
    a = out[0];
    b = out[1];
}
