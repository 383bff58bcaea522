// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_output.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <variant>

#include "figure_module.h"
#include "setup_option.h"
#include "utf8_text.h"

namespace {

// What "all" switches on: the V-P and V-T figures of "all" stay as they were
// before the measured saturated liquid could be drawn on them.
unsigned allOf(int typeSelect) {
    // For TP every overlay the data type offers is switched on; for any other data type the
    // measured bit is cleared, so "all,measured" is needed there to add it back.
    return typeSelect == TP ? FigureDrawOffered(typeSelect) : FigureDrawOffered(typeSelect) & ~unsigned{DrawMeasured};
}

// Only ASCII A to Z are folded, byte by byte; other bytes, UTF-8 sequences included, pass
// unchanged, which is enough for comparing suffixes.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool knownSuffix(const std::string& path) {
    // Only the last extension counts and case is ignored: "plot.PNG" passes, "plot.svg.gz" yields
    // ".gz" and a name without a dot yields an empty extension, both refused.
    const std::string suffix = lower(std::filesystem::path(path).extension().string());
    for (std::string_view s : {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".pdf", ".svg"})
        if (suffix == s) return true;
    return false;
}

// Beside the program in the build tree, else where it is installed.
std::vector<std::filesystem::path> modulePlaces() {
    std::error_code ec;
    // When the link to the running program cannot be read, the list stays empty and the loader
    // reports no place to look.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> places;
    if (!ec) {
        const std::filesystem::path dir = self.parent_path();
        places.push_back(dir / "barovane-figure.so");
        // If this directory is absolute, operator/ replaces the program's directory with it
        // instead of joining them.
        places.push_back(dir / BAROVANE_FIGURE_MODULE_DIR / "barovane-figure.so");
    }
    return places;
}

bool isUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::ptrdiff_t n = utf8Sequence(s);
        // A non-positive length from utf8Sequence marks a bad sequence; an empty name would pass
        // here, but figureOptions refuses it first.
        if (n <= 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The problem of a module file that the loader would map past its end (a
// truncated copy dies of SIGBUS inside dlopen), else nothing.
std::optional<std::string> damagedModule(const std::filesystem::path& place) {
    std::ifstream file(place, std::ios::binary);
    if (!file) return std::nullopt;  // dlopen says why
    std::error_code ec;
    // A size that cannot be read is reported as not ELF by the test below, together with a file
    // too short for the header or without the 64-bit ELF magic.
    const std::uintmax_t size = std::filesystem::file_size(place, ec);
    Elf64_Ehdr header{};
    if (ec || !file.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
        return "not a 64-bit ELF file";
    }
    const auto within = [size](std::uint64_t offset, std::uint64_t length) {
        // Checking offset first lets the length be compared to size - offset, so offset + length
        // can never wrap: size 1000, offset 900, length 200 fails since 200 > 100.
        return offset <= size && length <= size - offset;
    };
    // e_phnum and e_phentsize are 16-bit fields, so their product widened to 64 bits cannot
    // overflow.
    const std::uint64_t headers = std::uint64_t{header.e_phnum} * header.e_phentsize;
    // An entry size other than Elf64_Phdr would misalign the reads of the table below, so it is
    // refused outright.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || !within(header.e_phoff, headers) ||
        !within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize)) {
        return "cut short";
    }
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    for (unsigned k = 0; k < header.e_phnum; ++k) {
        Elf64_Phdr segment{};
        if (!file.read(reinterpret_cast<char*>(&segment), sizeof segment)) return "cut short";
        // Each segment's file bytes are what the loader maps, so each must end inside the file; a
        // short read of the table itself also counts as cut short.
        if (!within(segment.p_offset, segment.p_filesz)) return "cut short";
    }
    return std::nullopt;
}

}  // namespace

FigureParse figureOptions(const std::optional<std::string>& path, const std::optional<std::string>& draw,
                          bool logVolume, bool logPressure) {
    if (!path) {
        if (!draw && !logVolume && !logPressure) return {};
        // Without --figure any of the other three is a usage error; the message names only the
        // first given, in the order --draw, --log-volume, --log-pressure.
        const char* which = draw ? "--draw" : logVolume ? "--log-volume" : "--log-pressure";
        return {std::nullopt, std::string("option ") + which + " goes with --figure"};
    }
    if (path->empty()) return {std::nullopt, "--figure: empty file name"};
    // The drawing side names files in Unicode: bytes that are not UTF-8 would
    // come out rewritten, so they are refused rather than changed.
    if (!isUtf8(*path)) return {std::nullopt, "--figure: file name " + quotedText(*path) + " is not UTF-8"};
    if (!knownSuffix(*path)) {
        return {std::nullopt, "--figure: " + quotedText(*path) + " names no figure format (png, jpg, tif, pdf or svg)"};
    }
    // The empty braces leave units, settings, measured points and source, kept setups and view at
    // their defaults, with reduced false.
    return {FigureOptions{*path, draw, logVolume, logPressure, {}, {}, {}, {}, {}, false, {}}, std::nullopt};
}

FigureCheck checkFigureOptions(const FigureOptions& options, int typeSelect) {
    const std::string type = dataTypeLabel(typeSelect);
    FigureCheck check;
    // A TP figure takes no --log-volume and a VT figure no --log-pressure; these are checked
    // before the list, so they are reported first and draw stays 0.
    if (options.logVolume && typeSelect == TP) return {0, "option --log-volume does not belong to data type " + type};
    if (options.logPressure && typeSelect == VT) return {0, "option --log-pressure does not belong to data type " + type};
    if (!options.draw) return check;
    std::string_view list = *options.draw;
    // Items are split on commas without trimming: an empty item, as in "loop,,dome" or a trailing
    // comma, matches no name and is refused as unknown.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (item == "all") {
            // Bits are ORed, so "all" may be mixed with names and a name given twice does no harm.
            check.draw |= allOf(typeSelect);
        } else {
            unsigned bit = 0;
            for (const auto& [name, b] : FigureDrawNames)
                if (item == name) bit = b;
            if (bit == 0) {
                return {0, "--draw: unknown overlay " + quotedText(item) +
                               " (all, or loop, areas, dome, spinodal, critical, measured)"};
            }
            // A known overlay the data type does not offer is refused rather than silently
            // dropped.
            if ((FigureDrawOffered(typeSelect) & bit) == 0)
                return {0, "--draw: " + std::string(item) + " does not belong to data type " + type};
            check.draw |= bit;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return check;
}

std::optional<std::string> figureOutputClash(const FigureOptions& figure, const std::optional<std::string>& output) {
    if (!output) return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Comparing normalized absolute paths catches files that do not exist yet, and treats
    // "a/../f.png" and "f.png" as one.
    bool same = fs::absolute(figure.path, ec).lexically_normal() == fs::absolute(*output, ec).lexically_normal();
    // Links and hard links to one file as well.
    if (!same && fs::exists(figure.path, ec) && fs::exists(*output, ec)) same = fs::equivalent(figure.path, *output, ec);
    if (!same) return std::nullopt;
    return "--figure and --output name one file, " + quotedText(figure.path);
}

std::variant<void*, std::string> figureModuleEntry(const char* name) {
    void* module = nullptr;
    std::string tried;
    for (const std::filesystem::path& place : modulePlaces()) {
        if (const auto damage = damagedModule(place)) {
            tried += std::string(tried.empty() ? "" : "; ") + escapedText(place.string()) + ": " + *damage;
            continue;
        }
        // RTLD_NOW resolves every symbol at load, so a missing library fails here with dlerror's
        // text rather than later inside the entry.
        module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        // The first place that loads wins, so a module beside the program shadows the installed
        // one.
        if (module) break;
        // The problems of every place are joined with "; ", so the final message says why each was
        // passed over.
        tried += std::string(tried.empty() ? "" : "; ") + escapedText(dlerror());
    }
    if (!module) return "the figure module cannot be loaded: " + (tried.empty() ? std::string("no place to look") : tried);
    // Left loaded: Qt's libraries do not unload cleanly, and the program ends soon.
    void* entry = dlsym(module, name);
    if (!entry) return "the figure module has no entry " + std::string(name);
    return entry;
}

std::optional<std::string> writeFigure(const FigureOptions& options, unsigned draw, const RunInputs& inputs,
                                       const RunState& state, std::span<const RunInputs* const> keptInputs,
                                       std::span<const RunState* const> keptStates, int equation,
                                       std::span<const int> compare, const VolumeTranslation& translation) {
    const auto found = figureModuleEntry(FigureEntryName);
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    const auto entry = reinterpret_cast<FigureEntry>(std::get<void*>(found));
    FigureRequest request{&inputs, &state, options.path.c_str(), draw, options.logVolume, options.logPressure};
    // A setup's kept curves of the data type first, then the family's, as the desktop draws them.
    const KeptFigureRuns setupRuns = keptFigureRuns(options.kept, inputs.TypeSelect);
    std::vector<const RunInputs*> allInputs = setupRuns.inputs;
    std::vector<const RunState*> allStates = setupRuns.states;
    std::vector<VolumeTranslation> shifts = setupRuns.translations;
    // Only as many family runs as both spans hold are taken, so spans of unequal length cannot be
    // read past the shorter one.
    const std::size_t familyCount = std::min(keptInputs.size(), keptStates.size());
    allInputs.insert(allInputs.end(), keptInputs.begin(), keptInputs.begin() + static_cast<std::ptrdiff_t>(familyCount));
    allStates.insert(allStates.end(), keptStates.begin(), keptStates.begin() + static_cast<std::ptrdiff_t>(familyCount));
    // Setup runs keep their own translations; each family run appended after them gets the run's
    // translation as the fill value.
    shifts.resize(allInputs.size(), translation);
    request.keptInputs = allInputs.data();
    request.keptStates = allStates.data();
    // The request points into these local vectors, which must stay alive and unchanged until the
    // entry returns.
    request.keptCount = allInputs.size();
    request.keptTranslations = shifts.data();
    request.reduced = options.reduced;
    std::array<double, 4> view{};
    if (options.view) {
        view = {options.view->xLo, options.view->xHi, options.view->yLo, options.view->yHi};
        // view lives in this frame for the same reason; without a setup view the request's view is
        // left as it was made.
        request.view = view.data();
    }
    request.equation = equation;
    request.compare = compare.data();
    request.compareCount = compare.size();
    // Units and settings are handed over only when not the defaults; otherwise the request's
    // members stay as initialised.
    if (!options.units.classic()) request.units = &options.units;
    request.translation = static_cast<int>(translation.method);
    request.translationShift = translation.c;
    if (!options.settings.isDefault())
        request.settings = &options.settings;
    if (options.measuredPoints) {
        request.measuredPoints = options.measuredPoints.get();
        request.measuredSource = options.measuredSource.c_str();
    }
    // The buffer starts zeroed, so a failure that writes no message yields empty text; a nonzero
    // return from the entry means failure.
    std::array<char, 1024> error{};
    if (entry(&request, error.data(), error.size()) != 0) return escapedText(error.data());
    return std::nullopt;
}
