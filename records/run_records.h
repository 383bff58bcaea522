// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The records that pass between the model, the computations and the windows.
// Units throughout: K, atm, L/mol.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The value of TypeSelect: which diagram a run computes.
enum DataType : int {
    VP = 1,  // isotherm: pressure against molar volume
    VT = 2,  // isobar: temperature against molar volume
    TP = 3,  // isochore: pressure against temperature
};

// The data-type tag used in labels and file names: "V-P", "V-T", "T-P".
const char* dataTypeLabel(int typeSelect);

// Whole numbers that the user enters (the data division).
using WholeNumber = std::int64_t;

// What the user enters; lives for the whole program.
struct RunInputs {
    int TypeSelect = VP;
    std::string Mname;
    double Tc = 0;   // critical temperature, K
    double Pc = 0;   // critical pressure, atm
    double w = 0;    // acentric factor, dimensionless
    std::string outfile;  // Mname followed by "(V-P)", "(V-T)" or "(T-P)"

    double Tin = 0;    // constant temperature of V-P, K
    double Pinit = 0;  // initial pressure of V-P, atm
    double Pfin = 0;   // final pressure of V-P, atm
    double Pin = 0;    // constant pressure of V-T, atm
    double Vin = 0;    // constant molar volume of T-P, L/mol
    double Tinit = 0;  // initial temperature of V-T and T-P, K
    double Tfin = 0;   // final temperature of V-T and T-P, K
    WholeNumber div = 0;  // number of intervals of the diagram
    int eos = 0;  // the equation of state, a value of Equation: 0 is Peng-Robinson, the model's own

    // Values last read, offered again by the next input window; empty until
    // first read. One copy per field: Tinit/Tfin serve V-T and T-P, div all three.
    std::optional<std::string> Mname_last;
    std::optional<double> Tc_last, Pc_last, w_last;
    std::optional<double> Tin_last, Pinit_last, Pfin_last;
    std::optional<double> Pin_last, Vin_last, Tinit_last, Tfin_last;
    std::optional<WholeNumber> div_last;
};

// The constant of the inputs' data type: Tin (V-P), Pin (V-T) or Vin (T-P).
double& FamilyConstant(RunInputs& inputs);
double FamilyConstant(const RunInputs& inputs);

// The substance of one run; m, b and Vc are derived by SetupSubstance.
struct Substance {
    std::string Mname;
    double Tc = 0;  // K
    double Pc = 0;  // atm
    double w = 0;   // dimensionless
    double m = 0;   // slope of the alpha function, dimensionless
    double b = 0;   // co-volume, L/mol
    double Vc = 0;  // critical molar volume, L/mol
    // The model's own critical point, where its isotherm has a horizontal
    // inflection: a little below Tc, since the constants are rounded. Between
    // it and Tc the model has no two phases. NaN when there is none.
    double Tcrit = 0;  // K
    double Pcrit = 0;  // atm
    double Vcrit = 0;  // L/mol
};

// Whether a run of the data type writes its diagram array number k, in the
// order Volume, Pressure, Temperature, Pressureeq, Temperatureeq; the
// others stay zeros for the whole run.
bool writesDiagramArray(int typeSelect, int k);

// Working values and results of one run.
struct RunState {
    // Arrays of div + 1 zeros, Vliq = Vgas = 1, ErrorFlag = 0. A negative div
    // (an input refused before the computation) gives empty arrays. The
    // arrays cost no memory until written.
    explicit RunState(WholeNumber div);
    // The same, with the arrays that a run of the data type writes made
    // ready for writing at once.
    RunState(WholeNumber div, int typeSelect);

    double T = 0;      // K
    double P = 0;      // atm
    double Ztemp = 0;  // start value of the root solver
    double Coeff2 = 0, Coeff1 = 0, Coeff0 = 0;  // compressibility cubic
    double Z = 0;
    double Tr = 0;  // reduced temperature
    double al = 0;  // alpha
    double a = 0;   // attraction parameter, L^2 atm/mol^2
    double Zliq = 0, Zgas = 0;
    double Vliq = 1, Vgas = 1;  // saturated volumes, L/mol
    double Peq = 0;  // atm
    double Teq = 0;  // K
    int ErrorFlag = 0;
    // One line saying which iteration gave up first and where; empty while
    // ErrorFlag is 0. Later failures of the same run keep the first line.
    std::string ErrorWhere;

    std::vector<double> Volume;         // L/mol
    std::vector<double> Pressure;       // atm
    std::vector<double> Temperature;    // K
    std::vector<double> Pressureeq;     // atm
    std::vector<double> Temperatureeq;  // K

    // The five diagram arrays, in the order above.
    std::array<std::vector<double>*, 5> diagramArrays() {
        return {&Volume, &Pressure, &Temperature, &Pressureeq, &Temperatureeq};
    }
};

// Marks the run as failed. Only the run's first failure keeps its description.
void FailRun(RunState& state, std::string description);

// A number as it appears in a failure description: shortest round-trip text.
std::string failureNumber(double x);
