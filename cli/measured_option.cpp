// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_option.h"

#include "substance_library.h"

MeasuredOption takeMeasuredOption(std::vector<std::string_view>& args) {
    MeasuredOption option;
    for (std::size_t i = 0; i < args.size();) {
        // The index is not advanced after an erase, so the argument that slid into place i is
        // checked next.
        if (args[i] != "--measured") {
            ++i;
            continue;
        }
        if (option.path) return {std::nullopt, "option --measured given twice"};
        if (i + 1 == args.size() || args[i + 1].starts_with("--")) return {std::nullopt, "option --measured needs a value"};
        option.path = std::string(args[i + 1]);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
    return option;
}

std::variant<LoadedPoints, std::string> loadMeasuredOption(const std::string& path, double molarMass, std::string_view name) {
    // A molar mass that is not positive, NaN included, is taken from the built-in library when the
    // name is found there; otherwise it passes unchanged to the loader.
    if (!(molarMass > 0)) {
        if (const Compound* c = SubstanceLibrary::builtin().find(name)) molarMass = c->molarMass;
    }
    auto loaded = loadMeasuredFile(path, molarMass);
    if (auto* problem = std::get_if<std::string>(&loaded)) return std::move(*problem);
    // The points are shared read-only, kept with the file's name for the figure's legend or
    // messages.
    return LoadedPoints{std::make_shared<const MeasuredPoints>(std::move(std::get<MeasuredPoints>(loaded))),
                        measuredFileName(path)};
}
