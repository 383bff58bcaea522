// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_settings_args.h"

#include <algorithm>
#include <array>

#include "number_reader.h"
#include "utf8_text.h"

namespace {

constexpr std::string_view sizeOption = "--figure-size";
constexpr std::string_view fontOption = "--font-scale";
constexpr std::string_view lineOption = "--line-width";
constexpr std::string_view markersSwitch = "--no-markers";
constexpr std::string_view titleOption = "--title";
constexpr std::string_view legendOption = "--legend";

bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }  // false for NaN

// A title as the figure can draw it: bytes that are not UTF-8 as U+FFFD
// rather than the end of the text.
std::string validTitle(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::ptrdiff_t n = utf8Sequence(text);
        // A bad sequence stands for -n bytes and becomes a single U+FFFD.
        const std::size_t taken = static_cast<std::size_t>(n > 0 ? n : -n);
        if (n > 0)
            out.append(text.substr(0, taken));
        else
            out += "\xEF\xBF\xBD";
        // At least one byte is always consumed, so a length of 0 cannot stall the loop.
        text.remove_prefix(std::max<std::size_t>(taken, 1));
    }
    return out;
}

std::string number(double v) {
    // std::to_string writes six decimals: 0.5 gives "0.500000", trimmed to "0.5"; 10.0 gives
    // "10.000000", trimmed to "10." and then "10", the dot stopping the trim before the integer
    // digits.
    std::string s = std::to_string(v);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

}  // namespace

std::optional<FigureSize> readFigureSize(std::string_view text) {
    if (text == "16:9")
        return FigureSize{WideSlideWidthIn, SlideHeightIn};
    if (text == "4:3")
        return FigureSize{NarrowSlideWidthIn, SlideHeightIn};
    // Besides the two presets, the text is split at its first x or X: "8x4.5" reads width 8 and
    // height 4.5, each side checked against MinSideIn to MaxSideIn.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = readDecimal(text.substr(0, x));
    const auto h = readDecimal(text.substr(x + 1));
    if (!w || !h || !inRange(*w, MinSideIn, MaxSideIn) || !inRange(*h, MinSideIn, MaxSideIn))
        return std::nullopt;
    return FigureSize{*w, *h};
}

FigureSettingsArgs takeFigureSettings(std::vector<std::string_view>& args) {
    FigureSettingsArgs out;
    FigureSettings& s = out.settings;
    std::vector<std::string_view> rest;
    // Counts per option, indexed by `which`, so a repeat is caught whatever else lies between.
    std::array<int, 6> seen{};  // size, font, line, markers, title, legend
    // Only the first problem is kept, but scanning goes on so every one of these options still
    // leaves `args`.
    const auto fail = [&](std::string text) {
        if (!out.problem)
            out.problem = std::move(text);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A value may not start with "--", as for every other option.
        const bool hasValue = i + 1 < args.size() && !args[i + 1].starts_with("--");
        const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (!hasValue) {
                fail("option " + std::string(name) + " needs a value");
                return std::nullopt;
            }
            // Taking the value advances i, so the loop resumes after it.
            return args[++i];
        };
        int which = -1;
        if (arg == sizeOption) {
            which = 0;
            if (const auto v = value(sizeOption)) {
                if (const auto size = readFigureSize(*v)) {
                    s.widthIn = size->widthIn;
                    s.heightIn = size->heightIn;
                } else {
                    fail(std::string(sizeOption) + ": " + quotedText(*v) + " is not 16:9, 4:3 or WxH in inches, each side from " +
                         number(MinSideIn) + " to " + number(MaxSideIn));
                }
            }
        } else if (arg == fontOption || arg == lineOption) {
            const bool font = arg == fontOption;
            which = font ? 1 : 2;
            if (const auto v = value(arg)) {
                const double lo = font ? MinFontScale : MinLineWidthPt, hi = font ? MaxFontScale : MaxLineWidthPt;
                const auto x = readDecimal(*v);
                if (x && inRange(*x, lo, hi)) {
                    (font ? s.fontScale : s.lineWidthPt) = *x;
                } else {
                    fail(std::string(arg) + ": " + quotedText(*v) + " is not a number from " + number(lo) + " to " +
                         number(hi) + (font ? "" : " (pt)"));
                }
            }
        } else if (arg == legendOption) {
            which = 5;
            if (const auto v = value(legendOption)) {
                if (const auto place = legendPlaceOfKey(*v)) {
                    s.legend.place = *place;
                } else {
                    std::string keys;
                    for (const auto& [p, key] : LegendPlaceKeys)
                        keys += (keys.empty() ? "" : p == LegendChoice::Place::None ? " or " : ", ") + std::string(key);
                    fail(std::string(legendOption) + ": " + quotedText(*v) + " is not " + keys);
                }
            }
        } else if (arg == markersSwitch) {
            which = 3;
            s.markers = false;
        } else if (arg == titleOption) {
            which = 4;
            // --title takes the next argument as its text only when there is one not starting with
            // "--"; otherwise it asks for the run's title.
            if (hasValue) {
                s.title = FigureSettings::Title::Text;
                s.titleText = validTitle(args[++i]);
            } else {
                s.title = FigureSettings::Title::Run;
            }
        } else {
            // Any other argument is kept in order for the later option reading and is not counted.
            rest.push_back(arg);
            continue;
        }
        // Records the first recognised option even when its value was faulty.
        if (out.first.empty())
            out.first = std::string(arg);
        // Only reaching exactly 2 reports, so a third use adds no second message.
        if (++seen[which] == 2)
            fail("option " + std::string(arg) + " given twice");
    }
    // `args` is replaced by what is left, the taken options and their values gone.
    args = std::move(rest);
    return out;
}
