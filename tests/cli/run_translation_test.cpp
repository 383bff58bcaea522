// SPDX-License-Identifier: GPL-3.0-or-later
// A volume translation with the overlays and with families: volumes move by
// -c, pressures, temperatures and areas stay bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"

namespace {

// The text of a JSON member's value, as written, from `from` on: a number or
// an array of numbers.
std::string member(const std::string& json, const std::string& key, std::size_t from = 0) {
    // The first match at or after `from` wins, so the caller picks the object to search by the
    // offset it passes.
    const std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return "absent";
    // Skips the quote, the key, the closing quote and the colon: for key "P" the pattern "\"P\":"
    // is 4 characters long, and the value starts 4 past `at`.
    const std::size_t start = at + key.size() + 3;
    // An array runs up to and including its ']'; a number runs to the next ',' or '}'. So
    // {"c":-0.004,"x":1} gives "-0.004". The output is expected to have no spaces after the colon.
    const std::size_t end = json[start] == '[' ? json.find(']', start) + 1 : json.find_first_of(",}", start);
    return json.substr(start, end - start);
}

// The member of an object member: "dome" then "Vliq".
std::string inner(const std::string& json, const std::string& object, const std::string& key) {
    // The key is searched from the start of "object":{, so its first occurrence after that point
    // is returned.
    const std::size_t at = json.find("\"" + object + "\":{");
    return at == std::string::npos ? "absent" : member(json, key, at);
}

// Takes the text of a number or of a bracketed array, strips the brackets and converts each
// comma-separated piece with stod. "[]" gives an empty vector.
std::vector<double> numbers(std::string text) {
    std::vector<double> out;
    if (text.starts_with('[')) text = text.substr(1, text.size() - 2);
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t comma = text.find(',', from);
        out.push_back(std::stod(text.substr(from, comma - from)));
        // The last piece has no comma after it; substr with npos as the length has already taken
        // the rest of the text.
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

// Every value of `shifted` is that of `plain` less c, to the last bit.
void expectMovedBy(const std::string& plain, const std::string& shifted, double c, const std::string& what) {
    const std::vector<double> a = numbers(plain), b = numbers(shifted);
    // Equal sizes are needed to pair the values, and a non-empty list makes sure something is
    // compared at all.
    ASSERT_EQ(a.size(), b.size()) << what;
    ASSERT_FALSE(a.empty()) << what;
    // The comparison is exact, not within a tolerance: the shifted value must equal the plain one
    // minus c as a double.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], a[i] - c) << what << " [" << i << "]";
}

// Shared tail of the commands: methane, JSON output and the overlay objects.
const std::vector<std::string> methane{"--substance", "methane", "--format", "json", "--overlays"};

// Each type is run with and without "--translation peneloux". Each listed unchanged member must be
// present and textually identical in both outputs. Each moved member must equal its untranslated
// value less c.
TEST(TranslatedOverlays, VolumesMoveEverythingElseStays) {
    const struct {
        std::vector<std::string> args;
        // An empty object name means a top-level member, searched from the start of the output.
        std::vector<std::pair<std::string, std::string>> unchanged;  // object ("" for the run), member
        std::vector<std::pair<std::string, std::string>> moved;
    } cases[] = {
        {{"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "30"},
         {{"", "Pressure"}, {"", "Peq"}, {"dome", "P"}, {"dome", "T"}, {"critical", "P"}, {"critical", "T"},
          {"spinodal", "Pliq"}, {"loop", "Pressure"}, {"areas", "above"}, {"areas", "below"}},
         {{"", "Volume"}, {"", "Vliq"}, {"", "Vgas"}, {"dome", "Vliq"}, {"dome", "Vgas"}, {"critical", "V"},
          {"spinodal", "Vliq"}, {"spinodal", "Vgas"}, {"loop", "Volume"}}},
        {{"--type", "V-T", "--pin", "10", "--tinit", "100", "--tfin", "250", "--div", "30"},
         {{"", "Temperature"}, {"", "Teq"}, {"dome", "T"}, {"critical", "T"}},
         {{"", "Volume"}, {"", "Vliq"}, {"dome", "Vgas"}, {"critical", "V"}}},
        {{"--type", "T-P", "--vin", "0.05", "--tinit", "120", "--tfin", "250", "--div", "30"},
         {{"", "Temperatureeq"}, {"", "Pressureeq"}, {"dome", "P"}, {"critical", "P"}, {"correlation", "Pressure"}},
         {{"dome", "Vliq"}, {"critical", "V"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliResult none = runWith(c.args + methane);
        ASSERT_EQ(none.status, ExitOk) << none.err;
        const CliResult shifted = runWith(c.args + methane + std::vector<std::string>{"--translation", "peneloux"});
        ASSERT_EQ(shifted.status, ExitOk) << shifted.err;
        // c is read from the translated run's own "translation" object. With c negative, V - c is
        // larger: c = -0.005 turns 0.1 into 0.105.
        const double shift = std::stod(inner(shifted.out, "translation", "c"));
        EXPECT_LT(shift, 0);  // methane's Peneloux shift
        const auto value = [](const std::string& json, const std::pair<std::string, std::string>& at) {
            return at.first.empty() ? member(json, at.second) : inner(json, at.first, at.second);
        };
        for (const auto& at : c.unchanged) {
            // Requiring the member in the plain run keeps two "absent" results from counting as
            // equal.
            EXPECT_NE(value(none.out, at), "absent") << at.first << "." << at.second;
            EXPECT_EQ(value(shifted.out, at), value(none.out, at)) << at.first << "." << at.second;
        }
        for (const auto& at : c.moved) expectMovedBy(value(none.out, at), value(shifted.out, at), shift, at.first + "." + at.second);
    }
}

// A comma list in --tin or --vin makes a family. Each member's single-run JSON, run with the same
// translation, must appear byte for byte inside the family's output.
TEST(TranslatedFamilies, EachMemberIsTheSingleRunWithTheSameShift) {
    const struct {
        std::vector<std::string> family;
        std::vector<std::vector<std::string>> members;
    } cases[] = {
        {{"--type", "V-P", "--tin", "120,150", "--pinit", "1", "--pfin", "40", "--div", "20"},
         {{"--type", "V-P", "--tin", "120", "--pinit", "1", "--pfin", "40", "--div", "20"},
          {"--type", "V-P", "--tin", "150", "--pinit", "1", "--pfin", "40", "--div", "20"}}},
        // A typed volume is real: each member runs at its own Vin + c.
        {{"--type", "T-P", "--vin", "0.05,0.2", "--tinit", "120", "--tfin", "250", "--div", "20"},
         {{"--type", "T-P", "--vin", "0.05", "--tinit", "120", "--tfin", "250", "--div", "20"},
          {"--type", "T-P", "--vin", "0.2", "--tinit", "120", "--tfin", "250", "--div", "20"}}},
    };
    // The "fitted" translation is used here, where the overlay tests above use "peneloux".
    const std::vector<std::string> translated{"--substance", "methane", "--translation", "fitted"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family[1]);
        const std::vector<std::string> json{"--format", "json"};
        const CliResult family = runWith(c.family + translated + json);
        ASSERT_EQ(family.status, ExitOk) << family.err;
        for (const auto& one : c.members) {
            const CliResult single = runWith(one + translated + json);
            ASSERT_EQ(single.status, ExitOk) << single.err;
            std::string object = single.out;
            object.pop_back();  // its line feed: the array's separator follows
            // A substring search: the family output must embed the single run's object unchanged.
            EXPECT_NE(family.out.find(object), std::string::npos) << object.substr(0, 200);
        }
        // The table too holds the translated volumes.
        const std::vector<std::string> csv{"--format", "csv"};
        const CliResult table = runWith(c.family + translated + csv);
        ASSERT_EQ(table.status, ExitOk) << table.err;
        // The translated table only has to differ from the same family run without --translation.
        EXPECT_NE(table.out, runWith(c.family + std::vector<std::string>{"--substance", "methane"} + csv).out);
    }
}

// Two pressures, 5 and 10, give a family of two members. Each member's overlays must carry a
// "translation" object, so the key must occur at least twice.
TEST(TranslatedRuns, AFamilysOverlaysHoldTheTranslationOfEachMember) {
    // One object per member, each with its translation.
    const CliResult family =
        runWith({"--type", "V-T", "--pin", "5,10", "--tinit", "100", "--tfin", "250", "--div", "10", "--substance",
                 "methane", "--translation", "peneloux", "--format", "json", "--overlays"});
    ASSERT_EQ(family.status, ExitOk) << family.err;
    // The first match is kept in `second`; searching again from one past it requires a further
    // occurrence.
    const std::size_t second = family.out.find("\"translation\"");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(family.out.find("\"translation\"", second + 1), std::string::npos);
    EXPECT_NE(family.out.find("\"dome\""), std::string::npos);
}

// One equation's translated view is the same wherever the command line writes
// it: its own run, and its run as another's rival, volumes, overlays and
// energies alike (the energies and the loop from the model's own volumes, not
// the shown ones).
TEST(TranslatedViews, AnEquationAloneAndAsARivalAgree) {
    // --properties adds the energies, which are compared below along with the volumes and
    // overlays.
    const std::vector<std::string> common{"--substance", "methane", "--format", "json", "--overlays",
                                          "--properties", "--translation", "peneloux"};
    const std::vector<std::string> types[] = {
        {"--type", "V-P", "--tin", "170", "--pinit", "1", "--pfin", "60", "--div", "12"},
        {"--type", "V-T", "--pin", "20", "--tinit", "120", "--tfin", "220", "--div", "12"},
        {"--type", "T-P", "--vin", "0.1", "--tinit", "150", "--tfin", "250", "--div", "12"},
    };
    const struct {
        const char* equation;
        const char* host;
    } cases[] = {{"srk", "pr"}, {"pr", "srk"}};
    for (const auto& type : types) {
        for (const auto& c : cases) {
            SCOPED_TRACE(type[1] + " " + c.equation + " beside " + c.host);
            const CliResult alone = runWith(type + common + std::vector<std::string>{"--eos", c.equation});
            const CliResult rival =
                runWith(type + common + std::vector<std::string>{"--eos", c.host, "--compare", c.equation});
            ASSERT_EQ(alone.status, ExitOk) << alone.err;
            ASSERT_EQ(rival.status, ExitOk) << rival.err;
            // Every later search in the rival output starts from this object, so the host's values
            // written earlier are skipped.
            const std::size_t at = rival.out.find(std::string("{\"equation\":\"") + c.equation + "\"");
            ASSERT_NE(at, std::string::npos);
            // Each key's first occurrence after the rival's object must match its first occurrence
            // in the run alone.
            for (const char* key : {"Volume", "Vliq", "Vgas", "Temperature", "Pressure", "c"})
                EXPECT_EQ(member(rival.out, key, at), member(alone.out, key)) << key;
            // The energies follow "reference"; the run's loop has a "Z" of its own before them.
            const std::size_t ownEnergies = alone.out.find("\"reference\":"), rivalEnergies = rival.out.find("\"reference\":", at);
            ASSERT_NE(rivalEnergies, std::string::npos);
            for (const char* key : {"Enthalpy", "Entropy", "Z", "LnFugacityCoefficient", "hLiq", "sGas"})
                EXPECT_EQ(member(rival.out, key, rivalEnergies), member(alone.out, key, ownEnergies)) << key;
            const std::pair<const char*, std::vector<const char*>> overlays[] = {
                {"critical", {"T", "P", "V"}},       {"dome", {"T", "P", "Vliq", "Vgas"}},
                {"spinodal", {"Vliq", "Pliq", "Vgas", "Pgas"}}, {"loop", {"Volume", "Pressure"}},
                {"areas", {"above", "below"}}};
            for (const auto& [object, keys] : overlays) {
                const std::string name = std::string("\"") + object + "\":{";
                const std::size_t own = alone.out.find(name), beside = rival.out.find(name, at);
                // An overlay must be present in both outputs or in neither; when it is absent from
                // both there is nothing to compare.
                ASSERT_EQ(own == std::string::npos, beside == std::string::npos) << object;
                if (own == std::string::npos) continue;
                for (const char* key : keys)
                    EXPECT_EQ(member(rival.out, key, beside), member(alone.out, key, own)) << object << " " << key;
            }
        }
    }
}

}  // namespace
