// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "chart_setup.h"
#include "figure_module.h"

namespace {

// Every part filled in, with values that do not survive a careless number text.
ChartSetup fullSetup() {
    // The values are chosen so that a lossy writer would fail: a quoted accented name, a Tin that
    // needs every digit, tiny and negative view bounds, and a tab in the title.
    ChartSetup s;
    RunInputs& in = s.inputs;
    in.TypeSelect = VP;
    // The quotes and the non-ASCII letters must be escaped on writing and read back unchanged.
    in.Mname = "Méthane \"1\"";
    in.Tc = 190.564;
    in.Pc = 45.3919;
    in.w = 0.0114984;
    // 1/7 + 150 has no short decimal form, so any rounding in the written number breaks the
    // equality checks.
    in.Tin = 1.0 / 7 + 150;
    in.Pinit = 5;
    in.Pfin = 60;
    in.div = 200;
    in.eos = static_cast<int>(Equation::SoaveRedlichKwong);
    // The family's last value is the run's own Tin, which readSetup requires.
    s.family = {140.5, in.Tin};
    s.compare = {Equation::PengRobinson, Equation::VanDerWaals};
    s.translation = TranslationMethod::Peneloux;
    // presetNamed returns something that can be empty; the "eur" preset has to exist for this
    // dereference.
    s.units = *presetNamed("eur");
    s.units.molarMass = 16.043;
    s.overlays = DrawLoop | DrawDome | DrawMeasured;
    s.logVolume = true;
    s.reduced = true;
    s.view = SetupView{0.01 / 3, 2.5, -1e-7, 60.125};
    s.figure.widthIn = 8;
    s.figure.heightIn = 4.5;
    s.figure.fontScale = 1.4;
    s.figure.title = FigureSettings::Title::Text;
    s.figure.titleText = "Slide\ttwo";
    s.figure.legend = {LegendChoice::Place::Below, {"model dome", "critical point (T, P)"}};
    // The kept run is a T-P run, so it carries Vin, Tinit and Tfin but none of the V-P fields.
    KeptSetup kept;
    kept.inputs.TypeSelect = TP;
    kept.inputs.Mname = "Ethane";
    kept.inputs.Tc = 305.3;
    kept.inputs.Pc = 48.2;
    kept.inputs.w = 0.099;
    kept.inputs.Vin = 0.1;
    kept.inputs.Tinit = 200;
    kept.inputs.Tfin = 300;
    kept.inputs.div = 40;
    kept.translation = TranslationMethod::Fitted;
    s.kept.push_back(kept);
    return s;
}

// Writing, reading and writing again must give the same text, which checks every field at once.
// The field checks that follow confirm that the read values match the originals.
TEST(ChartSetup, ReadsBackWhatItWrote) {
    const ChartSetup s = fullSetup();
    const std::string text = setupText(s);
    const SetupRead read = readSetup(text);
    ASSERT_TRUE(read.setup) << read.problem;
    const ChartSetup& r = *read.setup;
    EXPECT_EQ(setupText(r), text);
    EXPECT_EQ(r.inputs.Mname, s.inputs.Mname);
    // outfile is never set above; the read derives it from the name and the data type label.
    EXPECT_EQ(r.inputs.outfile, "Méthane \"1\"(V-P)");
    EXPECT_EQ(r.inputs.Tin, s.inputs.Tin);
    EXPECT_EQ(r.inputs.div, 200);
    EXPECT_EQ(r.inputs.eos, s.inputs.eos);
    EXPECT_EQ(r.family, s.family);
    EXPECT_EQ(r.compare, s.compare);
    EXPECT_EQ(r.translation, s.translation);
    EXPECT_EQ(r.units.T, s.units.T);
    EXPECT_EQ(r.units.P, s.units.P);
    EXPECT_EQ(r.units.molarMass, 16.043);
    EXPECT_EQ(r.overlays, s.overlays);
    EXPECT_TRUE(r.logVolume && r.reduced && !r.logPressure);
    ASSERT_TRUE(r.view);
    EXPECT_EQ(r.view->xLo, s.view->xLo);
    EXPECT_EQ(r.view->yLo, s.view->yLo);
    EXPECT_EQ(r.figure.fontScale, 1.4);
    EXPECT_EQ(r.figure.title, FigureSettings::Title::Text);
    EXPECT_EQ(r.figure.titleText, "Slide\ttwo");
    EXPECT_EQ(r.figure.legend, s.figure.legend);
    ASSERT_EQ(r.kept.size(), 1u);
    EXPECT_EQ(r.kept[0].inputs.TypeSelect, TP);
    EXPECT_EQ(r.kept[0].inputs.Vin, 0.1);
    EXPECT_EQ(r.kept[0].translation, TranslationMethod::Fitted);
    // What another data type has is not written.
    EXPECT_EQ(text.find("\"Pin\""), std::string::npos);
}

TEST(ChartSetup, MissingSectionsTakeTheDefaults) {
    // A minimal T-P run with no units, figure, equation or view sections.
    const SetupRead read = readSetup(
        R"({"version": 1, "run": {"type": "T-P", "name": "x", "Tc": 300, "Pc": 40, "w": 0.1, "Vin": 0.2, "Tinit": 200, "Tfin": 300, "div": 10}})");
    ASSERT_TRUE(read.setup) << read.problem;
    EXPECT_TRUE(read.setup->units.classic());
    EXPECT_TRUE(read.setup->figure.isDefault());
    // With no equation given, eos reads back as 0.
    EXPECT_EQ(read.setup->inputs.eos, 0);
    EXPECT_FALSE(read.setup->view);
}

// One bad value each, and the key the refusal must name.
TEST(ChartSetup, ABadValueIsRefusedNamingItsKey) {
    // Each case edits the valid text once, at the first match.
    const std::string good = setupText(fullSetup());
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        // A pattern that is not found is reported, so a case cannot quietly test the unedited
        // text.
        EXPECT_NE(at, std::string::npos) << from;
        // On a miss the text is returned unchanged; otherwise replace edits the copy in place and
        // it is returned.
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // said is a prefix: the problem must start with it, and any detail after it is free.
    const struct {
        std::string text;
        const char* said;
    } cases[] = {
        {with("\"version\": 1", "\"version\": 2"), "version: unknown version 2"},
        {with("\"version\": 1", "\"version\": \"1\""), "version: is a text, not a number"},
        {with("\"version\": 1,", ""), "version: missing"},
        {with("\"type\": \"V-P\"", "\"type\": \"P-V\""), "run.type: unknown value \"P-V\""},
        {with("\"Tc\": 190.564", "\"Tc\": \"190\""), "run.Tc: is a text"},
        {with("\"Tc\": 190.564", "\"Tc\": -190"), "run.Tc: -190 is not a number"},
        {with("\"Pfin\": 60", "\"Pfin\": 60, \"Vin\": 1"), "run.Vin: does not belong to data type V-P"},
        {with("\"Pfin\": 60,", ""), "run.Pfin: missing"},
        {with("\"div\": 200", "\"div\": 2.5"), "run.div: 2.5 is not a whole number"},
        {with("\"family\": [140.5, ", "\"family\": ["), "run.family: holds 1 values, not 2 to 100"},
        {with("4]", "4, 141]"), "run.family: its last value is not the run's own"},
        {with("\"equation\": \"srk\"", "\"equation\": \"bwr\""), "equation: unknown value \"bwr\""},
        {with("\"compare\": [\"pr\"", "\"compare\": [\"srk\""), "compare[0]: srk is the run's own equation"},
        {with("\"compare\": [\"pr\", \"vdw\"", "\"compare\": [\"pr\", \"pr\""), "compare[1]: pr given twice"},
        {with("\"translation\": \"peneloux\"", "\"translation\": \"tabular\""), "translation: unknown value"},
        {with("\"T\": \"degC\"", "\"T\": \"bar\""), "units.T: unknown unit \"bar\""},
        {with("\"V\": \"L/mol\"", "\"V\": \"furlong\""), "units.V: unknown unit"},
        {with("\"molarMass\": 16.043", "\"molarMass\": 0"), "units.molarMass: 0 is not a number from 1"},
        {with("\"overlays\": [\"loop\"", "\"overlays\": [\"lop\""), "overlays[0]: unknown overlay \"lop\""},
        {with("\"logVolume\": true", "\"logVolume\": 1"), "axes.logVolume: is a number, not true or false"},
        {with("\"x\": [", "\"x\": [3, "), "axes.view.x: is not a list of two numbers"},
        {with("\"fontScale\": 1.4", "\"fontScale\": 9"), "figure.fontScale: 9 is not a number from 0.5 to 4"},
        {with("\"lineWidth\": 0", "\"lineWidth\": 0.1"), "figure.lineWidth: 0.1 is not a number from 0.25 to 10 (or 0)"},
        {with("\"width\": 8", "\"width\": 8, \"legendPlace\": \"left\""), "figure.legendPlace: unknown key"},
        {with("\"legend\": \"below\"", "\"legend\": \"left\""), "figure.legend: unknown value \"left\""},
        {with("\"legendHidden\": [", "\"legendHidden\": [3, "), "figure.legendHidden: [0] is a number"},
        {with("\"title\": \"text\"", "\"title\": true"), "figure.title: is true or false, not a text"},
        {with("\"name\": \"Ethane\"", "\"name\": 7"), "kept[0].name: is a number"},
        {with("\"translation\": \"fitted\"", "\"translation\": \"none\", \"Tin\": 3"), "kept[0].Tin: does not belong"},
        {with("\"pinned\": []", "\"pinned\": [{}]"), "pinned[0]"},
        {with("\"pinned\": []", "\"pinned\": [], \"extra\": 1"), "extra: unknown key"},
        {"[1]", "the setup: is a list, not an object"},
        {"{\"version\": 1,", "not JSON: line 1"},
    };
    // Every bad text must yield no setup and a problem that starts with the expected key.
    for (const auto& c : cases) {
        const SetupRead read = readSetup(c.text);
        EXPECT_FALSE(read.setup) << c.said;
        EXPECT_TRUE(read.problem.starts_with(c.said)) << "wanted " << c.said << "\n   got " << read.problem;
        // Every problem must fit on one line.
        EXPECT_EQ(read.problem.find('\n'), std::string::npos) << read.problem;
    }
}

TEST(ChartSetup, AnOverlayOrAxisTheDataTypeLacksIsRefused) {
    // The kept T-P run becomes the main run. Family and compare are cleared so that only the
    // overlay or the axis is left to refuse.
    ChartSetup s = fullSetup();
    s.inputs = s.kept[0].inputs;
    s.family.clear();
    s.compare.clear();
    s.overlays = DrawLoop;
    s.logVolume = false;
    // The loop overlay belongs to V-P only, so a T-P setup that asks for it is refused.
    const SetupRead loop = readSetup(setupText(s));
    EXPECT_EQ(loop.problem, "overlays[0]: loop does not belong to data type T-P");
    // With the critical overlay and a log volume axis, the refusal names the axis, since T-P has
    // no volume.
    s.overlays = DrawCritical;
    s.logVolume = true;
    EXPECT_EQ(readSetup(setupText(s)).problem, "axes.logVolume: T-P has no volume axis");
}

TEST(ChartSetup, AFileThatCannotBeReadIsNamed) {
    // A path that cannot be opened gives no setup and a problem naming the path in quotes.
    const SetupRead read = readSetupFile("/nonexistent/setup.json");
    EXPECT_FALSE(read.setup);
    EXPECT_EQ(read.problem, "\"/nonexistent/setup.json\": cannot be read");
}

}  // namespace
