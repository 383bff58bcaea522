// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A molar mass as the user types it, for volumes per mass.

#include <optional>
#include <string_view>

// Below hydrogen's or far above any pure compound's, volumes per mass
// overflow or mean nothing. g/mol.
inline constexpr double LightestMolarMass = 1;
inline constexpr double HeaviestMolarMass = 1e6;

// "58.12", "58.12g/mol" or "58.12kg/kmol" in g/mol; none when it is not a
// number from LightestMolarMass to HeaviestMolarMass.
std::optional<double> readMolarMass(std::string_view text);

// What a refusal says after the text: "is not a molar mass in g/mol from 1 to 1000000".
inline constexpr std::string_view MolarMassRange = "is not a molar mass in g/mol from 1 to 1000000";
