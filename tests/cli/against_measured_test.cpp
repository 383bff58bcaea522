// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "peng_robinson_saturation.h"
#include "substance_library.h"

namespace {

// Exit status and the two streams of one in-process run of the command line.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// The string_views refer into args, which outlives the call, so they stay valid while runCli reads
// them.
CliResult run(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = runCli(views, out, err);
    return {status, out.str(), err.str()};
}

// The text of a JSON member's value, as written: a number or an array.
std::string member(const std::string& json, const std::string& key) {
    // Only the first occurrence is found, so callers pass a substring starting where the object
    // they want begins.
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "absent";
    // This skips the key's two quotes and the colon. For {"n":35} with key "n", from lands on the
    // '3' and the value read is "35".
    const std::size_t from = at + key.size() + 3;
    // An array is taken up to and including its first ']'; anything else stops at the next ',' or
    // '}'.
    const std::size_t to = json[from] == '[' ? json.find(']', from) + 1 : json.find_first_of(",}", from);
    return json.substr(from, to - from);
}

// Translation moves volumes only: each input pressure or temperature, and each output derived from
// them, is compared as printed text.
TEST(RunTranslation, PressuresAndTemperaturesStayBitForBit) {
    const std::vector<std::string> methane{"--substance", "methane", "--format", "json"};
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> unchanged;
    } cases[] = {
        {{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "30"}, {"Peq", "Pressure"}},
        {{"--type", "V-T", "--pin", "10", "--tinit", "100", "--tfin", "250", "--div", "30"}, {"Teq", "Temperature"}},
        {{"--type", "T-P", "--vin", "0.05", "--tinit", "120", "--tfin", "250", "--div", "30"},
         {"Temperature", "Temperatureeq", "Pressureeq"}},
    };
    // c.args[1] is the data type, such as "V-P".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> plain = c.args;
        plain.insert(plain.end(), methane.begin(), methane.end());
        const CliResult none = run(plain);
        ASSERT_EQ(none.status, 0) << none.err;
        // With no --translation option the JSON has no translation member.
        EXPECT_EQ(member(none.out, "translation"), "absent");
        for (const char* method : {"peneloux", "fitted"}) {
            std::vector<std::string> args = plain;
            args.insert(args.end(), {"--translation", method});
            const CliResult shifted = run(args);
            ASSERT_EQ(shifted.status, 0) << shifted.err;
            for (const std::string& key : c.unchanged) EXPECT_EQ(member(shifted.out, key), member(none.out, key)) << key;
            // The shift c is read back from the JSON and must not be zero.
            const double shift = std::stod(member(shifted.out, "c"));
            EXPECT_NE(shift, 0);
            EXPECT_NE(shifted.out.find(std::string(",\"translation\":{\"method\":\"") + method + "\""), std::string::npos);
            // On T-P the volume is an input, so the model runs at Vin + c and its pressures have
            // to differ.
            if (c.args[1] == "T-P") {
                // The typed volume is real: the model runs at Vin + c, so its pressures move.
                EXPECT_NE(member(shifted.out, "Pressure"), member(none.out, "Pressure"));
            } else {
                // Exact equality needs the printed numbers to round-trip, and needs the CLI to
                // subtract this same c from its own unshifted volume.
                EXPECT_EQ(std::stod(member(shifted.out, "Vliq")), std::stod(member(none.out, "Vliq")) - shift);
                EXPECT_EQ(std::stod(member(shifted.out, "Vgas")), std::stod(member(none.out, "Vgas")) - shift);
            }
        }
        std::vector<std::string> explicitNone = plain;
        explicitNone.insert(explicitNone.end(), {"--translation", "none"});
        // An explicit "none" must give byte-for-byte the same output as omitting the option.
        EXPECT_EQ(run(explicitNone).out, none.out);
    }
}

// Each case checks the exit status and the start of stderr, and requires nothing on stdout.
TEST(RunTranslation, RefusalsAndUsageErrors) {
    const std::vector<std::string> isobar{"--type", "V-T", "--pin", "10", "--tinit", "150", "--tfin", "250", "--div", "4"};
    const struct {
        std::vector<std::string> extra;
        int status;
        std::string line;
    } cases[] = {
        {{"--substance", "carbon dioxide", "--translation", "fitted"},
         ExitRunFailed,
         "barovane-cli: no fitted translation: the measured liquid density of Carbon dioxide does not cover 0.7 Tc = "
         "212.95 K\n"},
        {{"--tc", "190", "--pc", "45", "--w", "0.01", "--translation", "fitted"},
         ExitRunFailed,
         "barovane-cli: a fitted translation needs a compound of the library\n"},
        {{"--substance", "methane", "--translation", "rackett"}, ExitUsage, "barovane-cli: --translation: unknown method"},
        {{"--substance", "methane", "--translation", "none", "--translation", "none"}, ExitUsage,
         "barovane-cli: option --translation given twice"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = isobar;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult r = run(args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, c.status);
        // starts_with lets further lines follow the first message line.
        EXPECT_TRUE(r.err.starts_with(c.line));
        EXPECT_EQ(r.out, "");
    }
}

TEST(RunTranslation, EachEquationTakesItsOwnShift) {
    const std::vector<std::string> isotherm{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40",
                                            "--div", "30", "--substance", "methane", "--format", "json"};
    const struct {
        const char* eos;
        const char* method;
        const char* c;  // the start of the shift, or "" where it is refused
    } cases[] = {
        {"srk", "peneloux", "0.000676241452072"},
        {"pr78", "peneloux", "-0.00515418808385"},
        {"rk", "peneloux", ""},
        {"vdw", "peneloux", ""},
        {"srk", "fitted", "0.00"},
        {"rk", "fitted", "0.00"},
        {"vdw", "fitted", "0.0"},
    };
    // Each equation runs with its own translation. A blank expected prefix marks a pairing that is
    // refused as a usage error.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.eos) + " " + c.method);
        std::vector<std::string> plain = isotherm;
        plain.insert(plain.end(), {"--eos", c.eos});
        const CliResult none = run(plain);
        ASSERT_EQ(none.status, 0) << none.err;
        std::vector<std::string> args = plain;
        args.insert(args.end(), {"--translation", c.method});
        const CliResult shifted = run(args);
        if (std::string(c.c).empty()) {
            EXPECT_EQ(shifted.status, ExitUsage);
            // Only the first line of stderr is compared.
            EXPECT_EQ(shifted.err.substr(0, shifted.err.find('\n')),
                      "barovane-cli: --translation peneloux: --eos " + std::string(c.eos) + " has no Peneloux translation");
            EXPECT_EQ(shifted.out, "");
            continue;
        }
        ASSERT_EQ(shifted.status, 0) << shifted.err;
        // Fitted shifts are checked only by their leading digits.
        EXPECT_TRUE(member(shifted.out, "c").starts_with(c.c)) << member(shifted.out, "c");
        const double shift = std::stod(member(shifted.out, "c"));
        for (const char* key : {"Peq", "Pressure"}) EXPECT_EQ(member(shifted.out, key), member(none.out, key)) << key;
        // Both volumes move by the equation's own c, while the pressures above stay exactly as
        // they were.
        EXPECT_EQ(std::stod(member(shifted.out, "Vliq")), std::stod(member(none.out, "Vliq")) - shift);
        EXPECT_EQ(std::stod(member(shifted.out, "Vgas")), std::stod(member(none.out, "Vgas")) - shift);
    }
}

// The compound is named here by its CAS number; the later runs use its name.
TEST(AgainstMeasured, JsonTextAndCsvOfOneCompound) {
    const CliResult json = run({"--against-measured", "74-82-8", "--format", "json", "--translation", "peneloux"});
    ASSERT_EQ(json.status, 0) << json.err;
    // These fragments pin exact printed digits, such as the Peneloux c for Peng-Robinson and 50
    // vapour-pressure points.
    for (const char* key : {"\"substance\":\"Methane\"", "\"cas\":\"74-82-8\"", "\"equation\":\"pr\"",
                            "\"translation\":{\"method\":\"peneloux\",\"c\":-0.00515418808385764",
                            "\"criticalCompressibility\":{\"model\":0.307", "\"measured\":0.286",
                            "\"vapourPressure\":{\"aad\":0.70031", "\"liquidVolumeTranslated\":{\"aad\":4.67017",
                            "\"n\":50"}) {
        EXPECT_NE(json.out.find(key), std::string::npos) << key;
    }
    // A property the library has no correlation for is null, never invented.
    const CliResult carbonate = run({"--against-measured", "Methyl Ethyl Carbonate", "--format", "json"});
    // Both liquid-volume members are null for this compound.
    EXPECT_NE(carbonate.out.find("\"liquidVolume\":null"), std::string::npos);
    EXPECT_NE(carbonate.out.find("\"liquidVolumeTranslated\":null"), std::string::npos);

    const CliResult csv = run({"--against-measured", "methane", "--format", "csv"});
    ASSERT_EQ(csv.status, 0);
    // The first data row is methane's vapour pressure at 83.65 K.
    EXPECT_TRUE(csv.out.starts_with("property,unit,T (K),T/Tc,model,measured,deviation (%)\nvapourPressure,atm,83.65,"));
    // One header line plus 150 data lines, that is 3 × 50.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 1 + 3 * 50);

    const CliResult text = run({"--against-measured", "methane"});
    // The text table shows count, temperature range and deviation columns in fixed widths.
    EXPECT_NE(text.out.find("vapour pressure       50  83.65-181.03  0.70   2.09   83.65     0.70\n"), std::string::npos)
        << text.out;
}

TEST(AgainstMeasured, TheLibrarysMapAndUsageErrors) {
    // "all" maps the whole library, one row per compound.
    const CliResult map = run({"--against-measured", "all", "--format", "csv", "--translation", "fitted"});
    ASSERT_EQ(map.status, 0);
    // A header plus 431 compound rows.
    EXPECT_EQ(std::count(map.out.begin(), map.out.end(), '\n'), 1 + 431);
    // Carbon dioxide cannot be fitted: its other columns stay.
    EXPECT_NE(map.out.find("\nCarbon dioxide,124-38-9,"), std::string::npos);
    // Argon's first column matches Peng-Robinson's vapour-pressure AAD shown in full in the
    // per-equation map below.
    EXPECT_NE(map.out.find("\nArgon,7440-37-1,0.77204"), std::string::npos);

    // These are usage errors: an unknown compound, format, or method; a run option; a missing
    // value; and "all" with --figure.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--against-measured", "unobtainium"},
             {"--against-measured", "methane", "--format", "xml"},
             {"--against-measured", "methane", "--translation", "some"},
             {"--against-measured", "methane", "--tin", "150"},
             {"--against-measured"},
             {"--against-measured", "all", "--figure", "x.png"},
         }) {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, ExitUsage) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const CliResult refused = run({"--against-measured", "carbon dioxide", "--translation", "fitted"});
    EXPECT_EQ(refused.status, ExitRunFailed);
    // A refused fit reports exactly one line.
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1);
}

TEST(AgainstMeasured, OneColumnPerEquationInEachFormat) {
    const CliResult plain = run({"--against-measured", "methane", "--format", "json", "--translation", "peneloux"});
    const CliResult json =
        run({"--against-measured", "methane", "--format", "json", "--translation", "peneloux", "--eos", "pr,srk,rk"});
    ASSERT_EQ(json.status, 0) << json.err;
    // Peng-Robinson's members are the plain run's, word for word.
    const std::size_t from = plain.out.find("\"translation\"");
    // This takes the plain run's members from "translation" to the end, minus the last two
    // characters that close the object and the line.
    const std::string prMembers = plain.out.substr(from, plain.out.size() - from - 2);
    // In the multi-equation output, pr's object must hold those members word for word.
    EXPECT_NE(json.out.find("\"equations\":{\"pr\":{" + prMembers + "},\"srk\":{"), std::string::npos) << json.out;
    for (const char* key : {"\"srk\":{\"translation\":{\"method\":\"peneloux\",\"c\":0.000676241452072",
                            "\"rk\":{\"translation\":null,\"criticalCompressibility\":{\"model\":0.333",
                            "\"best\":{\"vapourPressure\":\"pr\",\"liquidVolume\":\"rk\",\"liquidVolumeTranslated\":"
                            "\"srk\",\"heatOfVaporization\":\"pr\"}}\n"}) {
        EXPECT_NE(json.out.find(key), std::string::npos) << key;
    }
    // With several equations there is no single top-level "equation" member.
    EXPECT_EQ(json.out.find("\"equation\":"), std::string::npos);

    const CliResult csv = run({"--against-measured", "methane", "--format", "csv", "--eos", "pr,vdw"});
    ASSERT_EQ(csv.status, 0);
    const CliResult plainCsv = run({"--against-measured", "methane", "--format", "csv"});
    // The same first row: measured, then pr's model and deviation as the plain CSV has them, then vdW's.
    EXPECT_NE(plainCsv.out.find("\nvapourPressure,atm,83.65,0.43896935348446686,0.043846432554021396,"
                                "0.04294716925156491,2.093882596054275\n"),
              std::string::npos);
    // Measured comes first, then each model and its deviation. For pr, 0.043846/0.042947 − 1 ≈
    // 2.094 %. For vdW, 0.494166/0.042947 − 1 ≈ 1050.6 %.
    EXPECT_TRUE(csv.out.starts_with("property,unit,T (K),T/Tc,measured,pr,pr deviation (%),vdw,vdw deviation (%)\n"
                                    "vapourPressure,atm,83.65,0.43896935348446686,0.04294716925156491,"
                                    "0.043846432554021396,2.093882596054275,0.4941661422880024,1050.6372"))
        << csv.out.substr(0, 300);
    // The row count is the same as the plain CSV's: 1 + 3 × 50.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 1 + 3 * 50);

    const CliResult text = run({"--against-measured", "methane", "--eos", "pr,srk"});
    const struct {
        const char* line;
    } lines[] = {
        {"Methane (CAS 74-82-8): pr, srk against the library's measured data\n"},
        {"srk: translation none; critical compressibility 0.3333\n"},
        {"vapour pressure       0.70      2.09      0.70       2.65       10.34      -1.72       pr\n"},
        {"liquid volume         7.91      11.42     -7.51      4.52       16.89      4.48        srk\n"},
    };
    // Each line must appear somewhere in the text report.
    for (const auto& l : lines) EXPECT_NE(text.out.find(l.line), std::string::npos) << l.line << text.out;
}

TEST(AgainstMeasured, TheLibrarysMapPerEquation) {
    const CliResult map = run({"--against-measured", "all", "--format", "csv", "--eos", "pr,srk"});
    ASSERT_EQ(map.status, 0) << map.err;
    EXPECT_EQ(std::count(map.out.begin(), map.out.end(), '\n'), 1 + 431);
    // Each property gets one AAD column per listed equation, then a "best" column.
    EXPECT_TRUE(map.out.starts_with("substance,cas,vapourPressure AAD (%) pr,vapourPressure AAD (%) srk,vapourPressure "
                                    "best,liquidVolume AAD (%) pr,"));
    // Argon: pr's columns are those of the plain map; its best per property.
    EXPECT_NE(map.out.find("\nArgon,7440-37-1,0.7720424579774547,1.338638752098591,pr,9.232605932847582,"
                           "3.2100727234245863,srk,,,,1.5501940073806852,2.826966382372483,pr,"),
              std::string::npos);

    // Below w = 0.491 pr78 is pr: the tie goes to the equation listed first.
    const CliResult tie = run({"--against-measured", "methane", "--format", "json", "--eos", "pr,pr78"});
    // With equal results, "best" names pr because it is listed first. The translated property is
    // null because no translation was asked.
    EXPECT_NE(tie.out.find("\"best\":{\"vapourPressure\":\"pr\",\"liquidVolume\":\"pr\",\"liquidVolumeTranslated\":"
                           "null,\"heatOfVaporization\":\"pr\"}}\n"),
              std::string::npos)
        << tie.out.substr(tie.out.find("\"best\""));

    // These are usage errors: an unknown equation, a repeated one, an empty list, and several
    // equations with --figure.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--against-measured", "methane", "--eos", "pr,xx"},
             {"--against-measured", "methane", "--eos", "srk,srk"},
             {"--against-measured", "methane", "--eos", ""},
             {"--against-measured", "methane", "--eos", "pr,srk", "--figure", "x.png"},
         }) {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, ExitUsage) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace

namespace {

// n-decane's vapour pressure past where its correlation runs off: marked in
// the table, listed apart in JSON and CSV, out of the statistics.
TEST(AgainstMeasured, DoubtfulMeasuredDataShownApart) {
    const CliResult json = run({"--against-measured", "n-decane", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::size_t vp = json.out.find("\"vapourPressure\":{");
    // The doubtful object is searched for only after the start of the vapour-pressure object.
    const std::size_t doubtful = json.out.find("\"doubtful\":{\"above\":488.6", vp);
    ASSERT_NE(doubtful, std::string::npos) << json.out.substr(vp, 400);
    // The consistency figure sits after the doubtful object; the text note below reports it as
    // 0.50 Pc.
    EXPECT_NE(json.out.find("\"consistency\":{\"atCritical\":0.4997", doubtful), std::string::npos);
    // Searching from vp makes "n" the vapour-pressure count. 35 points stay in the statistics.
    EXPECT_EQ(member(json.out.substr(vp), "n"), "35");
    // Methane's vapour pressure is sound: no doubt, and the text as it was.
    const CliResult methane = run({"--against-measured", "methane", "--format", "json"});
    EXPECT_NE(methane.out.find("\"vapourPressure\":{\"aad\""), std::string::npos);
    const std::size_t m = methane.out.find("\"vapourPressure\":{");
    // The first "doubtful": in methane's vapour-pressure object must be the null one. Both
    // searches also agree if neither is found.
    EXPECT_EQ(methane.out.substr(m, methane.out.find("\"liquidVolume\"") - m).find("\"doubtful\":null"),
              methane.out.substr(m, methane.out.find("\"liquidVolume\"") - m).find("\"doubtful\":"));

    const CliResult text = run({"--against-measured", "n-decane"});
    // The asterisk marks the row, and its range ends at 482.81 K, below the 488.60 K limit.
    EXPECT_NE(text.out.find("vapour pressure *     35  247.08-482.81"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("* vapour pressure: doubtful above 488.60 K, the vapour-pressure correlation reaches 0.50 Pc"),
              std::string::npos);
    const CliResult csv = run({"--against-measured", "n-decane", "--format", "csv"});
    // Doubtful rows in the CSV carry their own property label.
    EXPECT_NE(csv.out.find("\nvapourPressure (doubtful),atm,"), std::string::npos);
    const CliResult map = run({"--against-measured", "all", "--format", "csv"});
    EXPECT_NE(map.out.find("N-decane,124-18-5,"), std::string::npos);
    // The library map notes the doubtful range at the end of the compound's row.
    EXPECT_NE(map.out.find(",vapourPressure above 488.6 K\n"), std::string::npos);
}

// The user's own points: deviations over them alone, the file named.
TEST(AgainstMeasured, MeasuredDataFromTheUsersFile) {
    const std::string path = testing::TempDir() + "methane_points.csv";
    // Pressures are in kPa, an extra comment column is present, and the rows are out of
    // temperature order.
    std::ofstream(path) << "T(K),Psat(kPa),comment\n150,1040,one\n120,192,two\n";
    const CliResult json = run({"--against-measured", "methane", "--measured", path, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"source\":\"methane_points.csv\""), std::string::npos);
    EXPECT_EQ(member(json.out, "n"), "2");
    // The points come back sorted by temperature.
    EXPECT_EQ(member(json.out, "T"), "[120,150]");
    // The AAD over the file's two points, worked out here.
    const Compound& methane = *SubstanceLibrary::builtin().find("methane");
    const PengRobinsonSaturation model(methane.Tc, methane.Pc, methane.w);
    // This is the mean absolute relative deviation in %. 192 kPa is 192e3/101325 ≈ 1.895 atm, and
    // 1040 kPa ≈ 10.26 atm.
    const double aad = (std::fabs(model.at(120)->P / (192e3 / 101325) - 1) + std::fabs(model.at(150)->P / (1040e3 / 101325) - 1)) / 2 * 100;
    EXPECT_NEAR(std::stod(member(json.out, "aad")), aad, 1e-12);
    // The file has no liquid densities, so liquid volume is null.
    EXPECT_NE(json.out.find("\"liquidVolume\":null"), std::string::npos);
    const CliResult text = run({"--against-measured", "methane", "--measured", path});
    EXPECT_NE(text.out.find("Peng-Robinson against measured data from methane_points.csv\n"), std::string::npos);

    // A bad file: one line naming it, the line and the fault; exit 2, nothing written.
    const std::string bad = testing::TempDir() + "bad_points.csv";
    const std::string output = testing::TempDir() + "never_written.json";
    // The output file is removed first, so the check that it was never written means something.
    std::remove(output.c_str());
    // The third line holds "19x", a value that is not a number.
    std::ofstream(bad) << "T(K),Psat(kPa)\n150,1040\n120,19x\n";
    const CliResult refused = run({"--against-measured", "methane", "--measured", bad, "--output", output});
    // The refusal exits with status 2, and the error line names the file, the line, the bad value
    // and its column.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "barovane-cli: " + bad + ": line 3: \"19x\" in column \"Psat(kPa)\" is not a number\n");
    EXPECT_TRUE(refused.out.empty());
    // No output file may be created on refusal.
    EXPECT_FALSE(std::ifstream(output).good());
    std::remove(path.c_str());
    std::remove(bad.c_str());
}

// --overlays: the doubtful range beside the library's vapour pressure where it
// has one (none for methane), and the user's own points with their file named.
TEST(MeasuredOverlays, DoubtfulRangeAndTheUsersPointsInTheJson) {
    const std::vector<std::string> isochore = {"--type", "T-P", "--vin", "0.5", "--tinit", "300", "--tfin", "600",
                                               "--div", "30", "--format", "json", "--overlays"};
    // head is taken by value, so each call appends tail to a fresh copy.
    const auto with = [&](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return run(head);
    };
    const CliResult decane = with({"--substance", "n-decane"}, isochore);
    ASSERT_EQ(decane.status, 0) << decane.err;
    const std::size_t correlation = decane.out.find("\"correlation\":{");
    ASSERT_NE(correlation, std::string::npos);
    // The doubtful limit must sit inside the correlation object.
    EXPECT_NE(decane.out.find("\"doubtful\":{\"above\":488.6", correlation), std::string::npos)
        << decane.out.substr(correlation, 300);
    EXPECT_NE(decane.out.find("\"reason\":\"the vapour-pressure correlation reaches 0.50 Pc", correlation),
              std::string::npos);
    // In the units asked for.
    const CliResult celsius = with({"--substance", "n-decane", "--temperature-unit", "degC"}, isochore);
    // 488.6 K − 273.15 = 215.45 °C, printed with the prefix 215.4.
    EXPECT_NE(celsius.out.find("\"doubtful\":{\"above\":215.4"), std::string::npos);
    const CliResult methane = with({"--substance", "methane", "--tinit", "100", "--tfin", "200"},
                                   {"--type", "T-P", "--vin", "0.1", "--div", "30", "--format", "json", "--overlays"});
    ASSERT_EQ(methane.status, 0) << methane.err;
    // Methane has no doubtful range, and without --measured there is no measured object.
    EXPECT_EQ(methane.out.find("\"doubtful\""), std::string::npos);
    EXPECT_EQ(methane.out.find("\"measured\""), std::string::npos);

    const std::string path = testing::TempDir() + "decane_points.csv";
    // Pressures are in bar and densities in kg/m3, and the second row has no density.
    std::ofstream(path) << "T(K),Psat(bar),rhoL(kg/m3)\n400,0.2,650\n450,0.7,\n";
    const CliResult mine = with({"--substance", "n-decane", "--measured", path}, isochore);
    ASSERT_EQ(mine.status, 0) << mine.err;
    const std::size_t measured = mine.out.find("\"measured\":{\"source\":\"decane_points.csv\",");
    ASSERT_NE(measured, std::string::npos) << mine.out.substr(mine.out.size() - 400);
    const std::string points = mine.out.substr(measured);
    EXPECT_EQ(member(points, "T"), "[400,450]");
    // substr(1) skips the '[' of the array. 0.2 bar is 0.2e5/101325 ≈ 0.1974 atm.
    EXPECT_NEAR(std::stod(member(points, "P").substr(1)), 0.2e5 / 101325, 1e-12);
    // The molar mass over 650 kg/m3; no value where the file has none.
    const std::string V = member(points, "Vliq");
    // The expected liquid volume is the library's molar mass divided by the file's 650.
    EXPECT_NEAR(std::stod(V.substr(1)), SubstanceLibrary::builtin().find("n-decane")->molarMass / 650, 1e-12) << V;
    // The row without a density gives null in place of a volume.
    EXPECT_EQ(V.substr(V.find(',')), ",null]");
    // Without --overlays or --draw measured, --measured has nothing to go with.
    const CliResult alone = run({"--substance", "n-decane", "--measured", path, "--type", "V-P", "--tin", "400",
                                 "--pinit", "0.1", "--pfin", "5", "--div", "10"});
    // --measured with a plain run is a usage error with exit status 2.
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err.substr(0, alone.err.find('\n')),
              "barovane-cli: option --measured goes with --draw measured, --overlays or --against-measured");
    std::remove(path.c_str());
}

}  // namespace
