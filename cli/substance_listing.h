// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --list-substances: its line read, and the library's matches as a table
// or as JSON; and the line that names an unknown substance.

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Compound;

struct ListRequest {
    std::string text;
    bool json = false;
};

// The problem of `option` (--substance) naming no compound, with close matches.
std::string unknownSubstance(std::string_view key, std::string_view option = "--substance");

// The compound of --substance: by name or CAS number, else by a formula
// (structure or molecular, letters as typed) that only one compound has.
// Throws UsageError, naming `option`, when none or several match.
const Compound& substanceOf(std::string_view key, std::string_view option = "--substance");

// Columns of the list, padded to the widest entry.
std::string substanceTable(const std::vector<const Compound*>& found);

std::string substanceJson(const std::vector<const Compound*>& found);

// --list-substances [TEXT] [--format text|json], nothing else; throws UsageError.
ListRequest parseList(std::span<const std::string_view> args);
