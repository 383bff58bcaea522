// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which field of the run's records holds which quantity: the one map that
// the command line, the windows and the files read values in and show them
// out by.

#include <optional>
#include <span>
#include <string_view>

#include "quantity_reader.h"
#include "run_records.h"
#include "typed_units.h"
#include "units.h"

// An input typed with a unit, named as the refusal lines name it ("Tin").
struct InputQuantity {
    std::string_view name;
    double RunInputs::*field;
    Quantity quantity;
};

// Tc, Pc, Tin, Pinit, Pfin, Pin, Vin, Tinit, Tfin: every input with a unit.
std::span<const InputQuantity> inputQuantities();

// The input of that name or field; null for the acentric factor and the
// division, which take no unit.
const InputQuantity* inputQuantity(std::string_view name);
const InputQuantity* inputQuantity(double RunInputs::*field);

// A result of a run shown with a unit.
struct ResultQuantity {
    std::string_view name;
    double RunState::*field;
    Quantity quantity;
};

// T, Teq, P, Peq, Vliq, Vgas; null for another name.
std::span<const ResultQuantity> resultQuantities();
const ResultQuantity* resultQuantity(std::string_view name);

// The quantity of the diagram array number k, in RunState::diagramArrays' order.
Quantity diagramArrayQuantity(int k);

// The quantity of a data type's constant: T of V-P, P of V-T, V of T-P.
Quantity familyConstantQuantity(int typeSelect);

// The input's text as a value of its quantity, as readQuantity reads it; a
// plain number for a field without a unit (null).
QuantityRead readFieldText(const InputQuantity* input, std::string_view text, double molarMass);

// The constant of a data type typed as a list or a range, with units.
ValueList readFieldList(const InputQuantity* input, std::string_view text, double molarMass);

// The input's value or list typed in a unit other than the model's, named
// as the run's refusal lines name the field; nothing otherwise.
std::optional<TypedUnit> typedField(const InputQuantity* input, std::string_view text, double molarMass);
