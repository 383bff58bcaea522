// SPDX-License-Identifier: GPL-3.0-or-later
#include "molar_mass.h"

#include "number_reader.h"

// Only one suffix is stripped and nothing is trimmed, so "58.12 g/mol" passes "58.12 " to
// readDecimal.
std::optional<double> readMolarMass(std::string_view text) {
    // kg/kmol is g/mol.
    for (std::string_view unit : {"g/mol", "kg/kmol"}) {
        if (text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            break;
        }
    }
    const auto M = readDecimal(text);
    // The negated range test also refuses NaN, because every comparison with NaN is false.
    if (!M || !(*M >= LightestMolarMass && *M <= HeaviestMolarMass)) return std::nullopt;
    return M;
}
