// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_label.h"

#include "chart_units.h"
#include "field_quantities.h"
#include "number_text.h"

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The constant depends on the data type: Tin for V-P, Pin for V-T, and Vin for any other type.
QString runLabel(const RunInputs& inputs) {
    QString constant;
    switch (inputs.TypeSelect) {
    case VP:
        constant = text(numberText(inputs.Tin)) + QStringLiteral(" K");
        break;
    case VT:
        constant = text(numberText(inputs.Pin)) + QStringLiteral(" atm");
        break;
    default:
        constant = text(numberText(inputs.Vin)) + QStringLiteral(" L/mol");
        break;
    }
    // A name of only spaces counts as blank and leaves the bare constant.
    const QString name = text(inputs.Mname).trimmed();
    return name.isEmpty() ? constant : name + QStringLiteral(", ") + constant;
}

QString runLabel(const RunInputs& inputs, const UnitSystem& units) {
    // Classic units defer to the first overload, so both overloads give the same text there.
    if (units.classic())
        return runLabel(inputs);
    const Quantity q = familyConstantQuantity(inputs.TypeSelect);
    const std::string_view unit = units.of(q).name;
    // As the classic label writes a number: "150.0 K", "25.0 degC".
    QString number = QString::number(units.show(FamilyConstant(inputs), q), 'g', 10);
    // Where the unit shown is the model's own (the same object), numberText gives the same digits
    // as the classic label.
    if (&units.of(q) == &modelUnit(q))
        number = text(numberText(FamilyConstant(inputs)));
    else if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')) && number.back().isDigit())
        number += QStringLiteral(".0");
    const QString constant = trueMinus(number) + QLatin1Char(' ') +
                             QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size()));
    const QString name = text(inputs.Mname).trimmed();
    return name.isEmpty() ? constant : name + QStringLiteral(", ") + constant;
}

bool hasTwoPhases(const RunInputs& inputs, const RunState& state) {
    // At the critical point itself there is no two-phase region either,
    // nor between the model's own critical point and Tc or Pc, where the
    // run leaves no saturated volumes.
    const bool vp = inputs.TypeSelect == VP;
    // T at or above Tc (V-P), or P at or above Pc (other types), rules out two phases. So does
    // Vliq not below Vgas, which includes a NaN volume.
    return !((vp ? state.T >= inputs.Tc : state.P >= inputs.Pc) || !(state.Vliq < state.Vgas));
}

QString equilibriumLine(const RunInputs& inputs, const RunState& state) {
    // T-P has no equilibrium line and gets an empty string.
    if (inputs.TypeSelect != VP && inputs.TypeSelect != VT)
        return {};
    if (!hasTwoPhases(inputs, state))
        return QStringLiteral("no two phases");
    // Fixed decimals are used, 2 for Peq or Teq and 3 for the volumes.
    const QString first = inputs.TypeSelect == VP
                              ? QStringLiteral("Peq = ") + text(fixedText(state.Peq, 2)) + QStringLiteral(" atm")
                              : QStringLiteral("Teq = ") + text(fixedText(state.Teq, 2)) + QStringLiteral(" K");
    return first + QStringLiteral("   Vliq = ") + text(fixedText(state.Vliq, 3)) + QStringLiteral(" L/mol   Vgas = ") +
           text(fixedText(state.Vgas, 3)) + QStringLiteral(" L/mol");
}

QString equilibriumLine(const RunInputs& inputs, const RunState& state, const UnitSystem& units) {
    // T-P has no such line, and "no two phases" has no units.
    if (units.classic() || (inputs.TypeSelect != VP && inputs.TypeSelect != VT) || !hasTwoPhases(inputs, state))
        return equilibriumLine(inputs, state);
    const QString first = inputs.TypeSelect == VP
                              ? QStringLiteral("Peq = ") + shownValue(state.Peq, Quantity::Pressure, 2, units)
                              : QStringLiteral("Teq = ") + shownValue(state.Teq, Quantity::Temperature, 2, units);
    return first + QStringLiteral("   Vliq = ") + shownValue(state.Vliq, Quantity::Volume, 3, units) +
           QStringLiteral("   Vgas = ") + shownValue(state.Vgas, Quantity::Volume, 3, units);
}
