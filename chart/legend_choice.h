// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a figure's legend goes and which of its entries it leaves out. No Qt
// here: the command line and saved setups read and write it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LegendChoice {
    // Auto: inside the frame where a place hides next to none of the data,
    // else outside it, right or below; Inside: the least covered place in
    // the frame whatever it hides; Right, Below: outside the frame, the plot
    // giving up the room; None: no legend.
    enum class Place { Auto, Inside, Right, Below, None };
    Place place = Place::Auto;
    std::vector<std::string> hidden;  // entries' names as the legend shows them, UTF-8

    bool isDefault() const { return place == Place::Auto && hidden.empty(); }
    bool operator==(const LegendChoice&) const = default;
};

// The places by their keys, in the order the choices are offered.
inline constexpr std::array<std::pair<LegendChoice::Place, std::string_view>, 5> LegendPlaceKeys = {
    {{LegendChoice::Place::Auto, "auto"},
     {LegendChoice::Place::Inside, "inside"},
     {LegendChoice::Place::Right, "right"},
     {LegendChoice::Place::Below, "below"},
     {LegendChoice::Place::None, "none"}}};

inline std::string_view legendPlaceKey(LegendChoice::Place place) {
    for (const auto& [p, key] : LegendPlaceKeys)
        if (p == place)
            return key;
    return "auto";
}

inline std::optional<LegendChoice::Place> legendPlaceOfKey(std::string_view key) {
    for (const auto& [p, k] : LegendPlaceKeys)
        if (k == key)
            return p;
    return std::nullopt;
}
