// SPDX-License-Identifier: GPL-3.0-or-later
#include "units.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Each factor exact by definition. The arithmetic runs in long double so that
// a value and its round trip lose no more than the final rounding to double.
constexpr long double PaPerAtm = 101325;                // standard atmosphere, Pa
constexpr long double PaPerBar = 100000;                // Pa
constexpr long double PaPerPsi = 6894.757293168361L;    // pound-force per square inch, Pa
constexpr long double PaPerMmHg = 133.322387415L;       // conventional millimetre of mercury, Pa
constexpr long double TorrPerAtm = 760;                 // torr: 1/760 atm
constexpr long double M3PerFt3 = 0.028316846592L;       // cubic foot, m³
constexpr long double KgPerLb = 0.45359237L;            // pound, kg
constexpr long double LitresPerM3 = 1000;               // L
constexpr long double CelsiusZero = 273.15L;            // K at 0 °C
constexpr long double RankinePerKelvin = 1.8L;          // °R per K
constexpr long double FahrenheitAtCelsiusZero = 32;     // °F at 0 °C

using Q = Quantity;
// Each row lists name, fileName, quantity, unitZero, modelZero, num, den and an optional perMass
// flag. A model value is (value − unitZero)·num/den + modelZero; e.g. 25 °F gives (25 − 32)/1.8 +
// 273.15 ≈ 269.26 K. modelUnit and the alias indices depend on this row order.
constexpr std::array<Unit, 23> table{{
    {"K", "K", Q::Temperature, 0, 0, 1, 1},
    {"°C", "degC", Q::Temperature, 0, CelsiusZero, 1, 1},
    {"°F", "degF", Q::Temperature, FahrenheitAtCelsiusZero, CelsiusZero, 1, RankinePerKelvin},
    {"°R", "R", Q::Temperature, 0, 0, 1, RankinePerKelvin},
    {"atm", "atm", Q::Pressure, 0, 0, 1, 1},
    {"Pa", "Pa", Q::Pressure, 0, 0, 1, PaPerAtm},
    {"kPa", "kPa", Q::Pressure, 0, 0, 1000, PaPerAtm},
    {"MPa", "MPa", Q::Pressure, 0, 0, 1000000, PaPerAtm},
    {"bar", "bar", Q::Pressure, 0, 0, PaPerBar, PaPerAtm},
    {"mbar", "mbar", Q::Pressure, 0, 0, PaPerBar / 1000, PaPerAtm},
    {"psi", "psi", Q::Pressure, 0, 0, PaPerPsi, PaPerAtm},
    {"psia", "psia", Q::Pressure, 0, 0, PaPerPsi, PaPerAtm},
    {"mmHg", "mmHg", Q::Pressure, 0, 0, PaPerMmHg, PaPerAtm},
    {"torr", "torr", Q::Pressure, 0, 0, 1, TorrPerAtm},
    {"L/mol", "L/mol", Q::Volume, 0, 0, 1, 1},
    {"m³/mol", "m3/mol", Q::Volume, 0, 0, LitresPerM3, 1},
    {"cm³/mol", "cm3/mol", Q::Volume, 0, 0, 1, LitresPerM3},
    {"mL/mol", "mL/mol", Q::Volume, 0, 0, 1, LitresPerM3},
    {"m³/kmol", "m3/kmol", Q::Volume, 0, 0, 1, 1},
    // L per lbmol: ft³ in L over the mol in a lbmol.
    {"ft³/lbmol", "ft3/lbmol", Q::Volume, 0, 0, M3PerFt3 * LitresPerM3, KgPerLb * 1000},
    // Per mass: times M g/mol, then over the g in the mass unit.
    {"m³/kg", "m3/kg", Q::Volume, 0, 0, LitresPerM3, 1000, true},
    {"L/kg", "L/kg", Q::Volume, 0, 0, 1, 1000, true},
    {"cm³/g", "cm3/g", Q::Volume, 0, 0, 1, LitresPerM3, true},
}};
constexpr std::size_t unitCount = table.size();

// Other spellings people type, with the index of their unit.
constexpr std::array<std::pair<std::string_view, std::size_t>, 12> aliases{{
    {"C", 1}, {"℃", 1},
    {"F", 2}, {"℉", 2},
    {"R", 3}, {"degR", 3},
    {"Torr", 13},
    {"l/mol", 14}, {"dm3/mol", 14}, {"dm³/mol", 14},
    {"ml/mol", 17},
    {"l/kg", 21},
}};

}  // namespace

std::span<const Unit> allUnits() { return std::span(table.data(), unitCount); }

// Matching is exact and case-sensitive: names and file names are checked first, then aliases.
// Nothing matches an empty or padded spelling.
const Unit* unitNamed(std::string_view text) {
    for (std::size_t i = 0; i < unitCount; ++i)
        if (table[i].name == text || table[i].fileName == text) return &table[i];
    for (const auto& [alias, index] : aliases)
        if (alias == text) return &table[index];
    return nullptr;
}

// Every unit of the quantity is listed in table order by its file name, with the display name in
// brackets when it differs, e.g. "degC (°C)".
std::string acceptedUnits(Quantity quantity) {
    std::string text;
    for (std::size_t i = 0; i < unitCount; ++i) {
        const Unit& u = table[i];
        if (u.quantity != quantity) continue;
        if (!text.empty()) text += ", ";
        text += u.fileName;
        if (u.name != u.fileName) text += " (" + std::string(u.name) + ")";
    }
    return text;
}

const Unit& modelUnit(Quantity quantity) {
    // The model units are found by table position: row 0 is K, row 4 is atm and row 14 is L/mol.
    return quantity == Q::Temperature ? table[0] : quantity == Q::Pressure ? table[4] : table[14];
}

// A per-mass unit needs a positive molar mass, otherwise the result is NaN; a NaN molar mass also
// fails the test. Example: 0.001 m³/kg with M = 58.12 gives 0.001·1000·58.12/1000 = 0.05812 L/mol.
double toModel(double value, const Unit& unit, double molarMass) {
    long double num = unit.num;
    if (unit.perMass) {
        if (!(molarMass > 0)) return std::numeric_limits<double>::quiet_NaN();
        num *= molarMass;
    }
    // Units that are pure identities return the value untouched, so K, atm, L/mol and m³/kmol
    // round-trip bit for bit.
    if (unit.unitZero == 0 && unit.modelZero == 0 && num == 1 && unit.den == 1) return value;
    return static_cast<double>((value - unit.unitZero) * num / unit.den + unit.modelZero);
}

double fromModel(double value, const Unit& unit, double molarMass) {
    long double num = unit.num;
    if (unit.perMass) {
        if (!(molarMass > 0)) return std::numeric_limits<double>::quiet_NaN();
        num *= molarMass;
    }
    if (unit.unitZero == 0 && unit.modelZero == 0 && num == 1 && unit.den == 1) return value;
    // This is the inverse of toModel: (value − modelZero)·den/num + unitZero.
    return static_cast<double>((value - unit.modelZero) * unit.den / num + unit.unitZero);
}

// Decimals are added when one model unit is less than one target unit. For m³/mol, step = 0.001,
// so ceil(3 − 1e-9) adds 3. For Pa, step = 101325, so the count stays the same. The 1e-9 stops
// exact powers of ten from rounding up by one digit, and a NaN step keeps modelDecimals.
int decimalsIn(int modelDecimals, const Unit& unit, double molarMass) {
    const double step = std::abs(fromModel(1, unit, molarMass) - fromModel(0, unit, molarMass));
    if (!(step > 0) || step >= 1) return modelDecimals;
    return modelDecimals + static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// This is true only when all three units are the model's own table entries, compared by address.
bool UnitSystem::classic() const {
    return T == &modelUnit(Q::Temperature) && P == &modelUnit(Q::Pressure) && V == &modelUnit(Q::Volume);
}

namespace {

// Each preset names its units with spellings that unitNamed resolves.
constexpr UnitPreset presets[] = {{"classic", "Classic", "K", "atm", "L/mol"},
                                  {"si", "SI", "K", "Pa", "m3/mol"},
                                  {"ksi", "kSI", "K", "kPa", "L/mol"},
                                  {"eur", "European", "degC", "bar", "L/mol"},
                                  {"us", "US", "degF", "psia", "ft3/lbmol"}};

}  // namespace

std::span<const UnitPreset> unitPresets() { return presets; }

// The returned system points into the static unit table.
UnitSystem UnitPreset::system() const {
    UnitSystem s;
    s.T = unitNamed(T);
    s.P = unitNamed(P);
    s.V = unitNamed(V);
    return s;
}

std::string UnitPreset::title() const {
    const UnitSystem s = system();
    return std::string(label) + ": " + std::string(s.T->name) + ", " + std::string(s.P->name) + ", " +
           std::string(s.V->name);
}

std::optional<UnitSystem> presetNamed(std::string_view name) {
    for (const UnitPreset& p : presets)
        if (p.name == name) return p.system();
    return std::nullopt;
}

// Example: "classic, si, ksi, eur or us".
std::string presetNames() {
    std::string names;
    for (std::size_t k = 0; k < std::size(presets); ++k)
        names += (k == 0 ? "" : k + 1 == std::size(presets) ? " or " : ", ") + std::string(presets[k].name);
    return names;
}
