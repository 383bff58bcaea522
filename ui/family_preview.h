// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The runs a list or a range in the constant's entry asks for, shown under
// the entry while it is typed: "150,5" is two runs, not 150.5.

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// A label under `entry`, empty while the entry holds one value (or text
// that is not a list), "2 runs: 150 K, 5 K" while it holds a list or a range
// of the constant of `typeSelect`; "2 runs: 1 bar, 5 bar" in the unit the
// list was typed in. `molarMass` (g/mol) reads volumes per mass.
QLabel* addFamilyPreview(QWidget* window, QLineEdit* entry, int typeSelect,
                         std::function<double()> molarMass = {});
