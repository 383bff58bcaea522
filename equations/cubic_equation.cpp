// SPDX-License-Identifier: GPL-3.0-or-later
#include "cubic_equation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "peng_robinson.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// m of the Soave alpha as a fit to the acentric factor w:
// c0 + c1 w + c2 w^2 + c3 w^3, the last term only where c3 is not 0.
struct MFit {
    double c0, c1, c2, c3;
};

// Peneloux's shift c = k R Tc / Pc (z - ZRA), none where k is 0.
struct PenelouxForm {
    double k;  // dimensionless
    double z;  // dimensionless
};

// One equation: a new cubic is one more row.
struct Entry {
    Equation equation;
    const char* key;
    const char* name;
    const char* abbreviation;
    CubicConstants constants;
    MFit m;
    double heavyAbove;  // w above which `heavy` replaces `m`; infinity for none
    MFit heavy;
    PenelouxForm peneloux;
};

// Peng-Robinson's shifts 1 + sqrt2 and 1 - sqrt2.
constexpr double PrUpper = 1 + std::numbers::sqrt2;
constexpr double PrLower = 1 - std::numbers::sqrt2;
constexpr double None = std::numeric_limits<double>::infinity();
constexpr MFit NoM{0, 0, 0, 0};
constexpr MFit PengRobinsonMFit{PengRobinsonM[0], PengRobinsonM[1], PengRobinsonM[2], 0};
// 0.50033 and 0.25969: Peneloux's constants for Peng-Robinson; 1978 differs
// only in m above w = 0.491, which leaves the critical volume and so the
// correlation as they were.
constexpr PenelouxForm PrPeneloux{0.50033, 0.25969};

constexpr Entry Entries[] = {
    {Equation::PengRobinson, "pr", "Peng-Robinson", "PR",
     {PengRobinsonOmegaA, PengRobinsonOmegaB, PrUpper, PrLower, AlphaForm::Soave},
     PengRobinsonMFit, None, NoM, PrPeneloux},
    // Above 0.491 the 1978 fit for heavy compounds.
    {Equation::PengRobinson78, "pr78", "Peng-Robinson 1978", "PR78",
     {PengRobinsonOmegaA, PengRobinsonOmegaB, PrUpper, PrLower, AlphaForm::Soave},
     PengRobinsonMFit, 0.491, {0.379642, 1.48503, -0.164423, 0.016666}, PrPeneloux},
    {Equation::SoaveRedlichKwong, "srk", "Soave-Redlich-Kwong", "SRK", {0.42748, 0.08664, 1, 0, AlphaForm::Soave},
     {0.480, 1.574, -0.176, 0}, None, NoM, {0.40768, 0.29441}},
    {Equation::RedlichKwong, "rk", "Redlich-Kwong", "RK", {0.42748, 0.08664, 1, 0, AlphaForm::InverseRoot}, NoM, None,
     NoM, {0, 0}},
    // 27/64 and 1/8: exact in binary.
    {Equation::VanDerWaals, "vdw", "van der Waals", "vdW", {27.0 / 64.0, 1.0 / 8.0, 0, 0, AlphaForm::One}, NoM, None,
     NoM, {0, 0}},
};

const Entry& entryOf(Equation equation) {
    for (const Entry& e : Entries) {
        if (e.equation == equation) return e;
    }
    return Entries[0];
}

double fitted(const MFit& fit, double w) {
    double m = fit.c0 + fit.c1 * w + fit.c2 * (w * w);
    if (fit.c3 != 0) m = m + fit.c3 * std::pow(w, 3.0);
    return m;
}

bool equalShifts(const CubicConstants& c) { return c.d1 == c.d2; }

// (R Tc)^2 / Pc OmegaA, the attraction at Tr = 1: L^2 atm/mol^2. Written as
// thermo/ writes it, alpha inside, so that Peng-Robinson's bits agree.
double attractionWith(const CubicModel& model, double al) {
    return model.constants.OmegaA * al * (R * R) * (model.Tc * model.Tc) / model.Pc;
}

}  // namespace

const char* EquationKey(Equation equation) { return entryOf(equation).key; }
const char* EquationName(Equation equation) { return entryOf(equation).name; }
const char* EquationAbbreviation(Equation equation) { return entryOf(equation).abbreviation; }

std::optional<Equation> EquationOfKey(std::string_view key) {
    for (const Entry& e : Entries) {
        if (key == e.key) return e.equation;
    }
    return std::nullopt;
}

CubicConstants ConstantsOf(Equation equation) { return entryOf(equation).constants; }

std::optional<double> PenelouxShift(Equation equation, double Tc, double Pc, double w) {
    const PenelouxForm& form = entryOf(equation).peneloux;
    if (form.k == 0) return std::nullopt;
    // 0.29056 and 0.08775: the Rackett compressibility's fit to w.
    const double ZRA = 0.29056 - 0.08775 * w;
    return form.k * R * Tc / Pc * (form.z - ZRA);
}

CubicModel MakeCubicModel(const CubicConstants& constants, double m, double Tc, double Pc, double w) {
    CubicModel model{constants, Tc, Pc, w, m, 0};
    model.b = constants.OmegaB * R * Tc / Pc;
    return model;
}

CubicModel MakeCubicModel(Equation equation, double Tc, double Pc, double w) {
    const Entry& e = entryOf(equation);
    // Only the Soave alpha has an m.
    const double m = e.constants.alpha != AlphaForm::Soave ? 0 : w > e.heavyAbove ? fitted(e.heavy, w) : fitted(e.m, w);
    return MakeCubicModel(e.constants, m, Tc, Pc, w);
}

double CubicAlpha(const CubicModel& model, double T) {
    const double Tr = T / model.Tc;
    switch (model.constants.alpha) {
    case AlphaForm::Soave: {
        const double root = 1 + model.m * (1 - std::pow(Tr, 0.5));
        return root * root;
    }
    case AlphaForm::InverseRoot: return 1 / std::pow(Tr, 0.5);
    case AlphaForm::One: return 1;
    }
    return NaN;
}

double CubicAlphaSlope(const CubicModel& model, double T) {
    const double Tr = T / model.Tc;
    const double sqrtTr = std::pow(Tr, 0.5);
    switch (model.constants.alpha) {
    case AlphaForm::Soave: return -model.m * (1 + model.m * (1 - sqrtTr)) / (sqrtTr * model.Tc);
    case AlphaForm::InverseRoot: return -0.5 / (Tr * sqrtTr * model.Tc);
    case AlphaForm::One: return 0;
    }
    return NaN;
}

double CubicAttraction(const CubicModel& model, double T) { return attractionWith(model, CubicAlpha(model, T)); }

double CubicDenominator(const CubicModel& model, double V) {
    const double b = model.b;
    return (V + model.constants.d1 * b) * (V + model.constants.d2 * b);
}

double CubicPressure(const CubicModel& model, double T, double V, double a) {
    return R * T / (V - model.b) - a / CubicDenominator(model, V);
}

double CubicSlope(const CubicModel& model, double T, double V, double a) {
    const double b = model.b;
    const double VminusB = V - b;
    const double D = CubicDenominator(model, V);
    const double dD = 2 * V + (model.constants.d1 + model.constants.d2) * b;  // dD/dV, L/mol
    return -R * T / (VminusB * VminusB) + a * dD / (D * D);
}

double CubicCurvature(const CubicModel& model, double T, double V, double a) {
    const double b = model.b;
    const double VminusB = V - b;
    const double D = CubicDenominator(model, V);
    const double dD = 2 * V + (model.constants.d1 + model.constants.d2) * b;
    return 2 * R * T / (VminusB * VminusB * VminusB) + 2 * a * (D - dD * dD) / (D * D * D);
}

double CubicWork(const CubicModel& model, double T, double V1, double V2, double a) {
    const double b = model.b;
    const double d1 = model.constants.d1, d2 = model.constants.d2;
    const double dV = V2 - V1;
    const double repulsion = R * T * std::log1p(dV / (V1 - b));
    // The integral of 1/D: partial fractions, or 1/(V + d b)^2 where the shifts meet.
    const double integral = equalShifts(model.constants)
                                ? dV / ((V1 + d1 * b) * (V2 + d1 * b))
                                : (std::log1p(dV / (V1 + d2 * b)) - std::log1p(dV / (V1 + d1 * b))) / ((d1 - d2) * b);
    return repulsion - a * integral;
}

ZCubic CubicCoefficients(const CubicModel& model, double T, double P, double a) {
    const double RT = R * T;
    const double A = a * P / (RT * RT);
    const double B = model.b * P / RT;
    const double u = model.constants.d1 + model.constants.d2;
    const double w = model.constants.d1 * model.constants.d2;
    const double c2 = (u - 1) * B - 1;
    const double c1 = A + w * (B * B) - u * B * (1 + B);
    const double c0 = -(A * B + w * (B * B) * (1 + B));
    return {A, B, c2, c1, c0};
}

namespace {

double cubicAt(const ZCubic& c, double z) { return ((z + c.c2) * z + c.c1) * z + c.c0; }
double cubicSlopeAt(const ZCubic& c, double z) { return (3 * z + 2 * c.c2) * z + c.c1; }

// The root in [lo, hi], where the cubic is monotonic and flo, fhi have
// opposite signs: Newton's steps, a bisection whenever one would leave the
// bracket, until no double lies between.
double monotonicRoot(const ZCubic& c, double lo, double hi, double flo, double fhi) {
    if (flo == 0) return lo;
    if (fhi == 0) return hi;
    const bool rising = flo < 0;
    double z = 0.5 * (lo + hi);
    for (int step = 0; step < 400; ++step) {
        const double f = cubicAt(c, z);
        if (f == 0) return z;
        ((f < 0) == rising ? lo : hi) = z;
        double next = z - f / cubicSlopeAt(c, z);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (next == z || !(next > lo && next < hi)) return z;
        z = next;
    }
    return z;
}

}  // namespace

ZRoots CubicRoots(const ZCubic& c) {
    ZRoots roots{0, {NaN, NaN, NaN}};
    // Every root lies below the Cauchy bound; the physical ones above B.
    const double upper = 1 + std::max({std::fabs(c.c2), std::fabs(c.c1), std::fabs(c.c0)});
    double edges[4];
    int n = 0;
    edges[n++] = c.B;
    // Between the turns the cubic is monotonic.
    const double disc = c.c2 * c.c2 - 3 * c.c1;
    if (disc > 0) {
        const double r = std::sqrt(disc);
        for (double turn : {(-c.c2 - r) / 3, (-c.c2 + r) / 3}) {
            if (turn > edges[n - 1] && turn < upper) edges[n++] = turn;
        }
    }
    edges[n++] = upper;
    for (int k = 0; k + 1 < n; ++k) {
        const double lo = edges[k], hi = edges[k + 1];
        const double flo = cubicAt(c, lo), fhi = cubicAt(c, hi);
        if ((flo <= 0 && fhi >= 0) || (flo >= 0 && fhi <= 0)) {
            const double z = monotonicRoot(c, lo, hi, flo, fhi);
            // A zero at a turn is a double root, shared by two pieces.
            if (z > c.B && (roots.count == 0 || z > roots.Z[roots.count - 1])) roots.Z[roots.count++] = z;
        }
    }
    return roots;
}

double CubicLnPhi(const CubicModel& model, const ZCubic& cubic, double Z) {
    const double A = cubic.A, B = cubic.B;
    const double d1 = model.constants.d1, d2 = model.constants.d2;
    const double ZminusB = Z - B;
    if (!(ZminusB > 0)) return NaN;
    if (equalShifts(model.constants)) {
        const double shifted = Z + d1 * B;
        if (!(shifted > 0)) return NaN;
        return ((Z - 1) - std::log(ZminusB)) - A / shifted;
    }
    const double fract = (Z + d1 * B) / (Z + d2 * B);
    if (!(fract > 0)) return NaN;
    return ((Z - 1) - std::log(ZminusB)) - (A / ((d1 - d2) * B)) * std::log(fract);
}
