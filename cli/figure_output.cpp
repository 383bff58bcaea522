// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "figure_module.h"
#include "utf8_text.h"

namespace {

constexpr std::array<std::pair<std::string_view, unsigned>, 6> drawItems{{
    {"loop", DrawLoop},
    {"areas", DrawAreas},
    {"dome", DrawDome},
    {"spinodal", DrawSpinodal},
    {"critical", DrawCritical},
    {"measured", DrawMeasured},
}};

// The overlays each data type offers.
unsigned offered(int typeSelect) {
    switch (typeSelect) {
    case VP: return DrawLoop | DrawAreas | DrawDome | DrawSpinodal | DrawCritical;
    case VT: return DrawDome | DrawSpinodal | DrawCritical;
    case TP: return DrawCritical | DrawMeasured;
    default: return 0;
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool knownSuffix(const std::string& path) {
    const std::string suffix = lower(std::filesystem::path(path).extension().string());
    for (std::string_view s : {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".pdf", ".svg"})
        if (suffix == s) return true;
    return false;
}

// Beside the program in the build tree, else where it is installed.
std::vector<std::filesystem::path> modulePlaces() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> places;
    if (!ec) {
        const std::filesystem::path dir = self.parent_path();
        places.push_back(dir / "barovane-figure.so");
        places.push_back(dir / BAROVANE_FIGURE_MODULE_DIR / "barovane-figure.so");
    }
    return places;
}

}  // namespace

FigureParse figureOptions(const std::optional<std::string>& path, const std::optional<std::string>& draw,
                          bool logVolume, bool logPressure) {
    if (!path) {
        if (!draw && !logVolume && !logPressure) return {};
        const char* which = draw ? "--draw" : logVolume ? "--log-volume" : "--log-pressure";
        return {std::nullopt, std::string("option ") + which + " goes with --figure"};
    }
    if (path->empty()) return {std::nullopt, "--figure: empty file name"};
    if (!knownSuffix(*path)) {
        return {std::nullopt, "--figure: " + quotedText(*path) + " names no figure format (png, jpg, tif, pdf or svg)"};
    }
    return {FigureOptions{*path, draw, logVolume, logPressure}, std::nullopt};
}

FigureCheck checkFigureOptions(const FigureOptions& options, int typeSelect) {
    const std::string type = dataTypeLabel(typeSelect);
    FigureCheck check;
    if (options.logVolume && typeSelect == TP) return {0, "option --log-volume does not belong to data type " + type};
    if (options.logPressure && typeSelect == VT) return {0, "option --log-pressure does not belong to data type " + type};
    if (!options.draw) return check;
    std::string_view list = *options.draw;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (item == "all") {
            check.draw |= offered(typeSelect);
        } else {
            unsigned bit = 0;
            for (const auto& [name, b] : drawItems)
                if (item == name) bit = b;
            if (bit == 0) {
                return {0, "--draw: unknown overlay " + quotedText(item) +
                               " (all, or loop, areas, dome, spinodal, critical, measured)"};
            }
            if ((offered(typeSelect) & bit) == 0)
                return {0, "--draw: " + std::string(item) + " does not belong to data type " + type};
            check.draw |= bit;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return check;
}

std::optional<std::string> writeFigure(const FigureOptions& options, unsigned draw, const RunInputs& inputs,
                                       const RunState& state, std::span<const RunInputs* const> keptInputs,
                                       std::span<const RunState* const> keptStates) {
    void* module = nullptr;
    std::string tried;
    for (const std::filesystem::path& place : modulePlaces()) {
        module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
        tried += std::string(tried.empty() ? "" : "; ") + dlerror();
    }
    if (!module) return "the figure module cannot be loaded: " + (tried.empty() ? std::string("no place to look") : tried);
    const auto entry = reinterpret_cast<FigureEntry>(dlsym(module, FigureEntryName));
    if (!entry) return "the figure module has no entry " + std::string(FigureEntryName);
    FigureRequest request{&inputs, &state, options.path.c_str(), draw, options.logVolume, options.logPressure};
    request.keptInputs = keptInputs.data();
    request.keptStates = keptStates.data();
    request.keptCount = std::min(keptInputs.size(), keptStates.size());
    if (!options.units.classic()) request.units = &options.units;
    std::array<char, 1024> error{};
    if (entry(&request, error.data(), error.size()) != 0) return std::string(error.data());
    // Left loaded: Qt's libraries do not unload cleanly, and the program ends soon.
    return std::nullopt;
}
