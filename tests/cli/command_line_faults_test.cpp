// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_run.h"

namespace {

using Args = std::vector<std::string>;

const Args methane = {"--substance", "methane"};
const Args isotherm = {"--type", "V-P", "--tin", "150", "--pinit", "5", "--pfin", "60", "--div", "20"};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Lines that look right but would write wrong or useless results: refused
// before anything is written, naming what is wrong.
TEST(CliRefusals, NameTheProblemAndWriteNothing) {
    struct Case {
        Args args;
        int status;
        const char* line;
    };
    const Case cases[] = {
        // A molar mass that makes volumes per mass overflow.
        {methane + isotherm + Args{"--volume-unit", "m3/kg", "--molar-mass", "1e-310"}, ExitUsage,
         "barovane-cli: --molar-mass: \"1e-310\" is not a molar mass in g/mol from 1 to 1000000"},
        {methane + isotherm + Args{"--molar-mass", "nan"}, ExitUsage,
         "barovane-cli: --molar-mass: \"nan\" is not a molar mass in g/mol from 1 to 1000000"},
        // A method the equation lacks is a mistake in the line, not a failed run.
        {methane + isotherm + Args{"--eos", "vdw", "--translation", "peneloux"}, ExitUsage,
         "barovane-cli: --translation peneloux: --eos vdw has no Peneloux translation"},
        // The data file has no room for the rivals.
        {methane + isotherm + Args{"--compare", "srk"}, ExitUsage,
         "barovane-cli: --compare: the compared equations are written only with --format json (or drawn with --figure)"},
        {methane + isotherm + Args{"--compare", "srk", "--figure", "f.png", "--output", "-"}, ExitUsage,
         "barovane-cli: --compare: the compared equations are written only with --format json (or drawn with --figure)"},
        // The rivals' points count against the cap.
        {methane + Args{"--type", "V-P", "--tin", "150", "--pinit", "5", "--pfin", "60", "--div", "1000000", "--compare",
                        "srk,vdw,rk,pr78", "--format", "json"},
         ExitRunFailed,
         "barovane-cli: not run: 5 runs of div = 1000000 with --compare hold 5000005 points: a chart holds at most 5000000"},
        {methane + Args{"--type", "V-P", "--tin", "140,150", "--pinit", "5", "--pfin", "60", "--div", "1000000",
                        "--compare", "srk,vdw", "--format", "json"},
         ExitRunFailed,
         "barovane-cli: not run: 6 runs of div = 1000000 with --compare hold 6000006 points: a chart holds at most 5000000"},
        // A decimal comma read as a list says so.
        {methane + Args{"--type", "V-P", "--tin", "150,0", "--pinit", "5", "--pfin", "60", "--div", "20"}, ExitRunFailed,
         "barovane-cli: the family was not run: Tin = 0.0: must be a positive number (a comma separates the values of a "
         "list; the decimal separator is '.')"},
        // A switch takes no value, written either way.
        {methane + isotherm + Args{"--overlays=yes", "--format", "json"}, ExitUsage,
         "barovane-cli: unknown option \"--overlays=yes\""},
        {methane + isotherm + Args{"--frobnicate=1"}, ExitUsage, "barovane-cli: unknown option \"--frobnicate\""},
        {Args{"--substance", "C4H10"} + isotherm, ExitUsage,
         "barovane-cli: --substance: \"C4H10\" is the formula of 2 compounds: N-butane, Isobutane; name one"},
        {Args{"--against-measured", "C4H10"}, ExitUsage,
         "barovane-cli: --against-measured: \"C4H10\" is the formula of 2 compounds: N-butane, Isobutane; name one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CliResult r = runWith(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(firstLine(r.err), c.line);
    }
}

// Other spellings of one line give its bytes.
TEST(CliLine, SpellingsOfOneLineWriteTheSameBytes) {
    const CliResult plain = runWith(methane + isotherm + Args{"--format", "json"});
    ASSERT_EQ(plain.status, ExitOk) << plain.err;
    const Args spellings[] = {
        {"--substance=methane", "--type=V-P", "--tin=150", "--pinit=5", "--pfin=60", "--div=20", "--format=json"},
        // The molecular formula when one compound has it.
        {"--substance", "CH4", "--type", "V-P", "--tin", "150", "--pinit", "5", "--pfin", "60", "--div", "20", "--format",
         "json"},
    };
    for (const Args& args : spellings) {
        const CliResult r = runWith(args);
        EXPECT_EQ(r.status, ExitOk) << r.err;
        EXPECT_EQ(r.out, plain.out) << args.front();
    }
    // --against-measured takes a formula only one compound has, as --substance does.
    const CliResult byName = runWith({"--against-measured", "carbon dioxide", "--format", "json"});
    ASSERT_EQ(byName.status, ExitOk) << byName.err;
    EXPECT_EQ(runWith({"--against-measured", "CO2", "--format", "json"}).out, byName.out);
    // Negative values after '=', and the minus sign the figures print.
    const CliResult hyphen = runWith(methane + Args{"--type", "V-P", "--tin", "-123.15degC", "--pinit", "5", "--pfin",
                                                    "60", "--div", "20", "--format", "json"});
    ASSERT_EQ(hyphen.status, ExitOk) << hyphen.err;
    for (const Args& tin : {Args{"--tin=-123.15degC"}, Args{"--tin", "\u2212123.15 degC"}, Args{"--tin=\u2212123.15degC"}}) {
        const CliResult r = runWith(methane + tin + Args{"--type", "V-P", "--pinit", "5", "--pfin", "60", "--div", "20",
                                                         "--format", "json"});
        EXPECT_EQ(r.status, ExitOk) << r.err;
        EXPECT_EQ(r.out, hyphen.out) << tin.back();
    }
}

// The numbers of the JSON member `"key":[...]`.
std::vector<double> jsonArray(const std::string& json, const std::string& key) {
    const char* p = json.c_str() + json.find("\"" + key + "\":[") + key.size() + 4;
    std::vector<double> values;
    for (char* end = nullptr;; p = end + 1) {
        values.push_back(std::strtod(p, &end));
        if (*end != ',') return values;
    }
}

// Outside K, atm and L/mol the data file keeps the values' digits: every
// cell reads back as the JSON's value to ten significant digits.
TEST(CliUnits, DataFileOutsideClassicUnitsKeepsTheDigits) {
    const Args units[] = {{"--units", "si"}, {"--pressure-unit", "MPa"}, {"--volume-unit", "m3/kg"}};
    for (const Args& unit : units) {
        SCOPED_TRACE(unit.back());
        const CliResult csv = runWith(methane + isotherm + unit);
        const CliResult json = runWith(methane + isotherm + unit + Args{"--format", "json"});
        ASSERT_EQ(csv.status, ExitOk) << csv.err;
        ASSERT_EQ(json.status, ExitOk) << json.err;
        const std::vector<double> V = jsonArray(json.out, "Volume"), P = jsonArray(json.out, "Pressure");
        std::istringstream lines(csv.out.substr(csv.out.find('\n') + 1));
        std::size_t i = 0;
        for (std::string line; std::getline(lines, line); ++i) {
            ASSERT_LT(i, V.size());
            const double v = std::stod(line.substr(0, line.find(','))), p = std::stod(line.substr(line.find(',') + 1));
            EXPECT_LE(std::abs(v - V[i]), 5e-10 * std::abs(V[i])) << line;
            EXPECT_LE(std::abs(p - P[i]), 5e-10 * std::abs(P[i])) << line;
        }
        EXPECT_EQ(i, V.size());
    }
}

}  // namespace
