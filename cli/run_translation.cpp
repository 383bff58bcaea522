// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_translation.h"

#include "json_text.h"
#include "utf8_text.h"

// takeTranslationOption scans the arguments for --translation and checks that it appears once,
// with a value not starting with "--" that names a known method. It then erases the pair so later
// parsers never see it; --i revisits the index that the erase shifted into. translationJsonMember
// writes the method and c into a diagram's JSON, or nothing for None.
TranslationOption takeTranslationOption(std::vector<std::string_view>& args) {
    constexpr std::string_view name = "--translation";
    TranslationOption option;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (option.method) return {std::nullopt, "option --translation given twice"};
        if (i + 1 == args.size() || args[i + 1].starts_with("--")) return {std::nullopt, "option --translation needs a value"};
        option.method = translationFromName(args[i + 1]);
        if (!option.method) {
            return {std::nullopt, "--translation: unknown method " + quotedText(args[i + 1]) + " (none, peneloux or fitted)"};
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return option;
}

std::string translationJsonMember(const VolumeTranslation& translation) {
    if (translation.method == TranslationMethod::None) return {};
    std::string out = ",\"translation\":{\"method\":";
    appendJsonString(out, translationName(translation.method));
    out += ",\"c\":";
    appendJsonNumber(out, translation.c);
    return out + "}";
}
