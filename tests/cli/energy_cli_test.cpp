// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "cli_run.h"

namespace {

// Pressures from 0.01 to 5 in 40 steps at 300 K, written as JSON; each test appends its own
// options to this line, so every run differs only in what a test adds.
const std::vector<std::string> waterIsotherm{"--type", "V-P", "--substance", "water", "--tin", "300",
                                             "--pinit", "0.01", "--pfin", "5", "--div", "40", "--format", "json"};

// The numbers of a JSON array member (null as NaN), or of a scalar member as one value.
std::vector<double> member(const std::string& json, const std::string& key, std::size_t from = 0) {
    std::vector<double> values;
    // The closing quote and colon in the pattern keep a short key from matching a longer one: "P"
    // finds `"P":` but not `"Pressure":`. A key absent at or after `from` gives an empty vector.
    std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return values;
    // Skips the key's two quotes and the colon: key "Z" found at 10 puts the value at 14.
    at += key.size() + 3;
    // A scalar member is read like a one-element array; the flag later stops the loop after its
    // first value.
    const bool array = json[at] == '[';
    if (array) ++at;
    // Reads until the closing bracket; a scalar member leaves the loop through the break below
    // instead.
    while (at < json.size() && json[at] != ']') {
        // Points with no value are written as null and read here as NaN, so callers can test them
        // with std::isnan.
        if (json.compare(at, 4, "null") == 0) {
            values.push_back(std::numeric_limits<double>::quiet_NaN());
            at += 4;
        } else {
            std::size_t used = 0;
            // std::stod reads at most 40 characters and reports in `used` how many it took, which
            // moves `at` past the number; text that is not a number throws std::invalid_argument
            // and fails the test.
            values.push_back(std::stod(json.substr(at, 40), &used));
            at += used;
        }
        if (!array) break;
        // Only a comma is skipped, so this reads compact JSON with no spaces between values.
        if (json[at] == ',') ++at;
    }
    return values;
}

}  // namespace

TEST(EnergyCli, PropertiesFollowTheRunsOwnMembers) {
    const CliResult plain = runWith(waterIsotherm);
    // The same isotherm with --properties added, to show the extra members change nothing the
    // plain run wrote.
    const CliResult energy = runWith(waterIsotherm + std::vector<std::string>{"--properties"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(energy.status, 0) << energy.err;
    // The run's own bytes first, untouched.
    EXPECT_EQ(energy.out.substr(0, plain.out.size() - 2), plain.out.substr(0, plain.out.size() - 2));
    const auto V = member(energy.out, "Volume");
    // Each property array has one entry per point of the run's Volume array.
    for (const char* key : {"Enthalpy", "Entropy", "Gibbs", "Z", "LnFugacityCoefficient"})
        EXPECT_EQ(member(energy.out, key).size(), V.size()) << key;
    // With no --reference given, the run states the ideal reference.
    EXPECT_NE(energy.out.find("\"reference\":\"ideal\""), std::string::npos);
    // The saturated phases obey T (sGas - sLiq) = hGas - hLiq, as closely as
    // the run's own saturation holds (1e-6 atm on the fugacities, at 0.035 atm).
    const double hL = member(energy.out, "hLiq")[0], hG = member(energy.out, "hGas")[0];
    const double sL = member(energy.out, "sLiq")[0], sG = member(energy.out, "sGas")[0];
    // With T = 300 K, T(sGas - sLiq) must equal the latent heat hGas - hLiq to within 1e-4 of that
    // heat.
    EXPECT_NEAR(300 * (sG - sL), hG - hL, 1e-4 * (hG - hL));
    // Near 44 kJ/mol, as water's heat of vaporization at 300 K is (43.9).
    EXPECT_NEAR((hG - hL) / 1000, 44, 4);
}

TEST(EnergyCli, UnitsReferenceAndLoop) {
    // Energies per kilogram with the iir reference; --overlays is needed so the run writes the
    // "loop" object checked below.
    const CliResult kg = runWith(waterIsotherm + std::vector<std::string>{"--properties", "--overlays", "--reference",
                                                                          "iir", "--energy-unit", "kJ/kg"});
    ASSERT_EQ(kg.status, 0) << kg.err;
    EXPECT_NE(kg.out.find("\"energyUnits\":{\"h\":\"kJ/kg\",\"s\":\"kJ/(kg K)\"}"), std::string::npos);
    // The same run in the default molar units, as the base for the conversion check.
    const CliResult mol = runWith(waterIsotherm + std::vector<std::string>{"--properties", "--reference", "iir"});
    const auto hKg = member(kg.out, "Enthalpy"), hMol = member(mol.out, "Enthalpy");
    ASSERT_EQ(hKg.size(), hMol.size());
    const double M = 18.01528;  // g/mol, the library's
    // J/mol divided by g/mol gives J/g, which equals kJ/kg: 44000 J/mol / 18.01528 is about 2442
    // kJ/kg. The absolute 1e-9 term keeps the bound usable for values near zero.
    for (std::size_t i = 0; i < hKg.size(); ++i) EXPECT_NEAR(hKg[i], hMol[i] / M, 1e-9 * std::fabs(hKg[i]) + 1e-9);
    // The loop at 300 K dips below zero pressure: no Gibbs energy or Z there.
    const std::size_t loop = kg.out.find("\"loop\":{");
    ASSERT_NE(loop, std::string::npos);
    const auto P = member(kg.out, "Pressure", loop), G = member(kg.out, "Gibbs", loop), Z = member(kg.out, "Z", loop);
    ASSERT_EQ(G.size(), P.size());
    ASSERT_EQ(Z.size(), P.size());
    int negative = 0;
    for (std::size_t i = 0; i < P.size(); ++i) {
        negative += P[i] <= 0;
        // A point has NaN Gibbs energy and Z exactly when its pressure is at or below zero, never
        // elsewhere.
        EXPECT_EQ(std::isnan(G[i]), P[i] <= 0) << i;
        EXPECT_EQ(std::isnan(Z[i]), P[i] <= 0) << i;
    }
    // At least one such point must exist, or the checks above would hold without testing anything.
    EXPECT_GT(negative, 0);
}

TEST(EnergyCli, RefusalsNameTheirOptionAndWriteNothing) {
    // A substance given only by Tc, Pc and w, with neither --cp nor --molar-mass, so energies
    // cannot be computed for it.
    const std::vector<std::string> own{"--type", "V-P", "--name", "X", "--tc", "300", "--pc", "40", "--w", "0.1",
                                       "--tin", "250", "--pinit", "1", "--pfin", "20", "--div", "4", "--format", "json"};
    const std::vector<std::string> methane{"--type", "V-P", "--substance", "methane", "--tin", "150", "--pinit", "1",
                                           "--pfin", "20", "--div", "4", "--format", "json"};
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 2 marks a mistake in the line itself, status 1 a run that cannot go ahead; the last
    // case drops the final "--format json" pair, since properties need JSON.
    const Case cases[] = {
        {own + std::vector<std::string>{"--properties"}, 2, "--cp"},
        {own + std::vector<std::string>{"--properties", "--cp", "29,x"}, 2, "--cp"},
        {own + std::vector<std::string>{"--properties", "--cp", "29", "--energy-unit", "kJ/kg"}, 2, "--molar-mass"},
        {methane + std::vector<std::string>{"--properties", "--reference", "iir"}, 1, "--reference iir"},
        {methane + std::vector<std::string>{"--properties", "--reference", "ashrae"}, 1, "--reference ashrae"},
        {methane + std::vector<std::string>{"--properties", "--reference", "nist"}, 2, "--reference"},
        {methane + std::vector<std::string>{"--properties", "--energy-unit", "cal/g"}, 2, "--energy-unit"},
        {methane + std::vector<std::string>{"--reference", "nbp"}, 2, "--properties"},
        {std::vector<std::string>(methane.begin(), methane.end() - 2) + std::vector<std::string>{"--properties"}, 2,
         "--format json"},
    };
    // Every case writes to this one file, so it must not exist after a refusal.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "barovane_energy_refused.json";
    for (const Case& c : cases) {
        // Removing the file first means its presence afterwards can only come from this case's
        // run.
        std::filesystem::remove(path);
        const CliResult r = runWith(c.args + std::vector<std::string>{"--output", path.string()});
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.says;
    }
}

TEST(EnergyCli, PressureEnthalpyAndTemperatureEntropy) {
    // A pressure-enthalpy chart for propane with isotherms and quality lines only.
    const CliResult ph = runWith({"--type", "P-h", "--substance", "propane", "--format", "json", "--isolines", "T,x"});
    ASSERT_EQ(ph.status, 0) << ph.err;
    // The header members, the dome, the critical point and an isotherm at 300 and a quality line
    // at 0.5 must all appear.
    for (const char* part : {"{\"type\":\"P-h\",\"name\":\"Propane\",\"equation\":\"pr\",\"reference\":\"ideal\"",
                             "\"dome\":{\"T\":[", "\"critical\":{\"T\":", "{\"quantity\":\"T\",\"value\":300,",
                             "{\"quantity\":\"x\",\"value\":0.5,"})
        EXPECT_NE(ph.out.find(part), std::string::npos) << part;
    // No isentropes appear, since --isolines asked only for T and x.
    EXPECT_EQ(ph.out.find("\"quantity\":\"s\""), std::string::npos);
    const CliResult ts = runWith({"--type", "T-s", "--substance", "water", "--units", "eur", "--reference", "iir",
                                  "--isolines", "P"});
    ASSERT_EQ(ts.status, 0) << ts.err;
    // In the eur units the CSV's first line, bytes included, must be this header: degC, bar, kJ/kg
    // and kJ/(kg K).
    EXPECT_EQ(ts.out.substr(0, ts.out.find('\n') + 1), "\xEF\xBB\xBF" "curve,value,Temperature(degC),Pressure(bar),Enthalpy(kJ/kg),Entropy(kJ/(kg K))\n");
    // The isobar of 1 bar, a round value in the units shown.
    EXPECT_NE(ts.out.find("\nP,1,"), std::string::npos);
}

TEST(EnergyCli, EnergyDiagramRefusals) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Each case is a methane P-h chart plus the options that get it refused.
    const std::vector<std::string> methane{"--type", "P-h", "--substance", "methane"};
    // In order: an own substance without --cp, a reference methane lacks, an unknown isoline, a
    // reversed or supercritical temperature range, an option P-h does not take, figure-only
    // options without --figure, the run's own equation as a rival, and a rival run that still
    // needs the refused reference.
    const Case cases[] = {
        {{"--type", "T-s", "--name", "X", "--tc", "300", "--pc", "40", "--w", "0.1"}, 2, "--cp"},
        {methane + std::vector<std::string>{"--reference", "iir"}, 1, "--reference iir"},
        {methane + std::vector<std::string>{"--isolines", "T,q"}, 2, "--isolines"},
        {methane + std::vector<std::string>{"--tinit", "300", "--tfin", "200"}, 1, "--tinit"},
        {methane + std::vector<std::string>{"--tinit", "400", "--tfin", "500"}, 1, "two phases"},
        {methane + std::vector<std::string>{"--vin", "1"}, 2, "--vin"},
        {methane + std::vector<std::string>{"--draw", "loop"}, 2, "--draw goes with --figure"},
        {methane + std::vector<std::string>{"--compare", "pr"}, 2, "--compare"},
        {methane + std::vector<std::string>{"--compare", "srk", "--reference", "iir"}, 1, "--reference iir"},
        {methane + std::vector<std::string>{"--font-scale", "2"}, 2, "--font-scale goes with --figure"},
    };
    // A file name of its own, apart from the one used by the properties refusals.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "barovane_energy_chart.json";
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        const CliResult r = runWith(c.args + std::vector<std::string>{"--output", path.string()});
        EXPECT_EQ(r.status, c.status) << c.says << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.says;
    }
}

// --compare puts each rival's dome and critical point after the run's lines,
// in JSON and in CSV; --quiet is taken as elsewhere.
TEST(EnergyCli, RivalsDomesBesideTheRuns) {
    // Quality lines only, with --quiet kept in every run, so the comparisons below differ only by
    // --compare and --format.
    const std::vector<std::string> propane{"--type", "P-h", "--substance", "propane", "--isolines", "x", "--quiet"};
    const CliResult alone = runWith(propane + std::vector<std::string>{"--format", "json"});
    const CliResult json = runWith(propane + std::vector<std::string>{"--format", "json", "--compare", "srk,vdw"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_EQ(json.status, 0) << json.err;
    // The run's own members first, as they were.
    EXPECT_EQ(json.out.substr(0, alone.out.size() - 2), alone.out.substr(0, alone.out.size() - 2));
    // The first rival, srk, follows the run's own members and opens with its dome's temperatures.
    const std::size_t compare = json.out.find(",\"compare\":[{\"equation\":\"srk\",\"dome\":{\"T\":[");
    ASSERT_NE(compare, std::string::npos);
    // Searching from the srk entry requires vdw to come after it.
    const std::size_t vdw = json.out.find("{\"equation\":\"vdw\",\"dome\":", compare);
    ASSERT_NE(vdw, std::string::npos);
    // Each its own critical point: van der Waals' lies far from Peng-Robinson's.
    const double prPc = member(json.out, "P", json.out.find("\"critical\":"))[0];
    const double vdwPc = member(json.out, "P", json.out.find("\"critical\":", vdw))[0];
    EXPECT_NEAR(prPc, 41.9, 0.5);
    EXPECT_NEAR(vdwPc, prPc, 1e-3 * prPc);  // every cubic meets the substance's Pc, to its constants' digits
    const double prHc = member(json.out, "h", json.out.find("\"critical\":"))[0];
    const double vdwHc = member(json.out, "h", json.out.find("\"critical\":", vdw))[0];
    // Same critical pressure, yet the two equations' critical enthalpies differ by more than 100
    // J/mol.
    EXPECT_GT(std::fabs(vdwHc - prHc), 100);  // J/mol
    const CliResult csv = runWith(propane + std::vector<std::string>{"--compare", "srk"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Without --format json the rival's rows are written into the CSV, labelled with the equation
    // key and with an empty second column.
    EXPECT_NE(csv.out.find("\nliquid srk,,"), std::string::npos);
    EXPECT_NE(csv.out.find("\ncritical srk,,"), std::string::npos);
}
