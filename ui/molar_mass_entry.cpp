// SPDX-License-Identifier: GPL-3.0-or-later
#include "molar_mass_entry.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "number_reader.h"
#include "quantity_reader.h"
#include "unit_entry.h"
#include "window_style.h"

namespace {

using namespace window_style;

constexpr int Gap = 8;            // px between the volume's entry and the label
constexpr int LabelPoints = 10;   // smaller than the rows' labels: a note to one
constexpr int EntryChars = 5;

bool perMass(const QString& text) {
    for (const UnitSpelled& u : unitsTyped(text.toStdString()))
        if (u.unit && u.unit->perMass) return true;
    return false;
}

}  // namespace

void addMolarMassEntry(QWidget* window, QLineEdit* volume, const std::string& substance, std::vector<QWidget*>& made) {
    const QRect beside = volume->geometry();
    QLabel* label = addLabel(window, "M_label", QStringLiteral("M (g/mol) ="), {beside.right() + Gap, beside.top()}, 9,
                             textFont(LabelPoints));
    label->resize(label->sizeHint().width(), beside.height());
    const int x = label->geometry().right() + 4;
    QLineEdit* entry = addEntry(window, "M_in", QString(), {x, beside.top()}, EntryChars);
    // Within the window, whatever the font's width.
    entry->resize(std::min(entry->width(), window->width() - x - Gap), entry->height());
    entry->setToolTip(QStringLiteral("Molar mass of the substance, g/mol: for a volume typed per mass"));
    const bool inLibrary = libraryMolarMass(substance) > 0;
    const auto follow = [label, entry, inLibrary](const QString& text) {
        const bool needed = !inLibrary && perMass(text);
        label->setVisible(needed);
        entry->setVisible(needed);
    };
    follow(volume->text());
    QObject::connect(volume, &QLineEdit::textChanged, entry, follow);
    made.push_back(label);
    made.push_back(entry);
}

double molarMassIn(const QWidget* window, const std::string& substance) {
    if (const double library = libraryMolarMass(substance); library > 0)
        return library;
    const auto* entry = window->findChild<const QLineEdit*>(QStringLiteral("M_in"), Qt::FindDirectChildrenOnly);
    if (!entry || entry->isHidden())
        return 0;
    std::string text = entry->text().toStdString();
    for (const char* unit : {"g/mol", "kg/kmol"})
        if (text.ends_with(unit)) {
            text.resize(text.size() - std::string(unit).size());
            break;
        }
    const auto M = readDecimal(text);
    return M && std::isfinite(*M) && *M > 0 ? *M : 0;
}
