// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What --against-measured writes of its comparisons: one compound's table,
// CSV or JSON, the same with a column per equation, and the library's map.

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cubic_equation.h"
#include "measured_comparison.h"

struct Compound;

enum class ReportFormat { Text, Json, Csv };

struct ReportedProperty {
    const char* key;    // as JSON names it
    const char* label;  // as the table names it
    const char* unit;
    std::optional<PropertyDeviation> MeasuredComparison::*member;
    PropertyConsistency CorrelationConsistency::*consistency;
};

constexpr std::array<ReportedProperty, 4> reportedProperties{{
    {"vapourPressure", "vapour pressure", "atm", &MeasuredComparison::vapourPressure,
     &CorrelationConsistency::vapourPressure},
    {"liquidVolume", "liquid volume", "L/mol", &MeasuredComparison::liquidVolume, &CorrelationConsistency::liquidDensity},
    {"liquidVolumeTranslated", "liquid volume, translated", "L/mol", &MeasuredComparison::liquidVolumeTranslated,
     &CorrelationConsistency::liquidDensity},
    {"heatOfVaporization", "heat of vaporization", "J/mol", &MeasuredComparison::heatOfVaporization,
     &CorrelationConsistency::heatOfVaporization},
}};

// The comparison of one compound, and where the translation cannot be had
// for it, the comparison untranslated and the line saying why.
struct EquationComparison {
    MeasuredComparison comparison;
    std::optional<std::string> translationRefused;
};

// --eos LIST: the comparisons of one compound, one per equation, in order.
using Comparisons = std::vector<EquationComparison>;

// One compound against one equation.
std::string jsonOf(const MeasuredComparison& r);
std::string csvOf(const MeasuredComparison& r);
std::string textOf(const MeasuredComparison& r);
// Every compound's AAD of each property; a compound the translation cannot
// reach holds the line saying why.
std::string mapOf(const std::vector<std::variant<MeasuredComparison, std::string>>& all,
                  const std::vector<Compound>& compounds, ReportFormat format);

// One compound against each equation of a list.
std::string jsonOfEquations(const Comparisons& all);
std::string csvOfEquations(const Comparisons& all);
std::string textOfEquations(const Comparisons& all);
// Every compound's AAD of each property per equation, and its best equation per property.
std::string mapOfEquations(const std::vector<Comparisons>& all, const std::vector<Compound>& compounds,
                           const std::vector<Equation>& equations, ReportFormat format);
