// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_entry.h"

#include <QLineEdit>
#include <QStyle>
#include <algorithm>

#include "number_reader.h"
#include "substance_library.h"

double libraryMolarMass(const std::string& name) {
    const Compound* found = SubstanceLibrary::builtin().find(name);
    // A name the library does not know gives 0, the value callers take to mean "no molar mass".
    return found ? found->molarMass : 0;
}

void setUnitToolTip(QLineEdit* entry, std::string_view field) {
    const InputQuantity* input = inputQuantity(field);
    if (!input) return;
    const Quantity q = input->quantity;
    const Unit& unit = modelUnit(q);
    // Temperature and pressure have their own example. Every other quantity gets the molar volume
    // example.
    const QString example = q == Quantity::Temperature ? QStringLiteral("25 °C")
                            : q == Quantity::Pressure  ? QStringLiteral("1 bar")
                                                        : QStringLiteral("0.1 m3/kmol");
    // `unit.name` is turned into text by its data and size, so it needs no terminating null.
    entry->setToolTip(QStringLiteral("In %1; or type the unit after the number, e.g. %2. Accepted: %3")
                          .arg(QString::fromUtf8(unit.name.data(), static_cast<qsizetype>(unit.name.size())), example,
                               QString::fromStdString(acceptedUnits(q))));
}

void growWithText(QLineEdit* entry) {
    // The width at the time of this call is kept as the floor. The entry never narrows below it.
    const int made = entry->width();  // px
    QObject::connect(entry, &QLineEdit::textChanged, entry, [entry, made](const QString& text) {
        QWidget* window = entry->parentWidget();
        if (!window) return;
        constexpr int Gap = 4;  // px, kept from the next widget
        // Without neighbours, the room runs from the entry's left edge to Gap short of the
        // window's right edge.
        int room = window->width() - Gap - entry->x();
        for (const QObject* o : window->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            // Hidden ones too: the molar mass entry shows beside the volume as its unit is typed.
            if (!w || w == entry || w->x() <= entry->x()) continue;
            // Two widgets share a row when their vertical spans overlap. For example, an entry at
            // y 100 with height 24 and a widget at y 110: 110 < 124 and 100 < 110 + its height.
            const bool sameRow = w->y() < entry->y() + entry->height() && entry->y() < w->y() + w->height();
            // The nearest widget to the right on the same row caps the room.
            if (sameRow) room = std::min(room, w->x() - Gap - entry->x());
        }
        constexpr int TextMargin = 2;  // px each side, the line edit's own
        // The frame and text margin count once on each side, plus Gap of slack so the last
        // character is not cut.
        const int frame = 2 * (entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + TextMargin) + Gap;
        const int wanted = entry->fontMetrics().horizontalAdvance(text) + frame;
        // For example, made 80 and room 100: wanted 130 gives 100, wanted 90 gives 90, wanted 50
        // gives 80.
        entry->resize(std::max(made, std::min(wanted, room)), entry->height());
    });
}

std::vector<TypedUnit> typedUnitsIn(const QWidget* window, double molarMass) {
    std::vector<TypedUnit> typed;
    for (const InputQuantity& input : inputQuantities()) {
        // The entry is found by the field name plus "_in", among direct children only.
        const auto* entry = window->findChild<const QLineEdit*>(
            QString::fromUtf8(input.name.data(), static_cast<qsizetype>(input.name.size())) + QStringLiteral("_in"),
            Qt::FindDirectChildrenOnly);
        // A quantity without such an entry in this window is skipped.
        if (!entry)
            continue;
        // Only the fields for which typedField yields a value are kept.
        if (auto t = typedField(&input, entry->text().toStdString(), molarMass))
            typed.push_back(std::move(*t));
    }
    return typed;
}
