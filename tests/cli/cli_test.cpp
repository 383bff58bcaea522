// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_core.h"
#include "cli_run.h"
#include "data_file.h"
#include "json_text.h"
#include "phase_envelope.h"
#include "run_driver.h"
#include "vapour_pressure_curve.h"

namespace fs = std::filesystem;

namespace {

// Methane: Tc 190.6 K, Pc 45.4 atm, w 0.011.
const std::vector<std::string> methane = {"--tc", "190.6", "--pc", "45.4", "--w", "0.011", "--name", "methane"};
const std::vector<std::string> isotherm = {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "20"};

// Builds the RunInputs that `methane` plus "--div 20" should produce on the command line, so a
// test can compare the program's output against RunDiagram run directly. The values here must
// match the `methane` vector. The caller sets the type's constant and range.
RunInputs methaneInputs(int type) {
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = "methane";
    in.Tc = 190.6;
    in.Pc = 45.4;
    in.w = 0.011;
    in.div = 20;
    return in;
}

// Just enough JSON to check what the program writes: objects keep key order.
struct Json {
    // Kind stays Null for the JSON literal null, because the parser returns a default-built Json
    // for it.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    double number = 0;
    // Holds a string's unescaped contents, "true" or "false" for a Bool, and the raw token of a
    // Number. Tests compare number text such as "304.21" to pin the exact printed digits, not just
    // the value.
    std::string text;
    // Parallel to items for an Object, so keys[i] names items[i]. An Array leaves keys empty.
    // Duplicate keys are kept in order.
    std::vector<std::string> keys;
    std::vector<Json> items;

    // Linear search that returns the first item with the key. On an Array, keys is empty, so it
    // throws out_of_range for any key.
    const Json& at(const std::string& key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return items[i];
        }
        throw std::out_of_range("no key " + key);
    }
};

// Recursive-descent reader over a string_view that must outlive the parser. It never skips
// whitespace, so it accepts only compact text. This is why every caller strips the program's
// trailing newline before parsing.
class JsonParser {
public:
    explicit JsonParser(std::string_view s) : s_(s) {}

    // Parses one value and requires it to use up the whole input. For example, "{}\n" fails with
    // "text after the value at byte 2".
    Json document() {
        Json v = value();
        if (pos_ != s_.size()) fail("text after the value");
        return v;
    }

private:
    // The byte offset in the message points at where reading stopped.
    [[noreturn]] void fail(const std::string& what) {
        throw std::runtime_error(what + " at byte " + std::to_string(pos_));
    }
    // Past the end, this returns '\0', which matches none of the characters the loops wait for. An
    // object or array that is cut short therefore fails on the next expect or number check.
    char peek() { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    // Consumes exactly the one character c, otherwise fails.
    void expect(char c) {
        if (peek() != c) fail(std::string("expected ") + c);
        ++pos_;
    }

    // Chooses the kind from the first character alone. Anything not recognised is read as a
    // number.
    Json value() {
        Json v;
        const char c = peek();
        if (c == '{') {
            v.kind = Json::Object;
            ++pos_;
            while (peek() != '}') {
                // A comma is required before every member except the first. For "{\"a\":1,}", the
                // comma is accepted, then string() finds '}' instead of '"' and fails.
                if (!v.keys.empty()) expect(',');
                v.keys.push_back(string());
                expect(':');
                v.items.push_back(value());
            }
            // Skips the closing brace that ended the loop.
            ++pos_;
        } else if (c == '[') {
            v.kind = Json::Array;
            ++pos_;
            while (peek() != ']') {
                // Same comma rule as objects. A trailing comma fails because value() then reads
                // ']' as an empty number.
                if (!v.items.empty()) expect(',');
                v.items.push_back(value());
            }
            ++pos_;
        } else if (c == '"') {
            v.kind = Json::String;
            v.text = string();
        } else if (s_.substr(pos_, 4) == "null") {
            pos_ += 4;
        } else if (s_.substr(pos_, 4) == "true" || s_.substr(pos_, 5) == "false") {
            v.kind = Json::Bool;
            v.text = s_[pos_] == 't' ? "true" : "false";
            pos_ += v.text.size();
        } else {
            v.kind = Json::Number;
            // The token is the longest run of number-like characters. For "0.1,", the token is
            // "0.1" and reading stops at ','. Text such as "nan" or "inf" gives an empty token and
            // fails, so a non-finite value can only pass as null.
            const std::size_t end = s_.find_first_not_of("+-.0123456789eE", pos_);
            v.text = std::string(s_.substr(pos_, end - pos_));
            char* stop = nullptr;
            v.number = std::strtod(v.text.c_str(), &stop);
            // strtod must consume the whole token: "1-2" stops at '-' and "1e" stops at 'e', and
            // both fail. A leading '+' is refused because JSON has no such form.
            if (v.text.empty() || *stop != '\0' || v.text[0] == '+') fail("bad number");
            pos_ = end;
        }
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        while (peek() != '"') {
            char c = s_[pos_++];
            // Raw bytes below 0x20 are refused, so a parsed document proves the writer escaped
            // them. Bytes of 0x80 and above pass through unchanged, which lets UTF-8 names
            // round-trip.
            if (static_cast<unsigned char>(c) < 0x20) fail("raw control character");
            if (c == '\\') {
                c = s_[pos_++];
                if (c == 'u') {
                    out += static_cast<char>(std::stoi(std::string(s_.substr(pos_, 4)), nullptr, 16));
                    pos_ += 4;
                    continue;
                }
                if (c != '"' && c != '\\') fail("unexpected escape");
            }
            out += c;
        }
        // Steps over the closing quote.
        ++pos_;
        return out;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Each case must exit with ExitUsage, write nothing to standard output, and start standard error
// with the problem. The usage text must follow somewhere, and the --output file must not appear.
// The pid in the folder name keeps concurrent test processes apart.
TEST(CliUsage, RefusesBadCommandLinesWithoutWritingAnything) {
    const fs::path dir = fs::temp_directory_path() / ("cli-usage-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "out.csv").string();
    // Appended to every case, so any command that wrote before refusing would leave this file
    // behind.
    const std::vector<std::string> output = {"--output", file};

    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {{}, "missing option --type"},
        {methane + isotherm + std::vector<std::string>{"--colour", "red"}, "unknown option \"--colour\""},
        {methane + isotherm + std::vector<std::string>{"extra"}, "unexpected argument \"extra\""},
        {methane + isotherm + std::vector<std::string>{"--format"}, "option --format needs a value"},
        {std::vector<std::string>{"--tc", "--pc", "45.4"} + isotherm, "option --tc needs a value"},
        {methane + isotherm + std::vector<std::string>{"--tc", "200"}, "option --tc given twice"},
        // "--name=value" is "--name value"; the end of options is not taken.
        {methane + isotherm + std::vector<std::string>{"--tc=200"}, "option --tc given twice"},
        {methane + isotherm + std::vector<std::string>{"--", "--tc", "200"}, "unknown option \"--\""},
        {{"--list-substances=meth"}, "unknown option \"--list-substances=meth\""},
        {{"--type", "P-V", "--tc", "1"}, "--type: unknown data type \"P-V\""},
        {methane + isotherm + std::vector<std::string>{"--format", "xml"}, "--format: unknown format \"xml\""},
        {methane + isotherm + std::vector<std::string>{"--overlays"},
         "--overlays: overlays are written only with --format json"},
        {methane + isotherm + std::vector<std::string>{"--overlays", "--format", "json", "--overlays"},
         "option --overlays given twice"},
        {methane + isotherm + std::vector<std::string>{"--pin", "3"}, "option --pin does not belong to data type V-P"},
        {methane + std::vector<std::string>{"--type", "V-T", "--pin", "3", "--vin", "1", "--tinit", "1", "--tfin", "2",
                                            "--div", "2"},
         "option --vin does not belong to data type V-T"},
        {methane + std::vector<std::string>{"--type", "V-P", "--tin", "150", "--pinit", "1", "--div", "5"},
         "missing option --pfin"},
        {std::vector<std::string>{"--tc", "12,5", "--pc", "45.4", "--w", "0"} + isotherm,
         "--tc: cannot read \"12,5\" as a number"},
        {std::vector<std::string>{"--tc", "190.6", "--pc", "45.4 atm atm", "--w", "0"} + isotherm,
         "--pc: \"45.4 atm atm\" has the unknown unit \"atm atm\""},
        {methane + std::vector<std::string>{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div",
                                            "10.0"},
         "--div: cannot read \"10.0\" as a whole number"},
        {methane + std::vector<std::string>{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div",
                                            "99999999999999999999"},
         "--div: cannot read \"99999999999999999999\" as a whole number"},
        {std::vector<std::string>{"--substance", "methnae"} + isotherm,
         "--substance: no substance named \"methnae\" in the library; close matches: Methane"},
        {std::vector<std::string>{"--substance", "unobtainium"} + isotherm,
         "--substance: no substance named \"unobtainium\" in the library (see --list-substances)"},
        {std::vector<std::string>{"--substance", "methane", "--tc", "1,5"} + isotherm,
         "--tc: cannot read \"1,5\" as a number"},
        {{"--list-substances", "meth", "--type", "V-P"}, "option --type does not go with --list-substances"},
        {{"--list-substances", "meth", "--format", "csv"}, "--format: unknown format \"csv\" for --list-substances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // The output pair comes last, so even cases refused on an earlier argument still carry an
        // output path.
        const CliResult r = runWith(c.args + output);
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.out, "");
        // If standard error has no newline, find returns npos and substr keeps the whole string.
        const std::string firstLine = r.err.substr(0, r.err.find('\n'));
        // starts_with rather than equality lets the line go on after the problem text.
        EXPECT_TRUE(firstLine.starts_with("barovane-cli: " + c.problem)) << firstLine;
        EXPECT_NE(r.err.find(cliUsage()), std::string::npos);
        EXPECT_FALSE(fs::exists(file));
    }
    // Cleanup runs once at the end. The EXPECTs above never stop the test early.
    fs::remove_all(dir);
}

TEST(CliUsage, HelpPrintsTheUsageAndSucceeds) {
    // --help is honoured even after a --type whose other options are missing. The usage goes to
    // standard output with a success status.
    const CliResult r = runWith({"--type", "V-P", "--help"});
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_TRUE(r.out.starts_with(cliUsage()));
    EXPECT_EQ(r.err, "");
}

TEST(CliRun, CsvIsTheExportedDataFile) {
    // The reference is the same V-P isotherm computed in-process.
    RunInputs in = methaneInputs(VP);
    in.Tin = 150;
    in.Pinit = 1;
    in.Pfin = 40;
    // RunDiagram writes to a stream; its text is collected here and ignored, since only the state
    // is compared.
    std::ostringstream quiet;
    const DiagramRun expected = RunDiagram(in, quiet);
    // ASSERT so the comparison below is made only against a successful run.
    ASSERT_EQ(expected.state.ErrorFlag, 0);

    const CliResult r = runWith(methane + isotherm);
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, dataFileText(VP, expected.state));
    EXPECT_EQ(runWith(methane + isotherm + std::vector<std::string>{"--format", "csv"}).out, r.out);
}

// Methane as the library gives it: Tc 190.56 K, Pc 4599000 Pa = 45.3886 atm, w 0.011.
TEST(CliSubstance, TakesTheLibrarysValuesWhichExplicitOptionsOverride) {
    // The library's methane typed out by hand. Each --substance key below (lower-case name,
    // library spelling, CAS number) must give byte-identical output in both formats.
    const std::vector<std::string> explicitMethane = {"--tc", "190.56", "--pc", "45.3886", "--w", "0.011",
                                                      "--name", "Methane"};
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        const std::vector<std::string> tail = isotherm + std::vector<std::string>{"--format", format};
        const CliResult typed = runWith(explicitMethane + tail);
        ASSERT_EQ(typed.status, ExitOk);
        for (const char* key : {"methane", "Methane", "74-82-8"}) {
            SCOPED_TRACE(key);
            const CliResult r = runWith(std::vector<std::string>{"--substance", key} + tail);
            EXPECT_EQ(r.status, ExitOk);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, typed.out);
        }
    }

    // The explicit --tc and --name win over the library. The --pc and --w left out come from the
    // library, which is shown by equality with the fully typed command.
    const CliResult overridden =
        runWith(std::vector<std::string>{"--substance", "methane", "--tc", "191", "--name", "CH4"} + isotherm);
    const CliResult typed = runWith(std::vector<std::string>{"--tc", "191", "--pc", "45.3886", "--w", "0.011",
                                                             "--name", "CH4"} + isotherm);
    EXPECT_EQ(overridden.status, ExitOk);
    EXPECT_EQ(overridden.out, typed.out);
    // Water is asked for in lower case with only --w overridden; the written name still takes the
    // library's spelling.
    const std::string water =
        runWith(std::vector<std::string>{"--substance", "water", "--w", "0.3", "--format", "json"} + isotherm).out;
    // The last byte is dropped because the parser does not skip the trailing newline.
    const Json json = JsonParser(std::string_view(water).substr(0, water.size() - 1)).document();
    EXPECT_EQ(json.at("name").text, "Water");  // the library's spelling
}

TEST(CliSubstance, ListsMatchingCompoundsAsTextOrJson) {
    // The text listing is a header line starting with "name ", followed by one row per match.
    const CliResult text = runWith({"--list-substances", "meth"});
    EXPECT_EQ(text.status, ExitOk);
    EXPECT_EQ(text.err, "");
    std::istringstream lines(text.out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_TRUE(header.starts_with("name ")) << header;
    // Columns: name, molecular formula, structure, CAS, Tc, Pc, w, correlation; best match first.
    std::istringstream fields(first);
    // Splitting on whitespace works here only because no field of the methane row contains a
    // space.
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
    EXPECT_EQ(words, (std::vector<std::string>{"Methane", "CH4", "CH4", "74-82-8", "190.56", "45.3886", "0.011", "yes"}));

    // "carbon dioxide" reaches the program as one argument holding a space, and exactly one
    // compound must match it.
    const CliResult json = runWith({"--list-substances", "carbon dioxide", "--format", "json"});
    EXPECT_EQ(json.status, ExitOk);
    // The list is a JSON array of objects, and the output ends with a single newline after it
    // (checked on the next line).
    const Json list = JsonParser(json.out.substr(0, json.out.size() - 1)).document();
    EXPECT_EQ(json.out.back(), '\n');
    ASSERT_EQ(list.kind, Json::Array);
    ASSERT_EQ(list.items.size(), 1u);
    const Json& co2 = list.items[0];
    EXPECT_EQ(co2.keys,
              (std::vector<std::string>{"name", "formula", "structure", "cas", "Tc", "Pc", "w", "vapourPressure"}));
    EXPECT_EQ(co2.at("name").text, "Carbon dioxide");
    EXPECT_EQ(co2.at("formula").text, "CO2");  // as the window shows it
    EXPECT_EQ(co2.at("structure").text, "OCO");
    EXPECT_EQ(co2.at("cas").text, "124-38-9");
    // Tc, Pc and w are compared as printed text, which fixes their digits. Pc is in atm, like the
    // --pc option.
    EXPECT_EQ(co2.at("Tc").text, "304.21");
    EXPECT_EQ(co2.at("Pc").text, "72.8645");
    EXPECT_EQ(co2.at("w").text, "0.223621");
    EXPECT_EQ(co2.at("vapourPressure").text, "true");

    const CliResult all = runWith({"--list-substances", "--format", "json"});
    EXPECT_EQ(all.status, ExitOk);
    // With no query text, the whole library is listed: 431 compounds.
    EXPECT_EQ(JsonParser(all.out.substr(0, all.out.size() - 1)).document().items.size(), 431u);

    // No match is a failed run, not a usage error. Standard error holds exactly one diagnostic
    // line in both formats.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--list-substances", "unobtainium"},
                                                 std::vector<std::string>{"--list-substances", "unobtainium",
                                                                          "--format", "json"}}) {
        const CliResult none = runWith(args);
        EXPECT_EQ(none.status, ExitRunFailed);
        EXPECT_EQ(none.err, "barovane-cli: no substance matches \"unobtainium\"\n");
    }
    // In JSON the empty result is still written, as an empty array.
    EXPECT_EQ(runWith({"--list-substances", "unobtainium", "--format", "json"}).out, "[]\n");
    // The text may look like a short option, or hold "=".
    for (const char* text : {"-qz", "-.5.", "q=z"}) {
        const CliResult none = runWith({"--list-substances", text, "--format", "text"});
        EXPECT_EQ(none.status, ExitRunFailed) << text;
        EXPECT_EQ(none.err, "barovane-cli: no substance matches \"" + std::string(text) + "\"\n");
    }
}

// One CLI JSON check per data type. label is the --type value, args are the type's options without
// --div and --format, and set puts the same values into RunInputs. scalars and arrays map JSON
// keys to RunState members through pointers to members, in the key order expected.
struct JsonCase {
    std::string label;
    std::vector<std::string> args;
    std::function<void(RunInputs&)> set;
    std::vector<std::pair<std::string, double RunState::*>> scalars;
    std::vector<std::pair<std::string, std::vector<double> RunState::*>> arrays;
};

// Keeps test names readable where the parameter is printed.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.label; }

class CliJson : public testing::TestWithParam<JsonCase> {};

// Every value must read back as the very double the computation left.
TEST_P(CliJson, HoldsTheRunsValuesInShortestRoundTripForm) {
    const JsonCase& c = GetParam();
    // The label picks the type constant; any label other than "V-P" or "V-T" gives TP.
    RunInputs in = methaneInputs(c.label == "V-P" ? VP : c.label == "V-T" ? VT : TP);
    c.set(in);
    std::ostringstream quiet;
    const RunState expected = RunDiagram(in, quiet).state;
    ASSERT_EQ(expected.ErrorFlag, 0);

    // "--div 20" here must match the div that methaneInputs sets.
    const CliResult r = runWith(methane + c.args + std::vector<std::string>{"--div", "20", "--format", "json"});
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.err, "");
    // The document must be followed by exactly one newline, which is stripped before parsing.
    ASSERT_TRUE(r.out.ends_with("}\n"));
    const Json doc = JsonParser(std::string_view(r.out).substr(0, r.out.size() - 1)).document();
    ASSERT_EQ(doc.kind, Json::Object);

    // The expected order is type, name, error, then the scalars with "twoPhase" slotted in right
    // after the first scalar (keys.size() is 4 just after it), then the arrays. For V-P: type,
    // name, error, T, twoPhase, Peq, Vliq, Vgas, Volume, Pressure. T-P has no scalars and so no
    // twoPhase key.
    std::vector<std::string> keys = {"type", "name", "error"};
    for (const auto& s : c.scalars) {
        keys.push_back(s.first);
        if (keys.size() == 4) keys.push_back("twoPhase");
    }
    for (const auto& a : c.arrays) keys.push_back(a.first);
    EXPECT_EQ(doc.keys, keys);
    EXPECT_EQ(doc.at("type").text, c.label);
    EXPECT_EQ(doc.at("name").text, "methane");
    // error is a number token, so its raw text "0" is compared.
    EXPECT_EQ(doc.at("error").text, "0");

    for (const auto& [key, field] : c.scalars) {
        SCOPED_TRACE(key);
        // Exact equality: the printed text, read back by strtod, must give the very double the run
        // computed.
        EXPECT_EQ(doc.at(key).number, expected.*field);
    }
    if (!c.scalars.empty()) {
        // Both scalar cases lie below the critical point (150 K < 190.6 K, 10 atm < 45.4 atm), so
        // a two-phase state exists.
        EXPECT_EQ(doc.at("twoPhase").text, "true");
    }
    for (const auto& [key, field] : c.arrays) {
        SCOPED_TRACE(key);
        const Json& array = doc.at(key);
        const std::vector<double>& values = expected.*field;
        // div 20 gives 21 points. The ASSERT stops the test before indexing if the array is
        // shorter.
        ASSERT_EQ(array.items.size(), 21u);
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(array.items[i].number, values[i]) << "index " << i << ", text " << array.items[i].text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachType, CliJson,
    testing::Values(
        JsonCase{"V-P",
                 {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40"},
                 [](RunInputs& in) { in.Tin = 150, in.Pinit = 1, in.Pfin = 40; },
                 {{"T", &RunState::T}, {"Peq", &RunState::Peq}, {"Vliq", &RunState::Vliq}, {"Vgas", &RunState::Vgas}},
                 {{"Volume", &RunState::Volume}, {"Pressure", &RunState::Pressure}}},
        JsonCase{"V-T",
                 {"--type", "V-T", "--pin", "10", "--tinit", "100", "--tfin", "250"},
                 [](RunInputs& in) { in.Pin = 10, in.Tinit = 100, in.Tfin = 250; },
                 {{"P", &RunState::P}, {"Teq", &RunState::Teq}, {"Vliq", &RunState::Vliq}, {"Vgas", &RunState::Vgas}},
                 {{"Volume", &RunState::Volume}, {"Temperature", &RunState::Temperature}}},
        JsonCase{"T-P",
                 {"--type", "T-P", "--vin", "0.1", "--tinit", "100", "--tfin", "250"},
                 [](RunInputs& in) { in.Vin = 0.1, in.Tinit = 100, in.Tfin = 250; },
                 {},
                 {{"Temperature", &RunState::Temperature},
                  {"Pressure", &RunState::Pressure},
                  {"Temperatureeq", &RunState::Temperatureeq},
                  {"Pressureeq", &RunState::Pressureeq}}}),
    [](const testing::TestParamInfo<JsonCase>& info) {
        // Test names cannot contain '-', so the character at index 1 is removed: "V-P" becomes
        // "VP".
        std::string name = info.param.label;
        name.erase(1, 1);
        return name;
    });

TEST(CliJsonText, EscapesTheNameAndWritesNonFiniteNumbersAsNull) {
    // jsonText is called directly on a hand-filled state. Volume is replaced by three values:
    // -infinity, 0.1 and -0.0.
    RunState state(2);
    state.Vliq = 0.05;
    state.Vgas = 2;
    state.T = std::numeric_limits<double>::quiet_NaN();
    state.Peq = std::numeric_limits<double>::infinity();
    state.Volume = {-std::numeric_limits<double>::infinity(), 0.1, -0.0};
    // The name mixes a quote, a backslash, a newline, two control bytes and a multi-byte UTF-8
    // letter.
    const std::string name = "a\"b\\c\nd\x01\x1f caf\xc3\xa9";
    const std::string text = jsonText(VP, name, state);
    EXPECT_NE(text.find(R"("name":"a\"b\\c\u000ad\u0001\u001f café")"), std::string::npos) << text;
    // NaN and infinity are both written as null. twoPhase stays true and sits right after T.
    EXPECT_NE(text.find(R"("T":null,"twoPhase":true,"Peq":null,)"), std::string::npos) << text;
    // -infinity becomes null, while -0.0 keeps its sign as "-0".
    EXPECT_NE(text.find(R"("Volume":[null,0.1,-0])"), std::string::npos) << text;
    const Json doc = JsonParser(std::string_view(text).substr(0, text.size() - 1)).document();
    // Parsing undoes the escapes, so the recovered name must equal the original bytes exactly.
    EXPECT_EQ(doc.at("name").text, name);
}

// Without a two-phase state the equilibrium values are placeholders (the
// critical point, volumes of 1): JSON says so and gives null for them, while
// the run's own constant stays.
TEST(CliJsonText, RunWithoutTwoPhaseStateHasNoEquilibriumValues) {
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string constant;  // as the run without a two-phase state writes it
        bool twoPhase;
    };
    // The threshold cases sit exactly at Tc (190.6) and Pc (45.4) and are expected to count as
    // having no two-phase state, like 250 K and 60 atm above them.
    const Case cases[] = {
        {"V-P supercritical", {"--type", "V-P", "--tin", "250", "--pinit", "5", "--pfin", "60"}, R"("T":250)", false},
        {"V-P at Tc", {"--type", "V-P", "--tin", "190.6", "--pinit", "5", "--pfin", "60"}, R"("T":190.6)", false},
        {"V-T above Pc", {"--type", "V-T", "--pin", "60", "--tinit", "100", "--tfin", "300"}, R"("P":60)", false},
        {"V-T at Pc", {"--type", "V-T", "--pin", "45.4", "--tinit", "100", "--tfin", "300"}, R"("P":45.4)", false},
        {"V-P saturated", {"--type", "V-P", "--tin", "150", "--pinit", "5", "--pfin", "60"}, "", true},
        {"V-T saturated", {"--type", "V-T", "--pin", "10", "--tinit", "100", "--tfin", "300"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = runWith(methane + c.args + std::vector<std::string>{"--div", "20", "--format", "json"});
        ASSERT_EQ(r.status, ExitOk) << r.err;
        // head is everything before the first array, which is the run's scalars.
        const std::string head = r.out.substr(0, r.out.find(",\"Volume\""));
        // args[1] is the --type value; it picks which equilibrium key the type writes.
        const std::string equilibrium = c.args[1] == "V-P" ? "Peq" : "Teq";
        if (c.twoPhase) {
            // With a two-phase state, the equilibrium key follows "twoPhase":true and no scalar is
            // null.
            EXPECT_TRUE(head.find(R"(,"twoPhase":true,")" + equilibrium + R"(":)") != std::string::npos) << head;
            EXPECT_EQ(head.find("null"), std::string::npos) << head;
        } else {
            // Without one, the constant keeps its number (for example "T":250), and the
            // equilibrium value and both volumes end the head as nulls in this order.
            EXPECT_TRUE(head.ends_with(c.constant + R"(,"twoPhase":false,")" + equilibrium +
                                       R"(":null,"Vliq":null,"Vgas":null)"))
                << head;
        }
    }
}

// Turns a JSON array into doubles so it can be compared with model vectors. Any item that is not a
// number, such as null, becomes NaN.
std::vector<double> numbers(const Json& array) {
    std::vector<double> values;
    for (const Json& item : array.items) {
        values.push_back(item.kind == Json::Number ? item.number : std::numeric_limits<double>::quiet_NaN());
    }
    return values;
}

// The overlays follow the run's own members, which stay byte for byte as
// they are without them, and read back as the very doubles of the model.
TEST(CliOverlays, FollowTheRunsValuesWithTheModelsEnvelope) {
    struct Case {
        std::string label;
        int type;
        std::string name;
        std::vector<std::string> args;
        std::function<void(RunInputs&)> set;
    };
    const std::vector<std::string> isochore = {"--type", "T-P", "--vin", "0.1", "--tinit", "100", "--tfin", "250"};
    const auto setIsochore = [](RunInputs& in) { in.Vin = 0.1, in.Tinit = 100, in.Tfin = 250; };
    const std::vector<Case> cases = {
        {"V-P below Tc", VP, "methane", {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40"},
         [](RunInputs& in) { in.Tin = 150, in.Pinit = 1, in.Pfin = 40; }},
        {"V-P above Tc", VP, "methane", {"--type", "V-P", "--tin", "200", "--pinit", "1", "--pfin", "40"},
         [](RunInputs& in) { in.Tin = 200, in.Pinit = 1, in.Pfin = 40; }},
        {"V-T", VT, "methane", {"--type", "V-T", "--pin", "10", "--tinit", "100", "--tfin", "250"},
         [](RunInputs& in) { in.Pin = 10, in.Tinit = 100, in.Tfin = 250; }},
        {"T-P of a library compound", TP, "methane", isochore, setIsochore},
        {"T-P of another name", TP, "my gas", isochore, setIsochore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The substance is typed out instead of using `methane`, so the --name can vary per case.
        const std::vector<std::string> args = std::vector<std::string>{"--tc", "190.6", "--pc", "45.4", "--w", "0.011",
                                                                       "--name", c.name} +
                                              c.args + std::vector<std::string>{"--div", "20", "--format", "json"};
        const CliResult plain = runWith(args);
        const CliResult r = runWith(args + std::vector<std::string>{"--overlays"});
        EXPECT_EQ(r.status, ExitOk);
        EXPECT_EQ(r.err, "");
        ASSERT_TRUE(plain.out.ends_with("}\n"));
        ASSERT_TRUE(r.out.ends_with("}\n"));
        // The overlay output must begin with the plain output minus its closing "}\n". The
        // overlays are added after the run's own members, which stay unchanged.
        EXPECT_TRUE(r.out.starts_with(plain.out.substr(0, plain.out.size() - 2)));

        RunInputs in = methaneInputs(c.type);
        in.Mname = c.name;
        c.set(in);
        std::ostringstream quiet;
        const DiagramRun run = RunDiagram(in, quiet);
        // The envelope is bounded by the largest volume of the run for V-P and V-T. T-P has no
        // volume array, so it stays unbounded. The expected overlay is traced in-process with the
        // same arguments, so the results must match exactly.
        double Vmax = std::numeric_limits<double>::infinity();  // L/mol
        if (c.type != TP) Vmax = *std::max_element(run.state.Volume.begin(), run.state.Volume.end());
        const auto env = TracePhaseEnvelope(run.substance, 400, Vmax);
        ASSERT_TRUE(env.has_value());

        const Json doc = JsonParser(std::string_view(r.out).substr(0, r.out.size() - 1)).document();
        // Expected keys: the plain run's keys, then critical, dome and spinodal; V-P adds loop and
        // areas, and T-P adds correlation.
        std::vector<std::string> keys = JsonParser(std::string_view(plain.out).substr(0, plain.out.size() - 1)).document().keys;
        for (const char* key : {"critical", "dome", "spinodal"}) keys.push_back(key);
        if (c.type == VP) keys.insert(keys.end(), {"loop", "areas"});
        if (c.type == TP) keys.push_back("correlation");
        ASSERT_EQ(doc.keys, keys);

        const Json& critical = doc.at("critical");
        EXPECT_EQ(critical.keys, (std::vector<std::string>{"T", "P", "V"}));
        EXPECT_EQ(critical.at("T").number, env->critical.T);
        EXPECT_EQ(critical.at("P").number, env->critical.P);
        EXPECT_EQ(critical.at("V").number, env->critical.V);
        const Json& dome = doc.at("dome");
        EXPECT_EQ(dome.keys, (std::vector<std::string>{"T", "P", "Vliq", "Vgas"}));
        EXPECT_EQ(numbers(dome.at("T")), env->T);
        EXPECT_EQ(numbers(dome.at("P")), env->P);
        EXPECT_EQ(numbers(dome.at("Vliq")), env->Vliq);
        EXPECT_EQ(numbers(dome.at("Vgas")), env->Vgas);
        const Json& spinodal = doc.at("spinodal");
        EXPECT_EQ(spinodal.keys, (std::vector<std::string>{"T", "Vliq", "Pliq", "Vgas", "Pgas"}));
        // The spinodal has no temperature list of its own; it shares the dome's temperatures.
        EXPECT_EQ(numbers(spinodal.at("T")), env->T);
        EXPECT_EQ(numbers(spinodal.at("Vliq")), env->spinodalVliq);
        EXPECT_EQ(numbers(spinodal.at("Pliq")), env->spinodalPliq);
        EXPECT_EQ(numbers(spinodal.at("Vgas")), env->spinodalVgas);
        EXPECT_EQ(numbers(spinodal.at("Pgas")), env->spinodalPgas);

        if (c.type == TP) {
            const Json& correlation = doc.at("correlation");
            EXPECT_EQ(correlation.keys, (std::vector<std::string>{"Temperature", "Pressure"}));
            // Only a name that MeasuredVapourPressure knows (here "methane") has a correlation.
            // "my gas" must give two empty arrays.
            const auto measured = MeasuredVapourPressure(c.name, 100, 250, 400);
            EXPECT_EQ(measured.has_value(), c.name == "methane");
            EXPECT_EQ(numbers(correlation.at("Temperature")), measured ? measured->Temperature : std::vector<double>{});
            EXPECT_EQ(numbers(correlation.at("Pressure")), measured ? measured->Pressure : std::vector<double>{});
        }
        // loop and areas are written only for V-P.
        if (c.type != VP) continue;
        const Json& loop = doc.at("loop");
        const Json& areas = doc.at("areas");
        EXPECT_EQ(loop.keys, (std::vector<std::string>{"Volume", "Pressure"}));
        EXPECT_EQ(areas.keys, (std::vector<std::string>{"above", "below"}));
        // The expected loop is traced from the run's own T, Peq, Vliq and Vgas and the envelope's
        // critical point.
        const auto expected = TraceIsothermLoop(run.substance, env->critical, run.state.T, run.state.Peq,
                                                run.state.Vliq, run.state.Vgas, 400);
        // Below Tc there is a loop with its two areas. At or above Tc, both arrays are empty and
        // both areas are null.
        if (in.Tin < in.Tc) {
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(numbers(loop.at("Volume")), expected->Volume);
            EXPECT_EQ(numbers(loop.at("Pressure")), expected->Pressure);
            EXPECT_EQ(areas.at("above").number, expected->above);
            EXPECT_EQ(areas.at("below").number, expected->below);
        } else {
            EXPECT_TRUE(loop.at("Volume").items.empty());
            EXPECT_TRUE(loop.at("Pressure").items.empty());
            EXPECT_EQ(areas.at("above").kind, Json::Null);
            EXPECT_EQ(areas.at("below").kind, Json::Null);
        }
    }
}

// JSON must be UTF-8: each broken piece of the name becomes one U+FFFD.
TEST(CliJsonText, NameBytesThatAreNotUtf8BecomeReplacementCharacters) {
    // Valid UTF-8 passes unchanged. A sequence cut short counts as one broken piece, while an
    // overlong form, a surrogate or a sequence above the range gives one replacement per byte, as
    // the counts show.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xFF", fffd},
        {"a\xC3", "a" + fffd},                       // cut short at the end
        {"\xE2\x82x", fffd + "x"},                   // cut short by an ASCII byte
        {"\xC0\xAF", fffd + fffd},                   // overlong form of '/'
        {"\xED\xA0\x80", fffd + fffd + fffd},         // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
        {"\x80\xC3\xA9\xBF", fffd + "\xC3\xA9" + fffd}, // stray continuation bytes
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(name));
        // RunState(1) is only a minimal state to write; the trailing comma in the search pins
        // where the name value ends.
        const std::string text = jsonText(VP, name, RunState(1));
        EXPECT_NE(text.find("\"name\":\"" + expected + "\","), std::string::npos) << text;
    }
}

// Inputs outside the model's domain: the run is refused; standard output
// still gets the data, an --output file is never created nor replaced.
TEST(CliRun, RefusedInputsExitWithOneAndTheDiagnosticLine) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // The whole of standard error is compared, including the number formatting: -3 is written as
    // "-3.0".
    const std::vector<Case> cases = {
        {{"--tc", "190.6", "--pc", "-3", "--w", "0.011"}, "Pc = -3.0: must be a positive number\n"},
        {methane + std::vector<std::string>{"--tin", "nan"}, "Tin = nan: must be a positive number\n"},
        {methane + std::vector<std::string>{"--div", "0"}, "div = 0: must be a whole number from 1 to 1000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The isotherm options that the case does not give itself.
        std::vector<std::string> args = c.args;
        // Adds each isotherm option pair the case does not give itself. The second case gives
        // --tin nan, so isotherm's --tin 150 is skipped, while --type, --pinit, --pfin and --div
        // are added.
        for (std::size_t i = 0; i < isotherm.size(); i += 2) {
            bool replaced = false;
            // Only even positions are compared, because those hold the option names.
            for (std::size_t j = 0; j < c.args.size(); j += 2) replaced = replaced || c.args[j] == isotherm[i];
            if (!replaced) args.insert(args.end(), {isotherm[i], isotherm[i + 1]});
        }
        for (const char* format : {"csv", "json"}) {
            const CliResult r = runWith(args + std::vector<std::string>{"--format", format});
            EXPECT_EQ(r.status, ExitRunFailed);
            EXPECT_EQ(r.err, c.line);
            // Even a refused run writes its CSV header to standard output.
            if (std::string(format) == "csv") {
                EXPECT_TRUE(r.out.starts_with("\xEF\xBB\xBFVolume(L),Pressure(atm)\n"));
            } else {
                // JSON reports the refusal as "error":1.
                EXPECT_NE(r.out.find("\"error\":1"), std::string::npos);
            }
            // "--output -" means standard output and must give the same bytes.
            EXPECT_EQ(runWith(args + std::vector<std::string>{"--format", format, "--output", "-"}).out, r.out);

            // For each format, the run is asked to write over an existing file and to a new path.
            // Both must fail without touching the disk and without writing to standard output.
            const fs::path dir = fs::temp_directory_path() / ("cli-refused-" + std::to_string(::getpid()));
            fs::create_directories(dir);
            std::ofstream(dir / "good.csv") << "a good earlier file\n";
            for (const fs::path& file : {dir / "good.csv", dir / "new.csv"}) {
                const CliResult toFile =
                    runWith(args + std::vector<std::string>{"--format", format, "--output", file.string()});
                EXPECT_EQ(toFile.status, ExitRunFailed);
                EXPECT_EQ(toFile.out, "");
                EXPECT_EQ(toFile.err, c.line);
            }
            std::ifstream in(dir / "good.csv");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a good earlier file\n");
            EXPECT_FALSE(fs::exists(dir / "new.csv"));
            // The folder is removed per format, so the next pass recreates good.csv with its
            // original content.
            fs::remove_all(dir);
        }
    }
}

// A folder of the test's own, with a snapshot of everything in it.
class CliOutput : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cli-output-XXXXXX").string();
        // mkdtemp fills in the X's of pattern in place and creates a unique folder. A failing
        // ASSERT in SetUp stops the test body from running.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Owner rights are restored first, because a test may leave the folder read-only and
        // remove_all would then fail.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    // Binary mode, so bytes are written and read back exactly as given.
    static void writeText(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Maps each relative path to its contents, or "<folder>" for a directory. Comparing two
    // snapshots catches any file created, removed or changed, including a leftover temporary.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(entry.path(), dir_).string();
            files[name] = entry.is_directory() ? "<folder>" : readText(entry.path());
        }
        return files;
    }

    fs::path dir_;
};

TEST_F(CliOutput, ReplacesTheFileWholeAndLeavesNoTemporary) {
    const fs::path file = dir_ / "methane(V-P).csv";
    writeText(file, "old content that is longer than nothing\n");
    // Writing to an existing file prints nothing on either stream.
    const CliResult r = runWith(methane + isotherm + std::vector<std::string>{"--output", file.string()});
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    const CliResult toStdout = runWith(methane + isotherm);
    // The folder must hold only the target, with exactly the bytes of a standard-output run: the
    // old content is gone and no temporary is left.
    EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"methane(V-P).csv", toStdout.out}}));

    // Permissions of an ordinary new file, not the temporary's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mode bits must be 0666 less the umask; with umask 022, for example, that is 0644.
    // umask(0) followed by restoring it is the only way to read the current mask.
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// name selects the setup branch in the test and also becomes the test name.
struct FailureCase {
    std::string name;
    std::string reason;  // strerror text
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Combines the folder fixture with a FailureCase parameter.
class CliOutputFailure : public CliOutput, public testing::WithParamInterface<FailureCase> {};

TEST_P(CliOutputFailure, LeavesTheExistingFileUntouched) {
    const FailureCase& c = GetParam();
    fs::path target = dir_ / "out.json";
    writeText(target, "{\"previous\":true}\n");
    // Saved so the file-size limit can be put back after the run.
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);

    if (c.name == "ReadOnlyFolder") {
        // Only read and search rights are left, so nothing can be created in the folder. A user
        // whom permissions do not bind (such as root) would still write, so the test is skipped.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    } else if (c.name == "WriteCutShort") {
        // Ignoring SIGXFSZ makes a write past the limit fail with "File too large" instead of
        // ending the process. The limit applies to the whole test process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = oldLimit;
        small.rlim_cur = 100;  // bytes; the output is far longer
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    } else if (c.name == "TargetIsAFolder") {
        // The target is a directory with a file inside; both must survive.
        target = dir_ / "sub";
        fs::create_directory(target);
        writeText(target / "keep", "kept");
    } else if (c.name == "MissingFolder") {
        // The parent folder does not exist.
        target = dir_ / "nowhere" / "out.json";
    }
    // Taken after the setup, so only changes made by the run show up.
    const auto before = snapshot();

    const CliResult r = runWith(methane + isotherm +
                                std::vector<std::string>{"--format", "json", "--output", target.string()});
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);

    EXPECT_EQ(r.status, ExitRunFailed);
    EXPECT_EQ(r.out, "");
    // The message gives the target path and the system's reason for the failure.
    EXPECT_EQ(r.err, "barovane-cli: cannot write " + target.string() + ": " + c.reason + "\n");
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Failures, CliOutputFailure,
                         testing::Values(FailureCase{"ReadOnlyFolder", "Permission denied"},
                                         FailureCase{"WriteCutShort", "File too large"},
                                         FailureCase{"TargetIsAFolder", "Is a directory"},
                                         FailureCase{"MissingFolder", "No such file or directory"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A family on the command line against the single runs of its values.
struct FamilyCase {
    // The type's options with the constant given as a list: a comma list (spaces around items are
    // accepted, as "150, 170" shows) or a range such as "10:30:3", meaning three values from 10 to
    // 30.
    std::vector<std::string> args;  // the type's options, the constant as a list
    const char* constant;           // its option
    // The single values the list should expand to, in order.
    std::vector<std::string> values;
    // The family CSV header, with the constant's column first.
    const char* header;
};

TEST(CliFamily, EachMemberIsTheSingleRunBitForBitInJsonAndCsv) {
    const FamilyCase cases[] = {
        {{"--type", "V-P", "--tin", "150, 170,190.6,200", "--pinit", "5", "--pfin", "60", "--div", "30"},
         "--tin", {"150", "170", "190.6", "200"}, "Temperature(K),Volume(L),Pressure(atm)"},
        {{"--type", "V-T", "--pin", "10:30:3", "--tinit", "100", "--tfin", "250", "--div", "25"},
         "--pin", {"10", "20", "30"}, "Pressure(atm),Volume(L),Temperature(K)"},
        {{"--type", "T-P", "--vin", "0.3,0.08", "--tinit", "100", "--tfin", "250", "--div", "12"},
         "--vin", {"0.3", "0.08"}, "Volume(L),Temperature(K)"},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // Copies the family's options with the constant's value replaced by one value, giving the
        // matching single run.
        const auto single = [&](const std::string& value, const char* format) {
            std::vector<std::string> args = c.args;
            for (std::size_t i = 0; i + 1 < args.size(); ++i) {
                if (args[i] == c.constant) args[i + 1] = value;
            }
            return runWith(methane + args + std::vector<std::string>{"--format", format});
        };

        const CliResult json = runWith(methane + c.args + std::vector<std::string>{"--format", "json"});
        ASSERT_EQ(json.status, ExitOk) << json.err;
        // Expected family JSON: "[\n", then each single run's object without its newline, joined
        // by ",\n", then "]\n".
        std::string expected = "[\n";
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            const CliResult one = single(c.values[k], "json");
            ASSERT_EQ(one.status, ExitOk);
            expected += one.out.substr(0, one.out.size() - 1) + (k + 1 < c.values.size() ? ",\n" : "\n");
        }
        EXPECT_EQ(json.out, expected + "]\n");

        const CliResult csv = runWith(methane + c.args);
        ASSERT_EQ(csv.status, ExitOk) << csv.err;
        // rfind(..., 0) == 0 checks that the output starts with the marker bytes and the family
        // header.
        EXPECT_EQ(csv.out.rfind(std::string("\xEF\xBB\xBF") + c.header, 0), 0u) << csv.out.substr(0, 80);
        // Every row of a single run's data file stands behind its value, in order.
        std::size_t at = csv.out.find('\n') + 1;
        for (const std::string& value : c.values) {
            const CliResult one = single(value, "csv");
            // Each single run's CSV without its header row. Each of its rows must equal a family
            // row after that row's first comma.
            std::string rows = one.out.substr(one.out.find('\n') + 1);
            std::istringstream lines(rows);
            for (std::string line; std::getline(lines, line);) {
                const std::size_t end = csv.out.find('\n', at);
                const std::string row = csv.out.substr(at, end - at);
                EXPECT_EQ(row.substr(row.find(',') + 1), line);
                // The first field is compared as a number, since its printed form may differ from
                // the value text.
                EXPECT_DOUBLE_EQ(std::stod(row.substr(0, row.find(','))), std::stod(value));
                at = end + 1;
            }
        }
        // Every family row must have been matched, with none left over.
        EXPECT_EQ(at, csv.out.size());
    }
}

TEST(CliFamily, RefusedListsAndValuesRunNothing) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* line;  // the first line of the standard error
    };
    // Text that cannot be read is a usage error; lists or values the model refuses are a failed
    // run. In both cases nothing is run and standard output stays empty. For the fourth case, div
    // 1000000 gives 1000001 points per run, and 6 runs give 6000006, which is above 5000000.
    const Case cases[] = {
        {{"--type", "V-P", "--tin", "150,-5", "--pinit", "5", "--pfin", "60", "--div", "10"}, ExitRunFailed,
         "barovane-cli: the family was not run: Tin = -5.0: must be a positive number (a comma separates the values of a "
         "list; the decimal separator is '.')"},
        {{"--type", "V-P", "--tin", "150,", "--pinit", "5", "--pfin", "60", "--div", "10"}, ExitUsage,
         "barovane-cli: --tin: \"150,\" has an item that is not a number (a comma separates the values of a list; the "
         "decimal separator is '.')"},
        {{"--type", "V-P", "--tin", "150:200:0", "--pinit", "5", "--pfin", "60", "--div", "10"}, ExitUsage,
         "barovane-cli: --tin: \"150:200:0\" is a range of fewer than 2 values"},
        {{"--type", "V-P", "--tin", "150:200:6", "--pinit", "5", "--pfin", "60", "--div", "1000000"}, ExitRunFailed,
         "barovane-cli: the family was not run: 6 runs of div = 1000000 hold 6000006 points: a family holds at most "
         "5000000"},
        {{"--type", "V-P", "--tin", "150:inf:3", "--pinit", "5", "--pfin", "60", "--div", "10"}, ExitUsage,
         "barovane-cli: --tin: \"150:inf:3\" is a range whose ends or step are not finite"},
        // Only the data type's constant takes a list.
        {{"--type", "V-P", "--tin", "150", "--pinit", "5,6", "--pfin", "60", "--div", "10"}, ExitUsage,
         "barovane-cli: --pinit: cannot read \"5,6\" as a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CliResult r = runWith(methane + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.line);
    }
}

// On a terminal the runs of a list are said before they run: a decimal
// comma read as a list shows; a script's standard error stays as it was.
TEST(CliFamily, TerminalIsToldTheRunsFirst) {
    // "150,5" is a decimal-comma slip that reads as two runs, at 150 K and 5 K. The data goes to
    // /dev/null.
    const std::vector<std::string> args = methane + std::vector<std::string>{
        "--type", "V-P", "--tin", "150,5", "--pinit", "5", "--pfin", "60", "--div", "10", "--output", "/dev/null"};
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    // runCli is called directly with a fourth argument of true, unlike runWith. Its status is not
    // checked here.
    runCli(views, out, err, true);
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "barovane-cli: 2 runs: 150 K, 5 K");
    // Through runWith, without that argument, no runs line appears.
    EXPECT_EQ(runWith(args).err.find("runs:"), std::string::npos);
}

}  // namespace
