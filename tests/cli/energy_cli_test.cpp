// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "cli_run.h"

namespace {

const std::vector<std::string> waterIsotherm{"--type", "V-P", "--substance", "water", "--tin", "300",
                                             "--pinit", "0.01", "--pfin", "5", "--div", "40", "--format", "json"};

// The numbers of a JSON array member (null as NaN), or of a scalar member as one value.
std::vector<double> member(const std::string& json, const std::string& key, std::size_t from = 0) {
    std::vector<double> values;
    std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return values;
    at += key.size() + 3;
    const bool array = json[at] == '[';
    if (array) ++at;
    while (at < json.size() && json[at] != ']') {
        if (json.compare(at, 4, "null") == 0) {
            values.push_back(std::numeric_limits<double>::quiet_NaN());
            at += 4;
        } else {
            std::size_t used = 0;
            values.push_back(std::stod(json.substr(at, 40), &used));
            at += used;
        }
        if (!array) break;
        if (json[at] == ',') ++at;
    }
    return values;
}

}  // namespace

TEST(EnergyCli, PropertiesFollowTheRunsOwnMembers) {
    const CliResult plain = runWith(waterIsotherm);
    const CliResult energy = runWith(waterIsotherm + std::vector<std::string>{"--properties"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(energy.status, 0) << energy.err;
    // The run's own bytes first, untouched.
    EXPECT_EQ(energy.out.substr(0, plain.out.size() - 2), plain.out.substr(0, plain.out.size() - 2));
    const auto V = member(energy.out, "Volume");
    for (const char* key : {"Enthalpy", "Entropy", "Gibbs", "Z", "LnFugacityCoefficient"})
        EXPECT_EQ(member(energy.out, key).size(), V.size()) << key;
    EXPECT_NE(energy.out.find("\"reference\":\"ideal\""), std::string::npos);
    // The saturated phases obey T (sGas - sLiq) = hGas - hLiq, as closely as
    // the run's own saturation holds (1e-6 atm on the fugacities, at 0.035 atm).
    const double hL = member(energy.out, "hLiq")[0], hG = member(energy.out, "hGas")[0];
    const double sL = member(energy.out, "sLiq")[0], sG = member(energy.out, "sGas")[0];
    EXPECT_NEAR(300 * (sG - sL), hG - hL, 1e-4 * (hG - hL));
    // Near 44 kJ/mol, as water's heat of vaporization at 300 K is (43.9).
    EXPECT_NEAR((hG - hL) / 1000, 44, 4);
}

TEST(EnergyCli, UnitsReferenceAndLoop) {
    const CliResult kg = runWith(waterIsotherm + std::vector<std::string>{"--properties", "--overlays", "--reference",
                                                                          "iir", "--energy-unit", "kJ/kg"});
    ASSERT_EQ(kg.status, 0) << kg.err;
    EXPECT_NE(kg.out.find("\"energyUnits\":{\"h\":\"kJ/kg\",\"s\":\"kJ/(kg K)\"}"), std::string::npos);
    const CliResult mol = runWith(waterIsotherm + std::vector<std::string>{"--properties", "--reference", "iir"});
    const auto hKg = member(kg.out, "Enthalpy"), hMol = member(mol.out, "Enthalpy");
    ASSERT_EQ(hKg.size(), hMol.size());
    const double M = 18.01528;  // g/mol, the library's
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
        EXPECT_EQ(std::isnan(G[i]), P[i] <= 0) << i;
        EXPECT_EQ(std::isnan(Z[i]), P[i] <= 0) << i;
    }
    EXPECT_GT(negative, 0);
}

TEST(EnergyCli, RefusalsNameTheirOptionAndWriteNothing) {
    const std::vector<std::string> own{"--type", "V-P", "--name", "X", "--tc", "300", "--pc", "40", "--w", "0.1",
                                       "--tin", "250", "--pinit", "1", "--pfin", "20", "--div", "4", "--format", "json"};
    const std::vector<std::string> methane{"--type", "V-P", "--substance", "methane", "--tin", "150", "--pinit", "1",
                                           "--pfin", "20", "--div", "4", "--format", "json"};
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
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
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "barovane_energy_refused.json";
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        const CliResult r = runWith(c.args + std::vector<std::string>{"--output", path.string()});
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.says;
    }
}

TEST(EnergyCli, PressureEnthalpyAndTemperatureEntropy) {
    const CliResult ph = runWith({"--type", "P-h", "--substance", "propane", "--format", "json", "--isolines", "T,x"});
    ASSERT_EQ(ph.status, 0) << ph.err;
    for (const char* part : {"{\"type\":\"P-h\",\"name\":\"Propane\",\"equation\":\"pr\",\"reference\":\"ideal\"",
                             "\"dome\":{\"T\":[", "\"critical\":{\"T\":", "{\"quantity\":\"T\",\"value\":300,",
                             "{\"quantity\":\"x\",\"value\":0.5,"})
        EXPECT_NE(ph.out.find(part), std::string::npos) << part;
    EXPECT_EQ(ph.out.find("\"quantity\":\"s\""), std::string::npos);
    const CliResult ts = runWith({"--type", "T-s", "--substance", "water", "--units", "eur", "--reference", "iir",
                                  "--isolines", "P"});
    ASSERT_EQ(ts.status, 0) << ts.err;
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
    const std::vector<std::string> methane{"--type", "P-h", "--substance", "methane"};
    const Case cases[] = {
        {{"--type", "T-s", "--name", "X", "--tc", "300", "--pc", "40", "--w", "0.1"}, 2, "--cp"},
        {methane + std::vector<std::string>{"--reference", "iir"}, 1, "--reference iir"},
        {methane + std::vector<std::string>{"--isolines", "T,q"}, 2, "--isolines"},
        {methane + std::vector<std::string>{"--tinit", "300", "--tfin", "200"}, 1, "--tinit"},
        {methane + std::vector<std::string>{"--tinit", "400", "--tfin", "500"}, 1, "two phases"},
        {methane + std::vector<std::string>{"--vin", "1"}, 2, "--vin"},
    };
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "barovane_energy_chart.json";
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        const CliResult r = runWith(c.args + std::vector<std::string>{"--output", path.string()});
        EXPECT_EQ(r.status, c.status) << c.says << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.says;
    }
}
