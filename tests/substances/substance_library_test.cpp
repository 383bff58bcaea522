// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "substance_library.h"

namespace {

// One row per checked compound: the file's identity and critical values, and its vapour-pressure
// correlation with one reference point worked out by hand.
struct Expected {
    const char* name;
    const char* formula;
    const char* cas;
    double Tc;  // K
    double Pc;  // atm, six digits
    double w;
    int equation;
    double Tmin, Tmax;  // K
    double T;           // K, a point of the range
    double P;           // Pa at T, worked out from the file's coefficients to 15 digits
};

// Values as the file gives them; P by hand in 50-digit decimal arithmetic.
const Expected table[] = {
    {"Methane", "CH4", "74-82-8", 190.56, 45.3886, 0.011, 101, 83.65, 191.03, 150, 1041636.88256623},
    {"Water", "HOH", "7732-18-5", 647.14, 217.755, 0.344, 101, 263.15, 647.29, 373.15, 101388.795945903},
    {"Carbon dioxide", "OCO", "124-38-9", 304.21, 72.8645, 0.223621, 101, 216.4, 304.21, 250, 1790542.53021949},
    {"Diethanolamine", "(HOCH2CH2)2NH", "111-42-2", 736.6, 46.5828, 0.991515, 10, 301.15, 736.6, 500,
     29186.5494101601},
    {"2-Methyl-2-Heptanol", "(CH3)2(OH)C(CH2)4CH3", "625-25-2", 636.6534, 26.8066, 0.723562, 200, 327.39, 636.65,
     467.6976, 97237.0758912844},
};

// Critical values are compared with EXPECT_EQ, so each stored double must equal its literal
// exactly; the six-digit rounding of Pc makes that possible.
TEST(SubstanceLibrary, BuiltinCompoundsCarryTheFilesValues) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    EXPECT_EQ(library.substances().size(), 431u);
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const Compound* s = library.byName(e.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, e.name);
        EXPECT_EQ(s->formula, e.formula);
        EXPECT_EQ(s->cas, e.cas);
        EXPECT_EQ(s->Tc, e.Tc);
        EXPECT_EQ(s->Pc, e.Pc);  // the rounded value itself, bit for bit
        EXPECT_EQ(s->w, e.w);
        ASSERT_TRUE(s->vapourPressure.has_value());
        const VapourPressure& vp = *s->vapourPressure;
        EXPECT_EQ(vp.equation, e.equation);
        EXPECT_EQ(vp.Tmin, e.Tmin);
        EXPECT_EQ(vp.Tmax, e.Tmax);
        EXPECT_TRUE(vp.covers(e.T));
        // pascal() is checked to a relative 1e-12 against the hand-worked value, and atm() must be
        // the same value divided by 101325 Pa.
        EXPECT_NEAR(vp.pascal(e.T), e.P, e.P * 1e-12);
        EXPECT_NEAR(vp.atm(e.T), e.P / 101325, e.P / 101325 * 1e-12);
    }
}

// The file names equations 10 and 200 only by number: the forms implemented
// must give about one atmosphere at the compound's normal boiling point.
TEST(SubstanceLibrary, EquationsTenAndTwoHundredMeetTheNormalBoilingPoint) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    const struct {
        const char* name;
        double Tb;         // normal boiling point in the file, K
        double tolerance;  // relative
    } cases[] = {
        {"Diethanolamine", 542, 0.03},
        {"Diphenyl carbonate", 572.99, 0.001},
        {"2-Methyl-2-Heptanol", 467.6976, 0.05},
    };
    // Each compound's tolerance is relative, from 0.1 % to 5 %.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Compound* s = library.byName(c.name);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->vapourPressure.has_value());
        EXPECT_NEAR(s->vapourPressure->atm(c.Tb), 1.0, c.tolerance);
    }
}

// Name lookup ignores case, spaces, hyphens and surrounding blanks, so carbondioxide,
// Carbon-Dioxide and " water " all match; the prefix methan and the empty string match nothing, so
// lookup is exact on the normalised name.
TEST(SubstanceLibrary, LooksUpByNameCasAndFormula) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    const struct {
        const char* key;
        const char* name;  // expected; nullptr for no match
    } byName[] = {
        {"methane", "Methane"},         {"METHANE", "Methane"},     {"carbondioxide", "Carbon dioxide"},
        {"Carbon-Dioxide", "Carbon dioxide"}, {" water ", "Water"}, {"2methyl2heptanol", "2-Methyl-2-Heptanol"},
        {"methan", nullptr},            {"unobtainium", nullptr},   {"", nullptr},
    };
    for (const auto& c : byName) {
        SCOPED_TRACE(c.key);
        const Compound* s = library.byName(c.key);
        if (c.name == nullptr) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->name, c.name);
        }
    }
    // CAS lookup is exact: changing the last digit finds nothing.
    ASSERT_NE(library.byCas("124-38-9"), nullptr);
    EXPECT_EQ(library.byCas("124-38-9")->name, "Carbon dioxide");
    EXPECT_EQ(library.byCas("124-38-8"), nullptr);
    // find() answers either a CAS number or a name.
    EXPECT_EQ(library.find("7732-18-5")->name, "Water");
    EXPECT_EQ(library.find("water")->name, "Water");
    EXPECT_EQ(library.find("7732-18-6"), nullptr);

    // byFormula compares structure formulas as stored, so one text can return several compounds,
    // three for (C6H4)Cl2.
    const auto ch4 = library.byFormula("CH4");
    ASSERT_EQ(ch4.size(), 1u);
    EXPECT_EQ(ch4[0]->name, "Methane");
    const auto dichlorobenzenes = library.byFormula("(C6H4)Cl2");
    EXPECT_EQ(dichlorobenzenes.size(), 3u);
    EXPECT_TRUE(library.byFormula("ch4").empty());  // formulas are case-sensitive: Co is not CO
}

// Compounds whose normalised name starts with the text must come before those that only contain
// it; the loop fails if any prefix match follows a substring match.
TEST(SubstanceLibrary, SearchPutsPrefixesBeforeSubstrings) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    const auto hits = library.search("meth");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]->name, "Methane");
    bool substringSeen = false;
    for (const Compound* s : hits) {
        const bool prefix = normalisedName(s->name).starts_with("meth");
        if (!prefix) substringSeen = true;
        EXPECT_FALSE(prefix && substringSeen) << s->name << " comes after a substring match";
    }
    EXPECT_TRUE(substringSeen);  // e.g. Dimethyl ether

    // The second argument caps the number of results; meth has at least 12 hits.
    EXPECT_EQ(library.search("meth", 12).size(), 12u);
    EXPECT_EQ(library.search("Carbon Di")[0]->name, "Carbon dioxide");
    EXPECT_EQ(library.search("74-82-8").at(0)->name, "Methane");  // by CAS
    EXPECT_EQ(library.search("HOH").at(0)->name, "Water");        // by formula
    EXPECT_TRUE(library.search("unobtainium").empty());
    // The empty text matches every compound.
    EXPECT_EQ(library.search("").size(), library.substances().size());
}

TEST(SubstanceLibrary, CloseMatchesForUnknownNames) {
    const SubstanceLibrary& library = SubstanceLibrary::builtin();
    // Two swapped letters still put methane first.
    const auto typo = library.closeMatches("methnae");
    ASSERT_FALSE(typo.empty());
    EXPECT_EQ(typo[0]->name, "Methane");
    EXPECT_LE(library.closeMatches("meth").size(), 5u);
    EXPECT_TRUE(library.closeMatches("qqqqqqqqqqqq").empty());
    // Long names still reach their neighbours; a text of any length is answered.
    const auto longTypo = library.closeMatches("trans14dimethylcyclohexan");
    ASSERT_FALSE(longTypo.empty());
    EXPECT_EQ(longTypo[0]->name, "Trans-1,4-dimethylcyclohexane");
    // A 126000-character text, alone or appended to a real name, is too far from every name, so
    // the answer is empty.
    EXPECT_TRUE(library.closeMatches(std::string(126000, 'a')).empty());
    EXPECT_TRUE(library.closeMatches("methane" + std::string(126000, 'x')).empty());
}

// The division is rounded to six significant digits: 4599000 / 101325 is about 45.38861, giving
// 45.3886, and 10132499999 / 101325 is 99999.99999..., rounding up to 100000.
TEST(SubstanceLibrary, PascalsToAtmospheresRoundToSixDigitsExactly) {
    const struct {
        const char* pascals;
        double atm;
    } cases[] = {
        {"4599000", 45.3886},
        {"2.2064E+07", 217.755},
        {"101325", 1},
        {"101325.506625", 1.00001},  // exactly 1.000005: a tie goes up
        {"101325.506624", 1},        // just below the tie
        {"10132499999", 100000},     // 99999.999990...: rounding carries into a new digit
        {"0.0101325", 1e-7},
        {"0004599000.000", 45.3886},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pascals);
        const auto atm = pascalTextToAtm(c.pascals);
        ASSERT_TRUE(atm.has_value());
        EXPECT_EQ(*atm, c.atm);
    }
    // Zero, a negative number, a dangling exponent, two points, trailing letters and an exponent
    // beyond the double range are refused along with non-numbers.
    for (const char* bad : {"", "0", "-101325", "abc", "1e", "1.2.3", "12x", "1e99999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(pascalTextToAtm(bad).has_value());
    }
}

// The same form as the data file, cut down to what each case needs.
TEST(SubstanceLibrary, ParsesSmallFilesAndRejectsBrokenOnes) {
    // Alpha has a vapour pressure of equation 16, Beta none, and the third compound lacks a
    // critical pressure, so only the first two are kept.
    const std::string xml = R"(<compounds>
<compound>
<CompoundID value="Alpha" /><StructureFormula value="A2" />
<CriticalTemperature units="K" value="300" /><CriticalPressure units="Pa" value="5000000" />
<AcentricityFactor value="0.1" />
<VaporPressure units="Pa"><eqno value="16" /><A value="1" /><Tmin value="100" /><Tmax value="300" /></VaporPressure>
<CAS value="1-11-1" />
</compound>
<compound>
<CompoundID value="Beta" /><StructureFormula value="B" />
<CriticalTemperature value="400" /><CriticalPressure value="4000000" /><AcentricityFactor value="0.2" />
<CAS value="2-22-2" />
</compound>
<compound>
<CompoundID value="No Critical Pressure" /><StructureFormula value="C" />
<CriticalTemperature value="400" /><AcentricityFactor value="0.2" />
</compound>
</compounds>)";
    const SubstanceLibrary library = SubstanceLibrary::parse(xml);
    ASSERT_EQ(library.substances().size(), 2u);
    const Compound* alpha = library.byName("alpha");
    ASSERT_NE(alpha, nullptr);
    // 5000000 / 101325 is 49.34616..., rounded to six digits 49.3462.
    EXPECT_EQ(alpha->Pc, 49.3462);
    EXPECT_FALSE(alpha->vapourPressure.has_value());  // equation not implemented
    const Compound* beta = library.byCas("2-22-2");
    ASSERT_NE(beta, nullptr);
    EXPECT_FALSE(beta->vapourPressure.has_value());  // none in the file
    EXPECT_EQ(library.byName("No Critical Pressure"), nullptr);

    // An unclosed compound and a root element other than compounds both throw rather than giving
    // an empty library.
    EXPECT_THROW(SubstanceLibrary::parse("<compounds><compound>"), std::runtime_error);
    EXPECT_THROW(SubstanceLibrary::parse("<other/>"), std::runtime_error);
}

}  // namespace
