// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "diagrams.h"
#include "peng_robinson.h"
#include "run_driver.h"

namespace {

// The refusal cases feed in infinity and a quiet NaN, and expect the diagnostic to print them as
// "inf" and "nan".
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Methane with valid inputs for every data type.
RunInputs validInputs(int type) {
    // Each test starts from this and changes one field, so a refusal can only come from that
    // field. Every field that any of the three data types reads is set, and
    // ValidInputsGiveTheComputationOfTheirDataType checks that all three types run silently from
    // here.
    RunInputs in;
    in.TypeSelect = type;
    in.Mname = "methane";
    in.Tc = 190.6;  // K
    in.Pc = 45.4;   // atm
    in.w = 0.011;
    in.Tin = 150;   // K
    in.Pinit = 5;   // atm
    in.Pfin = 20;   // atm
    in.Pin = 10;    // atm
    // Above the co-volume; the refusal cases use 0.01, which lies below it.
    in.Vin = 0.3;   // L/mol
    in.Tinit = 100; // K
    in.Tfin = 200;  // K
    // A grid of div intervals has div + 1 points; 10 gives 11, as the check on Volume's size
    // confirms.
    in.div = 10;
    return in;
}

// One input RunDiagram must refuse: type picks the data type, change spoils one field of
// validInputs, and line is the expected diagnostic.
struct Refusal {
    int type;
    std::function<void(RunInputs&)> change;
    std::string line;  // the whole diagnostic, or its start when `prefixOnly`
    // Used for Vin, where only the start of the line is fixed here; the full co-volume wording is
    // checked in the family test.
    bool prefixOnly = false;
};

TEST(RunDiagram, InputOutsideTheDomainIsRefusedWithOneLine) {
    const std::string positive = ": must be a positive number";
    // Real inputs are printed with at least one decimal ("0.0", "-3.0") and div as a whole number.
    // The div cases cover both sides of the range 1 to 1000000: 0, -4 and 1000001.
    const std::vector<Refusal> cases = {
        {VP, [](RunInputs& in) { in.Tc = 0; }, "Tc = 0.0" + positive},
        {VT, [](RunInputs& in) { in.Tc = inf; }, "Tc = inf" + positive},
        {VP, [](RunInputs& in) { in.Pc = -3; }, "Pc = -3.0" + positive},
        {TP, [](RunInputs& in) { in.Pc = nan; }, "Pc = nan" + positive},
        {VP, [](RunInputs& in) { in.w = inf; }, "w = inf: must be a finite number"},
        {VP, [](RunInputs& in) { in.w = nan; }, "w = nan: must be a finite number"},
        {VP, [](RunInputs& in) { in.div = 0; }, "div = 0: must be a whole number from 1 to 1000000"},
        {VT, [](RunInputs& in) { in.div = -4; }, "div = -4: must be a whole number from 1 to 1000000"},
        {TP, [](RunInputs& in) { in.div = 1000001; },
         "div = 1000001: must be a whole number from 1 to 1000000"},
        {VP, [](RunInputs& in) { in.Tin = -1; }, "Tin = -1.0" + positive},
        {VP, [](RunInputs& in) { in.Pinit = 0; }, "Pinit = 0.0" + positive},
        {VP, [](RunInputs& in) { in.Pfin = nan; }, "Pfin = nan" + positive},
        {VT, [](RunInputs& in) { in.Pin = -2.5; }, "Pin = -2.5" + positive},
        {VT, [](RunInputs& in) { in.Tinit = 0; }, "Tinit = 0.0" + positive},
        {VT, [](RunInputs& in) { in.Tfin = inf; }, "Tfin = inf" + positive},
        {TP, [](RunInputs& in) { in.Tinit = -5; }, "Tinit = -5.0" + positive},
        {TP, [](RunInputs& in) { in.Tfin = 0; }, "Tfin = 0.0" + positive},
        {TP, [](RunInputs& in) { in.Vin = 0.01; }, "Vin = 0.01: ", true},
        {TP, [](RunInputs& in) { in.Vin = nan; }, "Vin = nan: ", true},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.line);
        RunInputs in = validInputs(c.type);
        c.change(in);
        std::ostringstream diagnostics;
        const DiagramRun run = RunDiagram(in, diagnostics);
        // A refused run is marked by ErrorFlag 1, the same flag a run that fails while computing
        // sets.
        EXPECT_EQ(run.state.ErrorFlag, 1);
        const std::string text = diagnostics.str();
        if (c.prefixOnly) {
            // rfind(line, 0) only looks for a match starting at position 0, so it returns 0
            // exactly when the text begins with line.
            EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
        } else {
            EXPECT_EQ(text, c.line + "\n");
        }
        // The first newline being the last character means one line, ending in a newline, and
        // nothing else.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
        // Nothing was computed.
        for (const auto* arr : {&run.state.Volume, &run.state.Pressure, &run.state.Temperature,
                                &run.state.Pressureeq, &run.state.Temperatureeq}) {
            // Every value the arrays hold must be zero, so the refusal comes before any grid point
            // is computed.
            for (double x : *arr) EXPECT_EQ(x, 0.0);
        }
    }
}

// The boundary itself: Vin must be greater than b, so a Vin exactly equal to it is refused as
// well.
TEST(RunDiagram, VolumeAtTheCoVolumeIsRefused) {
    RunInputs in = validInputs(TP);
    Substance s{in.Mname, in.Tc, in.Pc, in.w};
    // A state of size 0 serves only as the second argument SetupSubstance takes; what the test
    // needs is the co-volume it writes into s.b.
    RunState scratch(0);
    SetupSubstance(s, scratch);
    in.Vin = s.b;  // L/mol
    std::ostringstream diagnostics;
    const DiagramRun run = RunDiagram(in, diagnostics);
    EXPECT_EQ(run.state.ErrorFlag, 1);
    EXPECT_EQ(diagnostics.str().rfind("Vin = ", 0), 0u);
}

TEST(RunDiagram, ValidInputsGiveTheComputationOfTheirDataType) {
    using Compute = void (*)(const RunInputs&, const Substance&, RunState&);
    // Each data type is paired with the computation that holds its fixed quantity: VP with the
    // isotherm, VT with the isobar and TP with the isochore.
    const std::pair<int, Compute> types[] = {
        {VP, ComputeIsotherm}, {VT, ComputeIsobar}, {TP, ComputeIsochore}};
    for (const auto& [type, compute] : types) {
        SCOPED_TRACE(type);
        const RunInputs in = validInputs(type);
        std::ostringstream diagnostics;
        const DiagramRun run = RunDiagram(in, diagnostics);
        EXPECT_EQ(diagnostics.str(), "");
        EXPECT_EQ(run.state.ErrorFlag, 0);
        EXPECT_EQ(run.substance.Mname, "methane");

        Substance s{"methane", in.Tc, in.Pc, in.w};
        // Rebuilds the run by hand from a state of div intervals, setup and then the computation.
        // The exact equalities below show that RunDiagram adds nothing else to the values.
        RunState direct(in.div);
        SetupSubstance(s, direct);
        compute(in, s, direct);
        EXPECT_EQ(run.substance.Vc, s.Vc);
        EXPECT_EQ(run.state.Volume, direct.Volume);
        EXPECT_EQ(run.state.Pressure, direct.Pressure);
        EXPECT_EQ(run.state.Temperature, direct.Temperature);
        EXPECT_EQ(run.state.Pressureeq, direct.Pressureeq);
        EXPECT_EQ(run.state.Temperatureeq, direct.Temperatureeq);
        EXPECT_EQ(run.state.Volume.size(), in.div + 1);
    }
}

TEST(RunDiagram, MethaneIsobarAtItsVapourPressureBoilsNear150K) {
    RunInputs in = validInputs(VT);
    // Near methane's vapour pressure at 150 K under this model, so the isobar's saturation
    // temperature Teq must fall within 1 K of 150.
    in.Pin = 10.3;  // atm
    std::ostringstream diagnostics;
    const DiagramRun run = RunDiagram(in, diagnostics);
    EXPECT_EQ(run.state.ErrorFlag, 0);
    EXPECT_NEAR(run.state.Teq, 150, 1.0);
}


// what labels the case in the trace. ErrorFlag and line are the expected outcome, with an empty
// line meaning a silent, successful run.
struct RunCase {
    const char* what;
    int type;
    std::function<void(RunInputs&)> change;
    int ErrorFlag;
    std::string line;  // the start of the one diagnostic line; empty for none
};

// Drawn in index order the curve keeps one direction in volume: no branch is
// visited twice.
bool volumesNeverTurnBack(const std::vector<double>& v) {
    // direction keeps the last nonzero step, and a negative product means the sign has flipped.
    // For volumes 1, 2, 2, 1 the steps are +1, 0 and -1: the zero step is skipped, -1 times +1 is
    // below zero, and the result is false.
    double direction = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const double step = v[i] - v[i - 1];
        if (step == 0) continue;
        if (direction * step < 0) return false;
        direction = step;
    }
    return true;
}

TEST(RunDiagram, EveryFailedRunSaysOnceWhatGaveUpAndEveryOtherRunIsSilent) {
    // Cases that fail and cases that succeed side by side. A subnormal Pinit yields a NaN volume,
    // and a huge w or a tiny Tin makes SatPressure give up. A subnormal Pin is below any
    // representable saturation pressure, while 1e-300 still succeeds. Falling grids must run
    // silently.
    const std::vector<RunCase> cases = {
        {"subnormal Pinit: the volume there overflows", VP,
         [](RunInputs& in) { in.Tin = 150; in.Pinit = 1e-310; in.Pfin = 60; in.div = 4; }, 1,
         "non-finite value: Volume[0] = nan"},
        {"huge w", VP, [](RunInputs& in) { in.w = 100; in.Pinit = 5; in.Pfin = 60; in.div = 50; }, 1,
         "SatPressure at T = 150 K "},
        {"tiny Tin", VP, [](RunInputs& in) { in.Tin = 1e-5; in.Pinit = 5; in.Pfin = 60; }, 1,
         "SatPressure at T = 1e-05 K "},
        {"subnormal Pin: no saturation pressure is that small", VT, [](RunInputs& in) { in.Pin = 1e-310; }, 1,
         "SatTemperature at Pin = 1e-310 atm lies below every saturation pressure a double can hold"},
        {"tiny Pin: found below the normal doubles' reach of the iteration", VT,
         [](RunInputs& in) { in.Pin = 1e-300; }, 0, ""},
        {"falling V-P grid", VP, [](RunInputs& in) { in.Pinit = 60; in.Pfin = 5; in.div = 10; }, 0, ""},
        {"falling V-T grid", VT, [](RunInputs& in) { in.Tinit = 300; in.Tfin = 100; }, 0, ""},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunInputs in = validInputs(c.type);
        c.change(in);
        std::ostringstream diagnostics;
        const DiagramRun run = RunDiagram(in, diagnostics);
        EXPECT_EQ(run.state.ErrorFlag, c.ErrorFlag);
        const std::string text = diagnostics.str();
        if (c.line.empty()) {
            EXPECT_EQ(text, "");
            // A successful run with a falling grid must still give volumes that move one way only.
            EXPECT_TRUE(volumesNeverTurnBack(run.state.Volume));
            continue;
        }
        EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
        // ErrorWhere holds the same line the diagnostics received, without the newline.
        EXPECT_EQ(text, run.state.ErrorWhere + "\n");
    }
}

TEST(RunDiagram, LaterFailuresKeepTheFirstLine) {
    // The size 2 only makes a valid state; FailRun is checked on its own, outside any run.
    RunState state(2);
    // The first message is kept and later ones are dropped, while ErrorFlag stays at 1.
    FailRun(state, "first");
    FailRun(state, "second");
    EXPECT_EQ(state.ErrorFlag, 1);
    EXPECT_EQ(state.ErrorWhere, "first");
}

}  // namespace

namespace {

TEST(Family, EachMemberIsTheSingleRunOfItsValue) {
    for (int type : {VP, VT, TP}) {
        SCOPED_TRACE(type);
        const RunInputs base = validInputs(type);
        const std::vector<double> values =
            type == VP ? std::vector<double>{150, 170, 190.6, 200} : type == VT ? std::vector<double>{5, 20, 60}
                                                                               : std::vector<double>{0.1, 0.3};
        const Family family = FamilyOf(base, values);
        ASSERT_EQ(family.problem, "");
        ASSERT_EQ(family.members.size(), values.size());
        for (std::size_t k = 0; k < values.size(); ++k) {
            RunInputs single = base;
            // FamilyConstant returns the field held fixed for the data type, as a reference that
            // can be assigned. The refusal cases show it is Tin for VP, Pin for VT and Vin for TP.
            FamilyConstant(single) = values[k];
            std::ostringstream a, b;
            const DiagramRun member = RunDiagram(family.members[k], a);
            const DiagramRun alone = RunDiagram(single, b);
            EXPECT_EQ(member.state.Volume, alone.state.Volume);
            EXPECT_EQ(member.state.Pressure, alone.state.Pressure);
            EXPECT_EQ(member.state.Temperature, alone.state.Temperature);
            EXPECT_EQ(member.state.Pressureeq, alone.state.Pressureeq);
        }
    }
}

TEST(Family, OneValueOutsideTheDomainRefusesTheWholeFamily) {
    struct Case {
        int type;
        std::vector<double> values;
        const char* line;  // how the problem begins
    };
    const Case cases[] = {
        {VP, {150, -5, 170}, "Tin = -5.0: must be a positive number"},
        {VT, {10, inf}, "Pin = inf: must be a positive number"},
        {TP, {0.3, 0.01}, "Vin = 0.01: must be a number greater than the co-volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A single bad value leaves no members. The problem begins with the same diagnostic a
        // single run with that value would give.
        const Family family = FamilyOf(validInputs(c.type), c.values);
        EXPECT_TRUE(family.members.empty());
        EXPECT_EQ(family.problem.rfind(c.line, 0), 0u) << family.problem;
    }
}

TEST(Family, TooManyPointsAreRefusedBeforeAnyRun) {
    RunInputs base = validInputs(VP);
    base.div = 1000000;
    const Family family = FamilyOf(base, {150, 160, 170, 180, 190, 200});
    EXPECT_TRUE(family.members.empty());
    // Each run holds div + 1 points, so 6 runs of 1000001 points make 6000006, which is over the
    // 5000000 limit. The check happens before any run is made.
    EXPECT_EQ(family.problem, "6 runs of div = 1000000 hold 6000006 points: a family holds at most 5000000");
    base.div = 10000;
    // 20 runs of 10001 points make 200020, well within the limit. Repeated values are accepted.
    EXPECT_EQ(FamilyOf(base, std::vector<double>(20, 150)).members.size(), 20u);
}

}  // namespace
