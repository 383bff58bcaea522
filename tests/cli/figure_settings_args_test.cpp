// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "figure_settings_args.h"

namespace {

// Each case puts its figure options between a run prefix and "--figure x.png", then expects
// takeFigureSettings to take out exactly those options, fill the settings from them, and report in
// `first` the first figure option it met.
TEST(CliFigureSettings, ReadsEachOptionAndLeavesTheRestInOrder) {
    // args holds only the figure options under test; expected is a default FigureSettings with
    // just the fields those options set changed.
    struct Case {
        std::vector<std::string_view> args;
        FigureSettings expected;
    };
    // Builds a default FigureSettings and applies the given change, so each expectation names only
    // what differs from the defaults.
    const auto with = [](auto change) {
        FigureSettings s;
        change(s);
        return s;
    };
    using Title = FigureSettings::Title;
    // 16:9 maps to 8 by 4.5 inches and 4:3 to 6 by 4.5; WxH gives both sides in inches, with x or
    // X between them. A --title with nothing after it, or followed by another option such as
    // --div, means Title::Run. Any other next word becomes the text, even one that starts with
    // '-', as "-5 °C" does.
    const std::vector<Case> cases = {
        {{"--figure-size", "16:9"}, with([](FigureSettings& s) { s.widthIn = 8, s.heightIn = 4.5; })},
        {{"--figure-size", "4:3"}, with([](FigureSettings& s) { s.widthIn = 6, s.heightIn = 4.5; })},
        {{"--figure-size", "10x3.5"}, with([](FigureSettings& s) { s.widthIn = 10, s.heightIn = 3.5; })},
        {{"--figure-size", "2X20"}, with([](FigureSettings& s) { s.widthIn = 2, s.heightIn = 20; })},
        {{"--font-scale", "1.25"}, with([](FigureSettings& s) { s.fontScale = 1.25; })},
        {{"--line-width", "0.25"}, with([](FigureSettings& s) { s.lineWidthPt = 0.25; })},
        {{"--no-markers"}, with([](FigureSettings& s) { s.markers = false; })},
        // Without its text, before another option or at the end.
        {{"--title"}, with([](FigureSettings& s) { s.title = Title::Run; })},
        {{"--title", "--div"}, with([](FigureSettings& s) { s.title = Title::Run; })},
        {{"--title", "CO2 at 0.1 L/mol"},
         with([](FigureSettings& s) { s.title = Title::Text, s.titleText = "CO2 at 0.1 L/mol"; })},
        {{"--title", "-5 °C"}, with([](FigureSettings& s) { s.title = Title::Text, s.titleText = "-5 °C"; })},
        {{"--legend", "below"}, with([](FigureSettings& s) { s.legend.place = LegendChoice::Place::Below; })},
        {{"--legend", "none"}, with([](FigureSettings& s) { s.legend.place = LegendChoice::Place::None; })},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the first and last option of the case, e.g. "--figure-size
        // 16:9"; a one-option case such as "--no-markers" shows it twice.
        SCOPED_TRACE(std::string(c.args.front()) + " " + std::string(c.args.back()));
        std::vector<std::string_view> args = {"--type", "V-P"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--figure");
        args.push_back("x.png");
        // args is passed as a mutable vector because the options are taken out of it in place; the
        // leftovers are checked at the end of the loop.
        const FigureSettingsArgs read = takeFigureSettings(args);
        // problem tests false when reading succeeded; it is dereferenced only to print the message
        // once the assertion has failed.
        ASSERT_FALSE(read.problem) << *read.problem;
        EXPECT_EQ(read.first, c.args.front());
        const FigureSettings& s = read.settings;
        const FigureSettings& e = c.expected;
        // The fields are compared one by one so that a failure names the field that differs.
        EXPECT_EQ(s.widthIn, e.widthIn);
        EXPECT_EQ(s.heightIn, e.heightIn);
        EXPECT_EQ(s.fontScale, e.fontScale);
        EXPECT_EQ(s.lineWidthPt, e.lineWidthPt);
        EXPECT_EQ(s.markers, e.markers);
        EXPECT_EQ(s.title, e.title);
        EXPECT_EQ(s.titleText, e.titleText);
        EXPECT_EQ(s.legend, e.legend);
        // What must remain is the rest of the command line in its original order. --div stays only
        // in the case where it followed a valueless --title, because it was never taken as the
        // title.
        std::vector<std::string_view> rest = {"--type", "V-P"};
        if (c.args.back() == "--div")
            rest.push_back("--div");
        rest.push_back("--figure");
        rest.push_back("x.png");
        EXPECT_EQ(args, rest);
    }
    // With no figure options and no --figure at all, reading succeeds and leaves every setting at
    // its default.
    std::vector<std::string_view> none = {"--type", "V-P"};
    EXPECT_TRUE(takeFigureSettings(none).settings.isDefault());
}

// Each bad case is added to a complete run, with or without "--figure never-written.png". runCli
// must return ExitUsage and write nothing to out. The first line of err must start with the
// program's prefix and the problem, and err must also hold the usage text.
TEST(CliFigureSettings, BadValuesAreUsageErrorsThatWriteNothing) {
    // The run is valid by itself, so the only usage error is the one the case adds.
    const std::vector<std::string> run = {"--type", "V-P", "--substance", "methane", "--tin", "150",
                                          "--pinit", "1",  "--pfin",      "40",      "--div", "20"};
    const std::vector<std::string> figure = {"--figure", "never-written.png"};
    struct Case {
        std::vector<std::string> args;
        bool withFigure;
        // Only a prefix of the expected message: some cases check just its start, such as
        // "\"nanxnan\" is not".
        std::string problem;
    };
    // 5:4 is refused because it is not a named ratio, and 30x5 because 30 is outside 2 to 20
    // inches. A missing value is reported even when an option follows in its place. "Right" shows
    // that legend places are case-sensitive, and "--legend=" gives an empty value rather than a
    // missing one.
    const std::vector<Case> cases = {
        {{"--figure-size", "5:4"}, true,
         "--figure-size: \"5:4\" is not 16:9, 4:3 or WxH in inches, each side from 2 to 20"},
        {{"--figure-size", "30x5"}, true,
         "--figure-size: \"30x5\" is not 16:9, 4:3 or WxH in inches, each side from 2 to 20"},
        {{"--figure-size", "8x"}, true, "--figure-size: \"8x\" is not 16:9, 4:3 or WxH"},
        {{"--figure-size", "nanxnan"}, true, "--figure-size: \"nanxnan\" is not"},
        {{"--figure-size"}, true, "option --figure-size needs a value"},
        {{"--font-scale", "0"}, true, "--font-scale: \"0\" is not a number from 0.5 to 4"},
        {{"--font-scale", "1,5"}, true, "--font-scale: \"1,5\" is not a number from 0.5 to 4"},
        {{"--line-width", "inf"}, true, "--line-width: \"inf\" is not a number from 0.25 to 10 (pt)"},
        {{"--line-width", "--no-markers"}, true, "option --line-width needs a value"},
        {{"--no-markers", "--no-markers"}, true, "option --no-markers given twice"},
        {{"--title", "a", "--title"}, true, "option --title given twice"},
        {{"--no-markers"}, false, "option --no-markers goes with --figure"},
        {{"--title", "Slide"}, false, "option --title goes with --figure"},
        {{"--font-scale", "2"}, false, "option --font-scale goes with --figure"},
        {{"--legend", "middle"}, true, "--legend: \"middle\" is not auto, inside, right, below or none"},
        {{"--legend", "Right"}, true, "--legend: \"Right\" is not auto, inside, right, below or none"},
        {{"--legend="}, true, "--legend: \"\" is not auto"},
        {{"--legend"}, true, "option --legend needs a value"},
        {{"--legend", "right", "--legend", "below"}, true, "option --legend given twice"},
        {{"--legend", "none"}, false, "option --legend goes with --figure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::vector<std::string> args = run;
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.withFigure)
            args.insert(args.end(), figure.begin(), figure.end());
        // The views point into args, which lives until the end of the iteration, past the call.
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        EXPECT_EQ(runCli(views, out, err), ExitUsage);
        EXPECT_EQ(out.str(), "");
        // Only the first line is matched, because the usage text follows it.
        const std::string firstLine = err.str().substr(0, err.str().find('\n'));
        EXPECT_TRUE(firstLine.starts_with("barovane-cli: " + c.problem)) << firstLine;
        EXPECT_NE(err.str().find(cliUsage()), std::string::npos);
    }
}

}  // namespace
