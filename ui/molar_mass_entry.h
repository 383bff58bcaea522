// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The molar mass a volume typed per mass ("0.5 m3/kg", "2 cm3/g") needs.
// The library gives it for its compounds; for a substance typed by Tc, Pc
// and w a small entry appears beside the volume's entry while the volume is
// typed per mass, and is gone again otherwise: the window stays as it was.

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

// The entry, with its label, beside `volume` (the constant volume's entry);
// hidden until needed for `substance`. Adds what it made to `made`.
void addMolarMassEntry(QWidget* window, QLineEdit* volume, const std::string& substance, std::vector<QWidget*>& made);

// The molar mass (g/mol) a volume per mass is read with: the library's for
// its compounds, else the entry's while shown; 0 when there is none.
double molarMassIn(const QWidget* window, const std::string& substance);

// The line refusing what the entry holds, while it is shown and holds a text
// that is no molar mass from 1 to 1,000,000 g/mol; none otherwise (an empty
// entry is the volume's to refuse).
std::optional<std::string> molarMassProblem(const QWidget* window);
