// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_run.h"
#include "cubic_envelope.h"
#include "data_file.h"
#include "equation_runs.h"
#include "json_text.h"

namespace {

const std::vector<std::string> methane = {"--tc", "190.6", "--pc", "45.4", "--w", "0.011", "--name", "methane"};
const std::vector<std::string> isotherm = {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "20"};
const std::vector<std::string> json = {"--format", "json"};

RunInputs methaneIsotherm() {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = "methane";
    in.Tc = 190.6;
    in.Pc = 45.4;
    in.w = 0.011;
    in.Tin = 150;
    in.Pinit = 1;
    in.Pfin = 40;
    in.div = 20;
    return in;
}

DiagramRun rivalRun(Equation e, const RunInputs& in) {
    std::ostringstream diagnostics;
    return RunEquationDiagram(e, in, diagnostics);
}

TEST(CliEquation, RunsWithTheEquationAndNamesIt) {
    const RunInputs in = methaneIsotherm();
    for (Equation e : {Equation::PengRobinson78, Equation::SoaveRedlichKwong, Equation::RedlichKwong,
                       Equation::VanDerWaals}) {
        SCOPED_TRACE(EquationKey(e));
        const DiagramRun run = rivalRun(e, in);
        std::string expected = jsonText(VP, "methane", run.state);
        expected.insert(expected.find(",\"error\""), std::string(",\"equation\":\"") + EquationKey(e) + "\"");
        const CliResult r = runWith(methane + isotherm + json + std::vector<std::string>{"--eos", EquationKey(e)});
        EXPECT_EQ(r.status, ExitOk) << r.err;
        EXPECT_EQ(r.out, expected);
        // The data file as the results window exports it.
        const CliResult csv = runWith(methane + isotherm + std::vector<std::string>{"--eos", EquationKey(e)});
        EXPECT_EQ(csv.out, dataFileText(VP, run.state));
    }
    // Naming Peng-Robinson changes nothing.
    EXPECT_EQ(runWith(methane + isotherm + json + std::vector<std::string>{"--eos", "pr"}).out,
              runWith(methane + isotherm + json).out);
}

TEST(CliEquation, ComparedEquationsInTheRunsLayoutWithTheirOwnOverlays) {
    const RunInputs in = methaneIsotherm();
    const CliResult r =
        runWith(methane + isotherm + json + std::vector<std::string>{"--compare", "vdw,srk", "--overlays"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    const std::size_t compare = r.out.find(",\"compare\":[");
    ASSERT_NE(compare, std::string::npos);
    // The run itself is the model's, with its overlays, as without --compare.
    const std::string alone = runWith(methane + isotherm + json + std::vector<std::string>{"--overlays"}).out;
    EXPECT_EQ(r.out.substr(0, compare), alone.substr(0, alone.size() - 2));
    std::size_t at = compare;
    for (Equation e : {Equation::VanDerWaals, Equation::SoaveRedlichKwong}) {
        SCOPED_TRACE(EquationKey(e));
        std::string object = jsonText(VP, "", rivalRun(e, in).state);
        object = std::string("{\"equation\":\"") + EquationKey(e) + "\"," + object.substr(object.find("\"error\""));
        object.resize(object.size() - 2);
        at = r.out.find(object, at);
        ASSERT_NE(at, std::string::npos);
        // Followed by the equation's own critical point.
        const auto cp = CubicCriticalPoint(EquationModel(e, in));
        ASSERT_TRUE(cp);
        std::string critical = ",\"critical\":{\"T\":";
        appendJsonNumber(critical, cp->T);
        EXPECT_EQ(r.out.compare(at + object.size(), critical.size(), critical), 0);
    }
}

TEST(CliEquation, FamiliesCarryTheEquation) {
    const CliResult r = runWith(methane + std::vector<std::string>{"--type", "V-T", "--pin", "5,10", "--tinit", "100",
                                                                   "--tfin", "300", "--div", "10", "--eos", "rk",
                                                                   "--compare", "pr"} + json);
    ASSERT_EQ(r.status, ExitOk) << r.err;
    std::size_t count = 0;
    for (std::size_t at = r.out.find("\"equation\":\"rk\""); at != std::string::npos;
         at = r.out.find("\"equation\":\"rk\"", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_NE(r.out.find("\"compare\":[{\"equation\":\"pr\""), std::string::npos);
}

TEST(CliEquation, RefusesUnknownOrRepeatedEquations) {
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"--eos", "PR"}, "--eos: unknown equation \"PR\" (pr, pr78, srk, rk or vdw)"},
        {{"--eos", ""}, "--eos: unknown equation \"\""},
        {{"--compare", "srk,bwr"}, "--compare: unknown equation \"bwr\""},
        {{"--compare", "srk,"}, "--compare: unknown equation \"\""},
        {{"--compare", "srk,srk"}, "--compare: srk given twice"},
        {{"--eos", "vdw", "--compare", "srk,vdw"}, "--compare: vdw is the run's own equation"},
        {{"--compare", "pr"}, "--compare: pr is the run's own equation"},
        {{"--eos", "srk", "--eos", "rk"}, "option --eos given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const CliResult r = runWith(methane + isotherm + c.args);
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("barovane-cli: " + c.problem)) << r.err.substr(0, r.err.find('\n'));
    }
}

// Vin must lie above the equation's own co-volume, larger for van der Waals.
TEST(CliEquation, RefusesAVolumeBelowTheEquationsCoVolume) {
    const std::vector<std::string> isochore = {"--type", "T-P", "--vin", "0.03", "--tinit", "100", "--tfin", "200",
                                               "--div", "4"};
    EXPECT_EQ(runWith(methane + isochore).status, ExitOk);
    const CliResult r = runWith(methane + isochore + std::vector<std::string>{"--eos", "vdw"});
    EXPECT_EQ(r.status, ExitRunFailed);
    EXPECT_TRUE(r.err.starts_with("Vin = 0.03: must be a number greater than the co-volume b = 0.043")) << r.err;
}

}  // namespace
