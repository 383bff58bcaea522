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

// The same constants that methaneIsotherm() sets, given on the command line, so the tool's output
// and a direct library run can be compared byte for byte.
const std::vector<std::string> methane = {"--tc", "190.6", "--pc", "45.4", "--w", "0.011", "--name", "methane"};
const std::vector<std::string> isotherm = {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "20"};
const std::vector<std::string> json = {"--format", "json"};

// The inputs of the command lines above, built directly, from which the tests compute the output
// they expect.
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
    // The run's messages go to this local stream and are dropped; only the returned run is used.
    std::ostringstream diagnostics;
    return RunEquationDiagram(e, in, diagnostics);
}

// The "compare" entry of equation `key` in a run's JSON, up to the next one.
std::string comparedEntry(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("{\"equation\":\"" + key + "\"");
    if (at == std::string::npos) return {};
    // With no later entry, find gives npos and the length npos - at makes substr take the rest of
    // the text.
    return json.substr(at, json.find("{\"equation\":", at + 1) - at);
}

// The text of a member's value: a number, null, an object or an array.
std::string memberText(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    // The word "absent" stands for a missing member, so callers can compare it like any value's
    // text.
    if (at == std::string::npos) return "absent";
    const std::size_t from = at + key.size() + 3;
    const char open = json[from];
    // An array ends at the first ']' and an object at the first '}' after the value starts; a
    // number or null ends at the next comma or brace, so `"c":0.5}` gives "0.5".
    const std::size_t to = open == '[' ? json.find(']', from) + 1
                           : open == '{' ? json.find('}', from) + 1
                                         : json.find_first_of(",}", from);
    return json.substr(from, to - from);
}

// The numbers of a member: one, or an array's.
std::vector<double> numbersOf(const std::string& json, const std::string& key) {
    std::string text = memberText(json, key);
    // Brackets and commas become spaces so the stream can read the numbers one by one.
    for (char& c : text)
        if (c == '[' || c == ']' || c == ',') c = ' ';
    std::istringstream in(text);
    std::vector<double> out;
    // Reading stops at the first word that is not a number, so "null" or "absent" gives an empty
    // vector.
    for (double x; in >> x;) out.push_back(x);
    return out;
}

TEST(CliEquation, RunsWithTheEquationAndNamesIt) {
    const RunInputs in = methaneIsotherm();
    // The four equations other than the default Peng-Robinson.
    for (Equation e : {Equation::PengRobinson78, Equation::SoaveRedlichKwong, Equation::RedlichKwong,
                       Equation::VanDerWaals}) {
        SCOPED_TRACE(EquationKey(e));
        const DiagramRun run = rivalRun(e, in);
        // The expected JSON is the library's own text for the direct run, with the "equation"
        // member inserted just before the "error" member.
        std::string expected = jsonText(VP, "methane", run.state);
        expected.insert(expected.find(",\"error\""), std::string(",\"equation\":\"") + EquationKey(e) + "\"");
        const CliResult r = runWith(methane + isotherm + json + std::vector<std::string>{"--eos", EquationKey(e)});
        EXPECT_EQ(r.status, ExitOk) << r.err;
        EXPECT_EQ(r.out, expected);
        // The data file as the results window exports it.
        const CliResult csv = runWith(methane + isotherm + std::vector<std::string>{"--eos", EquationKey(e)});
        // The CSV is the library's data file for the same run, with no equation named in it.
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
    // Everything before the "compare" member equals the run alone without its final two
    // characters, where the rivals are inserted.
    EXPECT_EQ(r.out.substr(0, compare), alone.substr(0, alone.size() - 2));
    std::size_t at = compare;
    for (Equation e : {Equation::VanDerWaals, Equation::SoaveRedlichKwong}) {
        SCOPED_TRACE(EquationKey(e));
        // Each rival's expected text is the library's JSON with an empty name, kept from its
        // "error" member on and led by its equation key.
        std::string object = jsonText(VP, "", rivalRun(e, in).state);
        object = std::string("{\"equation\":\"") + EquationKey(e) + "\"," + object.substr(object.find("\"error\""));
        // The last two characters are cut so the object stays open for the critical member that
        // must follow it.
        object.resize(object.size() - 2);
        // Each search starts where the last one matched, so vdw must come before srk, as in the
        // option's list.
        at = r.out.find(object, at);
        ASSERT_NE(at, std::string::npos);
        // Followed by the equation's own critical point.
        const auto cp = CubicCriticalPoint(EquationModel(e, in));
        ASSERT_TRUE(cp);
        std::string critical = ",\"critical\":{\"T\":";
        // The rival's critical temperature is written with the same number formatting the output
        // uses, so the texts can be compared exactly.
        appendJsonNumber(critical, cp->T);
        EXPECT_EQ(r.out.compare(at + object.size(), critical.size(), critical), 0);
    }
}

TEST(CliEquation, FamiliesCarryTheEquation) {
    // Two pressures in --pin give a family of two V-T runs under Redlich-Kwong, with Peng-Robinson
    // as a rival.
    const CliResult r = runWith(methane + std::vector<std::string>{"--type", "V-T", "--pin", "5,10", "--tinit", "100",
                                                                   "--tfin", "300", "--div", "10", "--eos", "rk",
                                                                   "--compare", "pr"} + json);
    ASSERT_EQ(r.status, ExitOk) << r.err;
    std::size_t count = 0;
    for (std::size_t at = r.out.find("\"equation\":\"rk\""); at != std::string::npos;
         at = r.out.find("\"equation\":\"rk\"", at + 1))
        ++count;
    // Exactly two matches are expected, one for each value of --pin.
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
        // Each case is appended to the plain methane isotherm; it must fail as a usage error,
        // write nothing to the output, and open its message with the problem.
        const CliResult r = runWith(methane + isotherm + c.args);
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("barovane-cli: " + c.problem)) << r.err.substr(0, r.err.find('\n'));
    }
}

// Vin must lie above the equation's own co-volume, larger for van der Waals.
TEST(CliEquation, RefusesAVolumeBelowTheEquationsCoVolume) {
    // An isochore at Vin = 0.03, which Peng-Robinson accepts.
    const std::vector<std::string> isochore = {"--type", "T-P", "--vin", "0.03", "--tinit", "100", "--tfin", "200",
                                               "--div", "4"};
    EXPECT_EQ(runWith(methane + isochore).status, ExitOk);
    const CliResult r = runWith(methane + isochore + std::vector<std::string>{"--eos", "vdw"});
    EXPECT_EQ(r.status, ExitRunFailed);
    // Van der Waals' co-volume, 0.043, is above 0.03, so the same line fails under that equation.
    EXPECT_TRUE(r.err.starts_with("Vin = 0.03: must be a number greater than the co-volume b = 0.043")) << r.err;
    // A family is refused whole, before any run, by the same b.
    std::vector<std::string> family = isochore;
    // Index 3 is the value after --vin; 0.05 would pass on its own, but 0.03 fails and takes the
    // whole family with it.
    family[3] = "0.05,0.03";
    const CliResult f = runWith(methane + family + std::vector<std::string>{"--eos", "vdw"});
    EXPECT_EQ(f.status, ExitRunFailed);
    // Nothing is written, not even the run at 0.05.
    EXPECT_EQ(f.out, "");
    EXPECT_TRUE(f.err.starts_with("barovane-cli: the family was not run: Vin = 0.03: must be a number greater than "
                                  "the co-volume b = 0.043")) << f.err;
}

// Each rival's volumes move by its own shift and nothing else does; one
// without a shift of that method keeps its own volumes and says so.
TEST(CliEquation, ComparedRunsTakeTheirOwnTranslation) {
    // Library methane with three rivals, so each rival's translation can be checked against its
    // untranslated run.
    const std::vector<std::string> library{"--substance", "methane", "--format", "json", "--compare", "srk,rk,vdw"};
    const struct {
        std::vector<std::string> type;
        std::vector<std::string> unchanged, shifted;
    } types[] = {
        {{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "30"},
         {"Peq", "Pressure"},
         {"Vliq", "Vgas", "Volume"}},
        {{"--type", "V-T", "--pin", "10", "--tinit", "100", "--tfin", "250", "--div", "30"},
         {"Teq", "Temperature"},
         {"Vliq", "Vgas", "Volume"}},
    };
    for (const auto& t : types) {
        const CliResult plain = runWith(t.type + library);
        ASSERT_EQ(plain.status, ExitOk) << plain.err;
        for (const char* method : {"peneloux", "fitted"}) {
            const CliResult shifted = runWith(t.type + library + std::vector<std::string>{"--translation", method});
            ASSERT_EQ(shifted.status, ExitOk) << shifted.err;
            std::vector<double> shifts;
            for (const char* key : {"srk", "rk", "vdw"}) {
                SCOPED_TRACE(t.type[1] + " " + method + " " + key);
                const std::string before = comparedEntry(plain.out, key), after = comparedEntry(shifted.out, key);
                ASSERT_FALSE(after.empty());
                // Without --translation a rival has no translation member at all.
                EXPECT_EQ(memberText(before, "translation"), "absent");
                // Of the rivals, only srk has a Peneloux shift; rk and vdw get a null translation
                // and a note on stderr naming them.
                const bool none = std::string(method) == "peneloux" && std::string(key) != "srk";
                if (none) {
                    EXPECT_EQ(memberText(after, "translation"), "null");
                    EXPECT_NE(shifted.err.find(std::string("--compare ") + key + ": no Peneloux translation"),
                              std::string::npos);
                }
                // The shift c is the "c" member inside the translation object; it is 0 when there
                // is none, so the check below then requires the volumes to stay unchanged.
                const double c = none ? 0 : numbersOf(memberText(after, "translation"), "c").at(0);
                if (!none) shifts.push_back(c);
                for (const std::string& key : t.unchanged) EXPECT_EQ(memberText(after, key), memberText(before, key)) << key;
                for (const std::string& key : t.shifted) {
                    const std::vector<double> V = numbersOf(before, key), moved = numbersOf(after, key);
                    ASSERT_EQ(moved.size(), V.size()) << key;
                    // Exact equality: each translated volume is the untranslated value minus c,
                    // with nothing else added.
                    for (std::size_t i = 0; i < V.size(); ++i) EXPECT_EQ(moved[i], V[i] - c) << key << " " << i;
                }
            }
            // Péneloux's for SRK by its formula; fitted, each equation's own.
            if (std::string(method) == "peneloux") {
                // Under Peneloux only srk's shift was collected, and it must match the expected
                // value to within 1e-15.
                ASSERT_EQ(shifts.size(), 1u);
                EXPECT_NEAR(shifts[0], 0.000676241452072, 1e-15);
            } else {
                ASSERT_EQ(shifts.size(), 3u);
                // Fitted shifts exist for all three rivals, and neighbouring ones must differ.
                EXPECT_NE(shifts[0], shifts[1]);
                EXPECT_NE(shifts[1], shifts[2]);
            }
        }
    }
    // A typed volume is a real one: each rival runs its isochore at Vin + its own c.
    const std::vector<std::string> isochore{"--type", "T-P", "--tinit", "120", "--tfin", "250", "--div", "20"};
    const CliResult shifted =
        runWith(isochore + library + std::vector<std::string>{"--vin", "0.05", "--translation", "peneloux"});
    ASSERT_EQ(shifted.status, ExitOk) << shifted.err;
    const std::string srk = comparedEntry(shifted.out, "srk");
    const double c = numbersOf(memberText(srk, "translation"), "c").at(0);
    std::ostringstream vin;
    // Seventeen significant digits let the sum 0.05 + c be read back as the same double.
    vin.precision(17);
    vin << 0.05 + c;
    const CliResult atModelVolume = runWith(isochore + library + std::vector<std::string>{"--vin", vin.str()});
    // srk's pressures at the typed 0.05 with its shift equal those of an untranslated run at 0.05
    // + c: the model runs at the typed volume plus its own c.
    EXPECT_EQ(memberText(srk, "Pressure"), memberText(comparedEntry(atModelVolume.out, "srk"), "Pressure"));
    // vdw has no Peneloux shift, so its pressures equal those of an untranslated run at 0.05.
    EXPECT_EQ(memberText(comparedEntry(shifted.out, "vdw"), "Pressure"),
              memberText(comparedEntry(runWith(isochore + library + std::vector<std::string>{"--vin", "0.05"}).out, "vdw"),
                         "Pressure"));
}

}  // namespace
