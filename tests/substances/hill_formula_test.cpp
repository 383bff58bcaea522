// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "hill_formula.h"
#include "substance_library.h"

namespace {

// Carbon comes first and hydrogen next when carbon is present; otherwise every element is
// alphabetical. A parenthesised group multiplies by its count, and text that does not read as one
// compound, the empty text included, comes back unchanged.
TEST(HillFormula, FromStructureFormulas) {
    const struct {
        const char* structure;
        const char* hill;
    } cases[] = {
        {"OCO", "CO2"},
        {"HOH", "H2O"},
        {"CH4", "CH4"},
        {"CH3CH3", "C2H6"},
        {"NH3", "H3N"},                   // no carbon: alphabetical
        {"CH3(CH2)18CH3", "C20H42"},      // a group with its count
        {"-(CH2)5-", "C5H10"},            // a ring's bonds
        {"CHCl3", "CHCl3"},               // two-letter elements
        {"(CH3)2(OH)C(CH2)4CH3", "C8H18O"},
        {"(CH3O)(CH3)2 C(CH2)4 CH3", "C9H20O"},  // spaces inside
        {"BrBr", "Br2"},
        {"Ar", "Ar"},
        // Kept as written: a mixture, an unbalanced group, foreign characters.
        {"(N2)0.781 (O2)0.209 (Ar)0.01", "(N2)0.781 (O2)0.209 (Ar)0.01"},
        {"(CH2", "(CH2"},
        {"CH3+", "CH3+"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hillFormula(c.structure), c.hill) << c.structure;
}

// NH3 must put ammonia first although its Hill form is H3N, lower-case co2 must still reach carbon
// dioxide, and air is found by name since its Hill text is its raw mixture formula.
TEST(HillFormula, SearchPutsTheCompoundOfATypedFormulaFirst) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    const struct {
        const char* typed;
        const char* first;
        const char* hill;
    } cases[] = {
        {"CO2", "Carbon dioxide", "CO2"}, {"co2", "Carbon dioxide", "CO2"}, {"H2O", "Water", "H2O"},
        {"CH4", "Methane", "CH4"},        {"C2H6", "Ethane", "C2H6"},       {"NH3", "Ammonia", "H3N"},
        {"C20H42", "N-eicosane", "C20H42"}, {"air", "Air", "(N2)0.781 (O2)0.209 (Ar)0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Only the first of at most five results is checked.
        const auto found = library.search(c.typed, 5);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front()->name, c.first);
        EXPECT_EQ(found.front()->hill, c.hill);
    }
}

}  // namespace
