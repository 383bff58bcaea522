// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_run.h"

namespace {

// The numbers of the JSON member `"key":[...]` or `"key":x`, the first one found.
std::vector<double> member(const std::string& json, const std::string& key) {
    // Finds only the first occurrence of the quoted key, so a key nested deeper but written
    // earlier in the text wins over a later top-level one.
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    // Skips the opening quote, the key, the closing quote and the colon, which is key.size() + 3
    // characters, to land on the value.
    const char* p = json.c_str() + at + key.size() + 3;
    std::vector<double> values;
    // A value that is not an array is read as one number, so a scalar member gives a vector of
    // size one.
    if (*p != '[') return {std::strtod(p, nullptr)};
    // An empty array gives an empty vector rather than a parse of the closing bracket.
    if (*++p == ']') return values;
    for (;;) {
        char* end = nullptr;
        values.push_back(std::strtod(p, &end));
        // Reading stops at the first character after a number that is not a comma, normally the
        // closing bracket.
        if (*end != ',') return values;
        p = end + 1;
    }
}

// The rows of a data file after its header, as numbers.
std::vector<std::vector<double>> rows(const std::string& csv) {
    std::vector<std::vector<double>> table;
    // Drops the header line. With no newline at all, npos + 1 wraps to 0 and the whole text is
    // read as rows.
    std::istringstream lines(csv.substr(csv.find('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        std::vector<double> row;
        std::istringstream cells(line);
        // std::stod throws on a cell that is not a number, which fails the test instead of
        // silently reading zero.
        for (std::string cell; std::getline(cells, cell, ',');) row.push_back(std::stod(cell));
        table.push_back(row);
    }
    return table;
}

// Returns the first line without its first three characters and without the newline.
std::string header(const std::string& csv) { return csv.substr(3, csv.find('\n') - 3); }

// Prefixed to the argument list of most runs below so that they model methane.
const std::vector<std::string> methane = {"--substance", "methane"};

TEST(CliUnits, ARunTypedWithUnitsIsTheRunTypedInKelvinAndAtmospheres) {
    // The same values written out in K and atm: 25 °C, 1 bar and 60 bar.
    const auto typed = runWith(methane + std::vector<std::string>{"--type", "V-P", "--tin", "25degC", "--pinit", "1bar",
                                                                  "--pfin", "60 bar", "--div", "200", "--format", "json"});
    // These are the same inputs converted by hand: 1 bar is 100000 / 101325 atm and 60 bar is
    // 6000000 / 101325 atm. Both runs must then agree to a relative 1e-15.
    const auto plain = runWith(methane + std::vector<std::string>{"--type", "V-P", "--tin", "298.15", "--pinit",
                                                                  "0.98692326671601283", "--pfin", "59.21539600296077",
                                                                  "--div", "200", "--format", "json"});
    // Each run must succeed before its members are compared; on failure the program's error text
    // is shown.
    ASSERT_EQ(typed.status, 0) << typed.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* key : {"Volume", "Pressure"}) {
        const auto a = member(typed.out, key), b = member(plain.out, key);
        // With 200 divisions each curve has div + 1 = 201 points.
        ASSERT_EQ(a.size(), 201u);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_LE(std::abs(a[i] - b[i]), 1e-15 * std::abs(b[i])) << key << i;
    }
    // Ranges and lists of the constant take units too.
    const auto family = runWith(methane + std::vector<std::string>{"--type", "V-T", "--pin", "1 bar, 10 bar", "--tinit",
                                                                   "-150degC", "--tfin", "0 degC", "--div", "4"});
    ASSERT_EQ(family.status, 0) << family.err;
    const auto table = rows(family.out);
    // Two pressures times five temperatures (div 4 gives 5 points) make 10 rows.
    ASSERT_EQ(table.size(), 10u);
    // Output is rounded to five decimals, so 1 bar shows as 0.98692 atm.
    EXPECT_DOUBLE_EQ(table.front()[0], 0.98692);  // atm: no unit chosen for output
    EXPECT_DOUBLE_EQ(table.back()[0], 9.86923);
    // -150 degC is -150 + 273.15 = 123.15 K, and 0 degC is 273.15 K.
    EXPECT_DOUBLE_EQ(table.front()[2], 123.15);
    EXPECT_DOUBLE_EQ(table.back()[2], 273.15);
}

// Every preset writes what classic writes, converted by the defining factors.
TEST(CliUnits, EveryPresetThroughTheDataFileAndJson) {
    // Each preset holds the factors that carry a classic value (K, atm, L/mol) into its own units.
    // For example, us maps 150 K to (150 - 255.3722…) * 1.8 = -189.67 degF. Its V1 turns L/mol
    // into ft3/lbmol by multiplying by the grams per lbmol and dividing by the litres per cubic
    // foot.
    const struct {
        const char* preset;
        const char* csvHeader;
        const char* units;
        double T0, T1;  // T shown = (T + T0) * T1
        double P1, V1;  // P shown = P * P1; V shown = V * V1
    } presets[] = {
        {"classic", "Volume(L),Pressure(atm)", nullptr, 0, 1, 1, 1},
        {"si", "Volume(m3/mol),Pressure(Pa)", R"("units":{"T":"K","P":"Pa","V":"m3/mol"})", 0, 1, 101325, 1e-3},
        {"ksi", "Volume(L),Pressure(kPa)", R"("units":{"T":"K","P":"kPa","V":"L/mol"})", 0, 1, 101.325, 1},
        {"eur", "Volume(L),Pressure(bar)", R"("units":{"T":"degC","P":"bar","V":"L/mol"})", -273.15, 1, 1.01325, 1},
        {"us", "Volume(ft3/lbmol),Pressure(psia)", R"("units":{"T":"degF","P":"psia","V":"ft3/lbmol"})", -255.3722222222222222,
         1.8, 101325 / 6894.757293168361, 453.59237 / 28.316846592},
    };
    const auto run = methane + std::vector<std::string>{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40",
                                                        "--div", "30"};
    const auto classicJson = runWith(run + std::vector<std::string>{"--format", "json"});
    const auto classicCsv = runWith(run);
    // A relative tolerance of a few ulps, plus a tiny absolute term so that an expected zero still
    // compares.
    const auto near = [](double got, double expected) { return std::abs(got - expected) <= 4e-16 * std::abs(expected) + 1e-300; };
    for (const auto& p : presets) {
        const auto csv = runWith(run + std::vector<std::string>{"--units", p.preset});
        ASSERT_EQ(csv.status, 0) << p.preset << csv.err;
        EXPECT_EQ(header(csv.out), p.csvHeader) << p.preset;
        const auto shown = rows(csv.out), model = rows(classicCsv.out);
        // Thirty divisions give 31 data rows.
        ASSERT_EQ(shown.size(), 31u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Five decimals of the converted value, not of the classic one.
            EXPECT_NEAR(shown[i][0], model[i][0] * p.V1, 0.5e-5 + 1e-5 * p.V1) << p.preset;
            EXPECT_NEAR(shown[i][1], model[i][1] * p.P1, 0.5e-5 + 1e-5 * p.P1) << p.preset;
        }

        const auto json = runWith(run + std::vector<std::string>{"--units", p.preset, "--format", "json"});
        ASSERT_EQ(json.status, 0) << p.preset;
        // Only non-classic presets add a "units" member; classic output has none.
        EXPECT_EQ(json.out.find("\"units\"") != std::string::npos, p.units != nullptr) << p.preset;
        if (p.units) {
            EXPECT_NE(json.out.find(p.units), std::string::npos) << p.preset << json.out.substr(0, 200);
        }
        EXPECT_TRUE(near(member(json.out, "T")[0], (150 + p.T0) * p.T1)) << p.preset << member(json.out, "T")[0];
        // The equilibrium pressure and the gas volume are scaled by the same factors as the curve
        // itself.
        for (const auto& [key, factor] : {std::pair{"Volume", p.V1}, {"Pressure", p.P1}, {"Peq", p.P1}, {"Vgas", p.V1}}) {
            const auto a = member(json.out, key), b = member(classicJson.out, key);
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(near(a[i], b[i] * factor)) << p.preset << key << i;
        }
    }
    // Classic chosen is byte for byte no choice at all.
    EXPECT_EQ(runWith(run + std::vector<std::string>{"--units", "classic", "--format", "json", "--overlays"}).out,
              runWith(run + std::vector<std::string>{"--format", "json", "--overlays"}).out);
    // One quantity changed alone; the overlays follow, the loop's areas as P times V.
    const auto mpa = runWith(run + std::vector<std::string>{"--pressure-unit", "MPa", "--format", "json", "--overlays"});
    // This run uses the same arguments without a pressure unit and is the baseline for the MPa
    // run.
    const auto plain = runWith(run + std::vector<std::string>{"--format", "json", "--overlays"});
    // Changing only the pressure unit leaves temperature in K and volume in L/mol.
    EXPECT_NE(mpa.out.find(R"("units":{"T":"K","P":"MPa","V":"L/mol"})"), std::string::npos);
    // An area in P times V scales with the pressure factor alone: atm to MPa is 0.101325, and
    // volume stays in L/mol.
    EXPECT_TRUE(near(member(mpa.out, "above")[0], member(plain.out, "above")[0] * 0.101325));
}

// Shows that mass-based volume units are converted through the molar mass, both when the volume is
// read and when it is shown, including for a substance given by its constants.
TEST(CliUnits, MassBasedVolumesTakeTheMolarMass) {
    // Methane 16.04246 g/mol in the library: 0.01 m3/kg is 0.1604246 L/mol.
    const auto mass = runWith(methane + std::vector<std::string>{"--type", "T-P", "--vin", "0.01m3/kg,0.02 m3/kg",
                                                                 "--tinit", "200", "--tfin", "300", "--div", "2"});
    ASSERT_EQ(mass.status, 0) << mass.err;
    // 0.01 m3/kg is 0.01 L/g; times 16.04246 g/mol this gives 0.1604246 L/mol, shown to five
    // decimals.
    EXPECT_DOUBLE_EQ(rows(mass.out).front()[0], 0.16042);
    const auto shown = runWith(methane + std::vector<std::string>{"--type", "T-P", "--vin", "0.1604246,0.3", "--tinit",
                                                                  "200", "--tfin", "300", "--div", "2", "--volume-unit",
                                                                  "cm3/g"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(header(shown.out).substr(0, 14), "Volume(cm3/g),");
    // The reverse conversion: 0.1604246 L/mol divided by 16.04246 g/mol is 0.01 L/g, that is 10
    // cm3/g.
    EXPECT_DOUBLE_EQ(rows(shown.out).front()[0], 10.0);
    // A substance given by critical constants can still take a mass-based volume once --molar-mass
    // supplies the molar mass.
    const auto given = runWith(std::vector<std::string>{"--type", "T-P", "--tc", "190.6", "--pc", "45.4", "--w", "0.011",
                                                        "--molar-mass", "32.086", "--vin", "0.01 m3/kg", "--tinit", "200",
                                                        "--tfin", "300", "--div", "2", "--format", "json"});
    ASSERT_EQ(given.status, 0) << given.err;
}

TEST(CliUnits, UnitsThatDoNotFitAreUsageErrorsNamingTheAcceptedUnits) {
    const std::vector<std::string> vp = {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "4"};
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--tin", "10 bar"}, "--tin: \"10 bar\" has bar, a unit of pressure; a temperature takes K, degC (°C), degF (°F), R (°R)"},
        {{"--pinit", "1 foo"}, "--pinit: \"1 foo\" has the unknown unit \"foo\"; a pressure takes atm, Pa, kPa, MPa, bar, mbar, psi, psia, mmHg, torr"},
        {{"--tin", "150:200:3 bar"}, "--tin: \"150:200:3 bar\" has bar, a unit of pressure;"},
        {{"--w", "0.1 K"}, "--w: cannot read \"0.1 K\" as a number"},
        {{"--units", "metric"}, "--units: unknown unit system \"metric\" (classic, si, ksi, eur or us)"},
        {{"--temperature-unit", "bar"}, "--temperature-unit: \"bar\" is not a unit of temperature (K, degC (°C), degF (°F), R (°R))"},
        {{"--volume-unit", "m3/kg", "--tc", "190.6", "--pc", "45.4", "--w", "0.011"}, "--volume-unit: m3/kg is per mass and needs the molar mass"},
        {{"--molar-mass", "-4"}, "--molar-mass: \"-4\" is not a molar mass in g/mol from 1 to 1000000"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Steps over flag and value pairs, adding each default flag only when the case did not
        // give it, so the case's own value is the one read.
        for (std::size_t i = 0; i < vp.size(); i += 2) {
            if (std::find(args.begin(), args.end(), vp[i]) == args.end()) args = args + std::vector{vp[i], vp[i + 1]};
        }
        // A case that defines its own constants with --tc must not also get the methane substance.
        if (std::find(args.begin(), args.end(), "--tc") == args.end()) args = args + methane;
        const auto result = runWith(args);
        // Status 2 marks a usage error in the arguments themselves.
        EXPECT_EQ(result.status, 2) << c.line;
        // rfind at position 0 checks that the error output starts with the program prefix and the
        // expected line. Some expected lines are only a prefix ending at the semicolon.
        EXPECT_EQ(result.err.rfind(std::string("barovane-cli: ") + c.line, 0), 0u) << result.err;
    }
    // Below absolute zero once converted: refused as any value out of the model's domain.
    const auto cold = runWith(methane + std::vector<std::string>{"--type", "V-P", "--tin", "-300 degC", "--pinit", "1",
                                                                 "--pfin", "40", "--div", "4"});
    // Status 1, not 2: the unit is valid and the value is refused by the model. -300 degC converts
    // to -300 + 273.15 = -26.85 K.
    EXPECT_EQ(cold.status, 1);
    EXPECT_NE(cold.err.find("Tin = -300 degC (-26.85 K): must be a positive number"), std::string::npos) << cold.err;
}

}  // namespace

namespace {

// A value refused by the model's domain is named as it was typed (a single
// run's above), in a family's line too; the run's K stay in brackets.
TEST(CliUnits, RefusalsSayTheValueAsTyped) {
    // The second case converts as (-500 + 459.67) / 1.8 = -22.40555… K, and the third gives no
    // unit, so no bracketed K is expected.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--type", "V-P", "--tin", "-300:-250:3 degC", "--pinit", "1", "--pfin", "10"},
         "the family was not run: Tin = -300 degC (-26.85 K): must be a positive number"},
        {{"--type", "V-T", "--pin", "1", "--tinit", "-500degF", "--tfin", "0 degC"},
         "Tinit = -500 degF (-22.40555555555"},
        {{"--type", "V-P", "--tin", "-26.85", "--pinit", "1", "--pfin", "10"}, "Tin = -26.85: must be a positive number"},
    };
    for (const auto& c : cases) {
        // The same number of divisions is appended to every case.
        const auto run = runWith(methane + c.args + std::vector<std::string>{"--div", "10"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST(CliUnits, AFamilyIsSummedUpInItsOwnUnit) {
    const std::vector<std::string> args = methane + std::vector<std::string>{
        "--type", "V-P", "--tin", "-150:-100:3 degC", "--pinit", "1", "--pfin", "10", "--div", "10"};
    // The views point into args, which must stay alive until runCli returns.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    EXPECT_EQ(runCli(views, out, err, true), 0) << err.str();
    // -150:-100:3 gives three temperatures, 25 degrees apart, and the summary lists them in °C as
    // typed rather than in K.
    EXPECT_NE(err.str().find("3 runs: -150 \u00b0C, -125 \u00b0C, -100 \u00b0C"), std::string::npos) << err.str();
}

}  // namespace
