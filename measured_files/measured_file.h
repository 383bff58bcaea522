// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A user's own measured saturation data, from a file: a CSV whose header
// names each quantity with its unit in brackets ("T(K)", "Psat(bar)",
// "rhoL(kg/m3)"), or a tab-separated saturation table as the online
// chemistry data books export it ("Temperature (K)", "Pressure (MPa)",
// "Density (l, mol/l)", "Enthalpy (v, kJ/mol)"). Columns are found by name,
// their units read from the brackets; other columns are ignored.
// Units here: K, atm, L/mol, J/mol.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct MeasuredPoints {
    // One row per point, rising in T; NaN where the file gives no value.
    std::vector<double> T;     // K
    std::vector<double> P;     // saturation pressure, atm
    std::vector<double> Vliq;  // saturated liquid, L/mol
    std::vector<double> Hvap;  // heat of vaporization, J/mol
    bool hasP = false, hasVliq = false, hasHvap = false;
};

struct MeasuredFileProblem {
    std::size_t line = 0;  // 1-based; 0 for the file as a whole
    std::string what;
};

// The points of `text`. `molarMass` (g/mol, 0 when unknown) serves units per
// mass. A problem names the first line that cannot be read and why.
std::variant<MeasuredPoints, MeasuredFileProblem> readMeasuredPoints(std::string_view text, double molarMass = 0);

// The file at `path` read as readMeasuredPoints reads text; the one line
// "PATH: line N: what is wrong" when it cannot be had.
std::variant<MeasuredPoints, std::string> loadMeasuredFile(const std::string& path, double molarMass = 0);

// The file's name without its folders, as a legend and JSON name it.
std::string measuredFileName(const std::string& path);
