// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

#include "measured_file.h"

namespace {

// Unwraps a read: a MeasuredFileProblem becomes a runtime_error carrying its line and text, so a
// failing test shows the reader's own message rather than a bad_variant_access.
const MeasuredPoints& points(const std::variant<MeasuredPoints, MeasuredFileProblem>& read) {
    if (const auto* p = std::get_if<MeasuredFileProblem>(&read))
        throw std::runtime_error("line " + std::to_string(p->line) + ": " + p->what);
    return std::get<MeasuredPoints>(read);
}

// Water at 25 and 100 degC, rows out of order; each unit converted by hand.
TEST(MeasuredFile, CsvWithUnitsInItsHeader) {
    // Needed because rhoL is given per mass; 18.015 g/mol over 997.05 kg/m3 gives about 0.018068
    // L/mol.
    const double M = 18.015;  // g/mol
    // The text starts with a UTF-8 byte order mark, ends its lines with CRLF, has a note column
    // with an empty cell, and lists 100 degC before 25 degC.
    const auto read = readMeasuredPoints("\xEF\xBB\xBFT(degC),note,Psat(bar),rhoL(kg/m3),Hvap(kJ/mol)\r\n"
                                         "100,boiling,1.01418,958.35,40.657\r\n"
                                         "25,,0.031699,997.05,43.99\r\n",
                                         M);
    const MeasuredPoints& p = points(read);
    ASSERT_EQ(p.T.size(), 2u);
    EXPECT_TRUE(p.hasP && p.hasVliq && p.hasHvap);
    // Rows come back sorted by temperature: 25 degC + 273.15 = 298.15 K is first, although it was
    // the second row.
    EXPECT_NEAR(p.T[0], 298.15, 1e-12);
    EXPECT_NEAR(p.T[1], 373.15, 1e-12);
    // Pressures come out in atm: 0.031699 bar is 3169.9 Pa, and over 101325 Pa per atm that is
    // about 0.031285 atm.
    EXPECT_NEAR(p.P[0], 0.031699e5 / 101325, 1e-15);
    EXPECT_NEAR(p.Vliq[0], M / 997.05, 1e-15);  // g/mol over kg/m3 is L/mol
    // Heats of vaporization come out in J/mol: 43.99 kJ/mol times 1000.
    EXPECT_NEAR(p.Hvap[0], 43990, 1e-9);
    EXPECT_NEAR(p.P[1], 1.01418e5 / 101325, 1e-15);
}

// The data book's tab-separated saturation table: columns by name, the
// vapour's and the other properties ignored, Hvap as Hv - Hl.
TEST(MeasuredFile, DataBookSaturationTable) {
    // The second row has "undefined" in the surface tension column, which must not fail the read
    // because that column is ignored.
    const std::string table =
        "Temperature (K)\tPressure (MPa)\tDensity (l, mol/l)\tVolume (l, l/mol)\tInternal Energy (l, kJ/mol)\t"
        "Enthalpy (l, kJ/mol)\tEntropy (l, J/mol*K)\tSurf. Tension (l, N/m)\tDensity (v, mol/l)\tVolume (v, l/mol)\t"
        "Enthalpy (v, kJ/mol)\tPhase\n"
        "120\t0.19213\t25.3\t0.039526\t-0.96\t-0.95\t-0.005\t0.0126\t0.20\t5.0\t7.17\tsaturated\n"
        "150\t1.0411\t22.1\t0.045249\t1.2\t1.25\t0.012\tundefined\t0.98\t1.02\t8.09\tsaturated\n";
    const auto read = readMeasuredPoints(table);
    const MeasuredPoints& p = points(read);
    ASSERT_EQ(p.T.size(), 2u);
    EXPECT_EQ(p.T[1], 150);
    // MPa to atm: 0.19213e6 Pa / 101325 is about 1.8962 atm.
    EXPECT_NEAR(p.P[0], 0.19213e6 / 101325, 1e-15);
    EXPECT_EQ(p.Vliq[1], 0.045249);  // the volume, not the density, when both are there
    // Hvap is the vapour enthalpy minus the liquid one: 7.17 - (-0.95) = 8.12 kJ/mol, or 8120
    // J/mol.
    EXPECT_NEAR(p.Hvap[0], (7.17 - -0.95) * 1000, 1e-9);
    EXPECT_NEAR(p.Hvap[1], (8.09 - 1.25) * 1000, 1e-9);
}

TEST(MeasuredFile, MalformedFilesAreRefusedByLine) {
    const struct {
        const char* text;
        double molarMass;
        std::size_t line;
        const char* what;
    } cases[] = {
        {"T(K),Psat(bar)\n300,1\n310,1,2\n320,x1\n", 0, 4, "\"x1\" in column \"Psat(bar)\" is not a number"},
        {"T(K),Psat(bar),Hvap(kJ/mol)\n300,1,2\n310,1\n", 0, 3, "2 fields where the header's columns need 3"},
        {"T(K),Psat(bars)\n300,1\n", 0, 1, "column \"Psat(bars)\": unknown unit \"bars\""},
        {"T(K),Psat\n300,1\n", 0, 1, "column \"Psat\" has no unit in brackets"},
        {"Psat(bar)\n1\n", 0, 1, "no temperature column, such as T(K) or Temperature (K)"},
        {"T(K),rhoL(kg/m3)\n300,800\n", 0, 1, "column \"rhoL(kg/m3)\": a unit per mass needs the compound's molar mass"},
        {"T(K),note\n300,a\n", 0, 1, "no measured property: name a pressure, a liquid volume or density, or a heat of vaporization"},
        {"T(K),Psat(bar)\n,1\n", 0, 2, "no temperature"},
        {"T(degC),Psat(bar)\n-300,1\n", 0, 2, "temperature at or below absolute zero"},
        {"T(K),Psat(bar)\n\n", 0, 0, "no data rows under the header"},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.text);
        // Every case passes molar mass 0, which is what makes the rhoL(kg/m3) header unusable.
        const auto read = readMeasuredPoints(e.text, e.molarMass);
        ASSERT_TRUE(std::holds_alternative<MeasuredFileProblem>(read));
        const auto& problem = std::get<MeasuredFileProblem>(read);
        EXPECT_EQ(problem.line, e.line);
        EXPECT_EQ(problem.what, e.what);
    }
    // From a file: one line naming it, the line and what is wrong.
    const std::string path = testing::TempDir() + "bad_points.csv";
    // The temporary stream is flushed and closed at the end of this statement, before
    // loadMeasuredFile opens the file.
    std::ofstream(path) << "T(K),Psat(atm)\n300,1\n310,two\n";
    const auto loaded = loadMeasuredFile(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    // The file form puts the path and "line N: " in front of the reader's problem text.
    EXPECT_EQ(std::get<std::string>(loaded), path + ": line 3: \"two\" in column \"Psat(atm)\" is not a number");
    std::remove(path.c_str());
    // Only the last path component is kept: "/a/b/points.csv" gives "points.csv".
    EXPECT_EQ(measuredFileName("/a/b/points.csv"), "points.csv");
}

}  // namespace
