// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The input window's number entries typed with units: "25 °C", "1 bar".
// Without a unit a value is in the unit its label names, as always.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "field_quantities.h"
#include "quantity_reader.h"
#include "typed_units.h"

class QLineEdit;
class QWidget;

// The molar mass (g/mol) of the library's compound of that name, for
// volumes typed per mass; 0 when the library has none.
double libraryMolarMass(const std::string& name);

// The entry's tooltip: its unit, and the others it accepts.
void setUnitToolTip(QLineEdit* entry, std::string_view field);

// The entry widens as its text grows past it ("-123.15 degC"), up to the
// next widget on its row or the window's edge, and narrows back to the width
// it was made with; a text that fits never moves anything.
void growWithText(QLineEdit* entry);

// The values of the window's entries typed in units other than the model's,
// for the lines that name them.
std::vector<TypedUnit> typedUnitsIn(const QWidget* window, double molarMass);
