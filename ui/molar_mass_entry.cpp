// SPDX-License-Identifier: GPL-3.0-or-later
#include "molar_mass_entry.h"

#include <QLabel>
#include <QLineEdit>

#include "molar_mass.h"
#include "quantity_reader.h"
#include "unit_entry.h"
#include "utf8_text.h"
#include "window_style.h"

namespace {

using namespace window_style;

// The same gap serves as the margin kept at the window's right edge.
constexpr int Gap = 8;            // px between the volume's entry and the label
constexpr int LabelPoints = 10;   // smaller than the rows' labels: a note to one
constexpr int EntryChars = 5;

// The text is per mass when any unit spelled in it is known and per mass, e.g. "2 cm3/g".
// Spellings with no known unit are passed over.
bool perMass(const QString& text) {
    for (const UnitSpelled& u : unitsTyped(text.toStdString()))
        if (u.unit && u.unit->perMass) return true;
    return false;
}

}  // namespace

// The label and entry are placed from the volume entry's geometry, so `volume` must already be
// positioned.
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
    // This is decided once: for a library compound the entry never shows.
    const bool inLibrary = libraryMolarMass(substance) > 0;
    const auto follow = [label, entry, inLibrary](const QString& text) {
        const bool needed = !inLibrary && perMass(text);
        label->setVisible(needed);
        entry->setVisible(needed);
    };
    // The first call sets visibility for the current text. Later calls follow every edit, with the
    // entry as context so the connection ends with it.
    follow(volume->text());
    QObject::connect(volume, &QLineEdit::textChanged, entry, follow);
    made.push_back(label);
    made.push_back(entry);
}

namespace {

// The entry while it is shown, or null.
const QLineEdit* shownEntry(const QWidget* window) {
    // The lookup is by the object name set in addMolarMassEntry, among direct children only, so
    // `window` must be the one passed there.
    const auto* entry = window->findChild<const QLineEdit*>(QStringLiteral("M_in"), Qt::FindDirectChildrenOnly);
    return entry && !entry->isHidden() ? entry : nullptr;
}

}  // namespace

double molarMassIn(const QWidget* window, const std::string& substance) {
    // The library's value comes first. A hidden entry or unreadable text gives 0.
    if (const double library = libraryMolarMass(substance); library > 0)
        return library;
    const QLineEdit* entry = shownEntry(window);
    return entry ? readMolarMass(entry->text().toStdString()).value_or(0) : 0;
}

std::optional<std::string> molarMassProblem(const QWidget* window) {
    const QLineEdit* entry = shownEntry(window);
    // No problem is reported while the entry is hidden, empty or readable as a molar mass.
    if (!entry || entry->text().trimmed().isEmpty() || readMolarMass(entry->text().toStdString()))
        return std::nullopt;
    return "M: " + quotedText(entry->text().toStdString()) + " " + std::string(MolarMassRange);
}
