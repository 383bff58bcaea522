// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's own measured points as the overlays draw the library's curves.
// Units: K, atm, L/mol.

#include <optional>
#include <vector>

#include "measured_file.h"
#include "measured_saturation.h"
#include "vapour_pressure_curve.h"

// The points with a pressure; none without any.
std::optional<VapourPressureCurve> UserVapourPressure(const MeasuredPoints& points);

// The points with a liquid volume, and a pressure too unless `vt`; none without any.
std::optional<MeasuredLiquidSide> UserLiquidSide(const MeasuredPoints& points, bool vt);

// The largest |P - measured| / measured at the measured points inside the
// model's curve (T K rising or falling, P atm), the model taken straight
// between its neighbours; none where no point is inside.
std::optional<LargestDifference> LargestDifferenceFrom(const VapourPressureCurve& measured, const std::vector<double>& T,
                                                       const std::vector<double>& P);
