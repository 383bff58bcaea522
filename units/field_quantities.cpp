// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_quantities.h"

#include "number_reader.h"
#include "value_list.h"

namespace {

using Q = Quantity;

// Each entry ties the name used in refusal lines to a member pointer into RunInputs and to the
// quantity its text is read as. Both inputQuantity overloads search this table linearly, so a name
// or field listed twice would resolve to the first entry.
constexpr InputQuantity inputs[] = {
    {"Tc", &RunInputs::Tc, Q::Temperature},     {"Pc", &RunInputs::Pc, Q::Pressure},
    {"Tin", &RunInputs::Tin, Q::Temperature},   {"Pinit", &RunInputs::Pinit, Q::Pressure},
    {"Pfin", &RunInputs::Pfin, Q::Pressure},    {"Pin", &RunInputs::Pin, Q::Pressure},
    {"Vin", &RunInputs::Vin, Q::Volume},        {"Tinit", &RunInputs::Tinit, Q::Temperature},
    {"Tfin", &RunInputs::Tfin, Q::Temperature}};

// RunState's shown scalars, paired the same way. shownState walks this table to convert each one,
// so a result left out here would stay in the model's unit in output.
constexpr ResultQuantity results[] = {
    {"T", &RunState::T, Q::Temperature},   {"Teq", &RunState::Teq, Q::Temperature},
    {"P", &RunState::P, Q::Pressure},      {"Peq", &RunState::Peq, Q::Pressure},
    {"Vliq", &RunState::Vliq, Q::Volume},  {"Vgas", &RunState::Vgas, Q::Volume}};

// Volume, Pressure, Temperature, Pressureeq, Temperatureeq.
constexpr Quantity diagramArrays[] = {Q::Volume, Q::Pressure, Q::Temperature, Q::Pressure, Q::Temperature};

}  // namespace

std::span<const InputQuantity> inputQuantities() { return inputs; }

const InputQuantity* inputQuantity(std::string_view name) {
    for (const InputQuantity& in : inputs)
        if (in.name == name) return &in;
    return nullptr;
}

const InputQuantity* inputQuantity(double RunInputs::*field) {
    for (const InputQuantity& in : inputs)
        if (in.field == field) return &in;
    return nullptr;
}

std::span<const ResultQuantity> resultQuantities() { return results; }

const ResultQuantity* resultQuantity(std::string_view name) {
    for (const ResultQuantity& r : results)
        if (r.name == name) return &r;
    return nullptr;
}

// There is no bounds check: k must be 0 to 4 and must follow the order of RunState::diagramArrays.
Quantity diagramArrayQuantity(int k) { return diagramArrays[k]; }

// VT keeps pressure constant and TP keeps volume constant. Any other value, VP included, keeps
// temperature constant.
Quantity familyConstantQuantity(int typeSelect) {
    return typeSelect == VT ? Q::Pressure : typeSelect == TP ? Q::Volume : Q::Temperature;
}

// Without an input the text is read as a bare decimal and no problem is reported, so a unit typed
// after the number simply fails to read.
QuantityRead readFieldText(const InputQuantity* input, std::string_view text, double molarMass) {
    if (!input) return {readDecimal(text), {}};
    return readQuantity(text, input->quantity, molarMass);
}

ValueList readFieldList(const InputQuantity* input, std::string_view text, double molarMass) {
    if (!input) return readValueList(text);
    return readQuantityList(text, input->quantity, molarMass);
}

// A field without a unit never reports a typed unit. Otherwise the field's name becomes the
// TypedUnit's field, which problemAsTyped matches against "name = " at the start of a line.
std::optional<TypedUnit> typedField(const InputQuantity* input, std::string_view text, double molarMass) {
    if (!input) return std::nullopt;
    return typedUnitOf(std::string(input->name), text, input->quantity, molarMass);
}
