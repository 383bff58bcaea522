#include "vapour_pressure_curve.h"

#include <algorithm>
#include <cmath>

#include "substance_library.h"

std::optional<VapourPressureCurve> MeasuredVapourPressure(std::string_view name, double Tlo, double Thi, int points) {
    const Compound* compound = SubstanceLibrary::builtin().find(name);
    if (!compound || !compound->vapourPressure) return std::nullopt;
    const VapourPressure& vp = *compound->vapourPressure;
    const double from = std::max(Tlo, vp.Tmin);  // K
    const double to = std::min(Thi, vp.Tmax);    // K
    if (!(from <= to) || points < 1) return std::nullopt;

    const int n = from < to ? std::max(points, 2) : 1;
    VapourPressureCurve curve;
    curve.Temperature.reserve(n);
    curve.Pressure.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double T = i == n - 1 ? to : from + (to - from) * i / (n - 1);
        const double P = vp.atm(T);
        if (!std::isfinite(P)) continue;
        curve.Temperature.push_back(T);
        curve.Pressure.push_back(P);
    }
    if (curve.Temperature.empty()) return std::nullopt;
    return curve;
}
