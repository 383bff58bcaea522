// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_entry.h"

#include <QLineEdit>

#include "number_reader.h"
#include "substance_library.h"

std::optional<Quantity> fieldQuantity(std::string_view field) {
    if (field == "Tc" || field == "Tin" || field == "Tinit" || field == "Tfin") return Quantity::Temperature;
    if (field == "Pc" || field == "Pin" || field == "Pinit" || field == "Pfin") return Quantity::Pressure;
    if (field == "Vin") return Quantity::Volume;
    return std::nullopt;
}

double libraryMolarMass(const std::string& name) {
    const Compound* found = SubstanceLibrary::builtin().find(name);
    return found ? found->molarMass : 0;
}

QuantityRead readFieldText(std::string_view field, std::string_view text, double molarMass) {
    const auto q = fieldQuantity(field);
    if (!q) return {readDecimal(text), {}};
    return readQuantity(text, *q, molarMass);
}

ValueList readFieldList(std::string_view field, std::string_view text, double molarMass) {
    const auto q = fieldQuantity(field);
    if (!q) return readValueList(text);
    return readQuantityList(text, *q, molarMass);
}

void setUnitToolTip(QLineEdit* entry, std::string_view field) {
    const auto q = fieldQuantity(field);
    if (!q) return;
    const Unit& unit = modelUnit(*q);
    const QString example = *q == Quantity::Temperature ? QStringLiteral("25 °C")
                            : *q == Quantity::Pressure  ? QStringLiteral("1 bar")
                                                        : QStringLiteral("0.1 m3/kmol");
    entry->setToolTip(QStringLiteral("In %1; or type the unit after the number, e.g. %2. Accepted: %3")
                          .arg(QString::fromUtf8(unit.name.data(), static_cast<qsizetype>(unit.name.size())), example,
                               QString::fromStdString(acceptedUnits(*q))));
}

std::vector<TypedUnit> typedUnitsIn(const QWidget* window, double molarMass) {
    std::vector<TypedUnit> typed;
    for (const char* field : {"Tc", "Pc", "Tin", "Pinit", "Pfin", "Pin", "Vin", "Tinit", "Tfin"}) {
        const auto* entry = window->findChild<const QLineEdit*>(QLatin1String(field) + QStringLiteral("_in"),
                                                                Qt::FindDirectChildrenOnly);
        if (!entry)
            continue;
        if (auto t = typedUnitOf(field, entry->text().toStdString(), *fieldQuantity(field), molarMass))
            typed.push_back(std::move(*t));
    }
    return typed;
}
