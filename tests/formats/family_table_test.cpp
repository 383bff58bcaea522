// SPDX-License-Identifier: GPL-3.0-or-later
#include "family_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_file.h"

namespace {

// The UTF-8 byte-order mark; every text familyCsvText returns starts with it, even one holding
// only the header.
const std::string bom = "\xEF\xBB\xBF";

// Builds one family member's inputs, where the data type decides which field carries the constant:
// Tin for VP, Pin for VT and Vin for any other type (TP in these tests). All other fields keep
// their defaults.
RunInputs inputsOf(int type, double constant) {
    RunInputs in;
    in.TypeSelect = type;
    (type == VP ? in.Tin : type == VT ? in.Pin : in.Vin) = constant;
    return in;
}

// Rows come curve by curve in the order given, each row led by its member's constant at five
// decimals. The tiny negative pressure -0.000004 keeps its sign as -0.00000.
TEST(FamilyTable, IsothermsOneAfterAnotherWithTheirTemperatureInFront) {
    RunState a(1), b(2);
    a.Volume = {0.1, 1.5};
    a.Pressure = {2.5, -0.000004};
    b.Volume = {1, 2, 3};
    b.Pressure = {10, 20, 30};
    const RunInputs ia = inputsOf(VP, 150), ib = inputsOf(VP, 190.6);
    // Each FamilyCurve holds pointers, so ia, ib, a and b must stay alive until familyCsvText
    // returns.
    const std::vector<FamilyCurve> curves{{&ia, &a}, {&ib, &b}};
    EXPECT_EQ(familyCsvText(VP, curves), bom +
                                             "Temperature(K),Volume(L),Pressure(atm)\n"
                                             "150.00000,0.10000,2.50000\n"
                                             "150.00000,1.50000,-0.00000\n"
                                             "190.60000,1.00000,10.00000\n"
                                             "190.60000,2.00000,20.00000\n"
                                             "190.60000,3.00000,30.00000\n");
}

// Members that 5 decimals would merge get the decimals that part them, the
// other columns as ever; a member repeated is no reason for more.
TEST(FamilyTable, DistinctConstantsStayDistinct) {
    RunState a(1), b(2), c(3);
    a.Volume = {0.1, 1.5};
    a.Pressure = {2.5, 3};
    b.Volume = {1};
    b.Pressure = {10};
    c.Volume = {2};
    c.Pressure = {20};
    // ia and ib differ only in the sixth decimal, while ia and ic are equal.
    const RunInputs ia = inputsOf(VP, 150.000001), ib = inputsOf(VP, 150.000002), ic = inputsOf(VP, 150.000001);
    // At five decimals both constants would print as 150.00000, so the constant column gets a
    // sixth decimal. Volume and Pressure stay at five.
    const std::vector<FamilyCurve> close{{&ia, &a}, {&ib, &b}};
    EXPECT_EQ(familyCsvText(VP, close), bom +
                                            "Temperature(K),Volume(L),Pressure(atm)\n"
                                            "150.000001,0.10000,2.50000\n"
                                            "150.000001,1.50000,3.00000\n"
                                            "150.000002,1.00000,10.00000\n");
    // Two equal constants are not told apart by any number of decimals, so this family keeps the
    // usual five.
    const std::vector<FamilyCurve> same{{&ia, &a}, {&ic, &c}};
    EXPECT_EQ(familyCsvText(VP, same), bom +
                                           "Temperature(K),Volume(L),Pressure(atm)\n"
                                           "150.00000,0.10000,2.50000\n"
                                           "150.00000,1.50000,3.00000\n"
                                           "150.00000,2.00000,20.00000\n");
}

// Each curve's rows are its own data file's rows, whatever the data type,
// with the constant and a comma before them.
TEST(FamilyTable, EachCurveIsItsDataFileBehindItsConstant) {
    // Runs once per data type, so each type's family layout is checked against that same type's
    // single-run layout.
    for (int type : {VP, VT, TP}) {
        SCOPED_TRACE(type);
        std::vector<RunState> states;
        std::vector<RunInputs> inputs;
        for (int k = 0; k < 3; ++k) {
            RunState s(4 + k);
            for (std::size_t i = 0; i < s.Volume.size(); ++i) {
                // Gives every point of every curve a different non-round value; for example, k = 1
                // and i = 0 gives 1.37. All five columns are filled, so whichever columns a type
                // writes, none is left at its default.
                const double x = 0.37 * static_cast<double>(i + 1) + k;
                s.Volume[i] = x;
                s.Pressure[i] = 1 / x;
                s.Temperature[i] = 100 + x;
                s.Temperatureeq[i] = 90 + x;
                s.Pressureeq[i] = 2 / x;
            }
            states.push_back(s);
            // Constants 0.05, 10.05 and 20.05, which appear at five decimals as the prefixes
            // below.
            inputs.push_back(inputsOf(type, 0.05 + 10 * k));
        }
        std::vector<FamilyCurve> curves;
        for (std::size_t k = 0; k < states.size(); ++k) curves.push_back({&inputs[k], &states[k]});

        std::string expected;
        const std::string prefixes[] = {"0.05000,", "10.05000,", "20.05000,"};
        for (std::size_t k = 0; k < states.size(); ++k) {
            // The expected body is built from dataFileText rather than from literals, which ties
            // each family row to the single-run row for the same point.
            std::istringstream single(dataFileText(type, states[k]));
            std::string line;
            std::getline(single, line);  // the byte-order mark and the header
            while (std::getline(single, line)) expected += prefixes[k] + line + '\n';
        }
        const std::string text = familyCsvText(type, curves);
        const std::string head = bom + familyCsvHeader(type) + '\n';
        // ASSERT, because the body comparison below takes its offset from the header length and
        // would be meaningless after a header mismatch.
        ASSERT_EQ(text.substr(0, head.size()), head);
        EXPECT_EQ(text.substr(head.size()), expected);
    }
    // The constant's column comes first, followed by the data file's own columns; for VT the
    // constant is pressure and for TP it is volume.
    EXPECT_EQ(familyCsvHeader(VT), "Pressure(atm),Volume(L),Temperature(K)");
    EXPECT_EQ(familyCsvHeader(TP),
              "Volume(L),Temperature(K),Pressure(atm),Saturation Temperature(K),Saturation Pressure(atm)");
}

// An empty curve list still yields the BOM and the header. Three cases throw: an isobar member
// (built for VT) passed under VP, and the type values 0 and 4.
TEST(FamilyTable, NoCurvesGiveTheHeaderAloneAndForeignTypesThrow) {
    EXPECT_EQ(familyCsvText(VT, {}), bom + "Pressure(atm),Volume(L),Temperature(K)\n");
    const RunState s(1);
    const RunInputs isobar = inputsOf(VT, 10);
    const std::vector<FamilyCurve> curves{{&isobar, &s}};
    EXPECT_THROW(familyCsvText(VP, curves), std::invalid_argument);
    EXPECT_THROW(familyCsvText(0, {}), std::invalid_argument);
    EXPECT_THROW(familyCsvHeader(4), std::invalid_argument);
}

}  // namespace
