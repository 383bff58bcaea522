// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pure-component data of the compounds the program knows by name: critical
// constants, acentric factor and a vapour-pressure correlation, read from the
// ChemSep pure-component file that is built into the binaries.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ideal_gas_heat_capacity.h"
#include "property_correlation.h"

// A vapour-pressure correlation of the data file, P in Pa against T in K:
//   101: ln P = A + B/T + C ln T + D T^E
//    10: ln P = A - B/(T + C)                       (Antoine)
//   200: ln(P/E) = (Tc/T)(A t + B t^1.5 + C t^2.5 + D t^5),  t = 1 - T/Tc
//        (Wagner, with E the critical pressure in Pa and Tc the compound's
//        critical temperature)
// The file names only the equation number; 10 and 200 were identified from
// its own data (see the tests). Outside [Tmin, Tmax] the value is an
// extrapolation that the file does not vouch for.
struct VapourPressure {
    int equation = 0;
    double A = 0, B = 0, C = 0, D = 0, E = 0;
    double Tmin = 0;  // lower end of the valid range, K
    double Tmax = 0;  // upper end of the valid range, K
    double Tc = 0;    // critical temperature used by equation 200, K

    // Vapour pressure at T (K), in Pa.
    double pascal(double T) const;
    // Vapour pressure at T (K), in atm.
    double atm(double T) const;
    // T (K) within the valid range.
    bool covers(double T) const { return T >= Tmin && T <= Tmax; }
};

// The equation numbers that VapourPressure evaluates.
bool isImplementedEquation(int equation);

struct Compound {
    std::string name;     // the file's spelling, e.g. "Methane"
    std::string formula;  // the file's structure formula, e.g. "CH4", "OCO"
    std::string hill;     // the molecular formula in Hill order, e.g. "CO2"; a mixture's structure text
    std::string cas;      // CAS registry number, e.g. "74-82-8"
    double Tc = 0;        // critical temperature, K
    double Pc = 0;        // critical pressure, atm, rounded to six significant digits
    double w = 0;         // acentric factor
    double molarMass = 0;  // g/mol (the file's kg/kmol); 0 when the file has none
    std::optional<VapourPressure> vapourPressure;  // absent when the equation is not implemented
    std::optional<PropertyCorrelation> liquidDensity;       // saturated liquid, kmol/m^3; absent as above
    std::optional<PropertyCorrelation> heatOfVaporization;  // J/kmol; absent as above
    std::optional<double> Zc;  // measured critical compressibility factor
    std::optional<IdealGasHeatCapacity> idealGasCp;  // absent as above
};

// Pa / 101325 rounded half away from zero to six significant digits, computed
// exactly from the decimal text of the pressure in Pa, then read as the
// nearest double. Empty when the text is not a positive decimal number or
// the value is out of the supported range.
std::optional<double> pascalTextToAtm(std::string_view pascalText);

// Lower case, without spaces and hyphens: the form in which names compare.
std::string normalisedName(std::string_view name);

// The bytes of the data file built into the program.
std::string_view builtinSubstanceData();

class SubstanceLibrary {
public:
    // Reads a pure-component file. Compounds lacking a name, Tc, Pc or w
    // are left out. Throws std::runtime_error when the text is not such a file.
    static SubstanceLibrary parse(std::string_view xml);
    // The library built into the program, read on first use.
    static const SubstanceLibrary& builtin();

    // In the file's order.
    const std::vector<Compound>& substances() const { return substances_; }

    // By name, ignoring case, spaces and hyphens.
    const Compound* byName(std::string_view name) const;
    // By CAS number, spaces around it ignored.
    const Compound* byCas(std::string_view cas) const;
    // All compounds with this structure formula (isomers share one).
    std::vector<const Compound*> byFormula(std::string_view formula) const;
    // By name, else by CAS number.
    const Compound* find(std::string_view nameOrCas) const;

    // Compounds whose name (compared as by byName), formula (structure or
    // Hill, letter case ignored) or CAS number contains `text`, best first:
    // name equal, name starting with it, formula or CAS equal, name
    // containing it, formula or CAS containing it; shorter names first within
    // each group. An empty text matches all, by name.
    std::vector<const Compound*> search(std::string_view text, std::size_t limit = SIZE_MAX) const;

    // Up to `count` names close to an unknown `text`: those containing it,
    // then those within a small edit distance, nearest first.
    std::vector<const Compound*> closeMatches(std::string_view text, std::size_t count = 5) const;

private:
    std::vector<Compound> substances_;
    std::vector<std::string> normalised_;  // normalisedName of each name
    std::vector<std::string> formulas_;    // each formula in lower case, for search
    std::vector<std::string> hills_;       // each Hill formula in lower case, for search
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::string, std::size_t> byCas_;
};
