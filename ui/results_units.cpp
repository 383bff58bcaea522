// SPDX-License-Identifier: GPL-3.0-or-later
// The results window in the units chosen under "Units" in the chart's menu.

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "chart_figure.h"
#include "fitted_number.h"
#include "number_text.h"
#include "results_window.h"
#include "run_label.h"
#include "switch_menu.h"

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct Preset {
    const char* name;  // as --units takes it
    const char* title;
};
constexpr Preset presets[] = {{"classic", "Classic: K, atm, L/mol"},
                              {"si", "SI: K, Pa, m³/mol"},
                              {"ksi", "kSI: K, kPa, L/mol"},
                              {"eur", "European: °C, bar, L/mol"},
                              {"us", "US: °F, psia, ft³/lbmol"}};

// A label and its value: the field of the inputs or the state it shows, and
// the decimals the window gives it (0: the number as typed).
struct ValueRow {
    const char* label;
    const char* value;
    Quantity quantity;
    int decimals;
};
constexpr ValueRow rows[] = {
    {"Tc_label", "Tc_value", Quantity::Temperature, 0},  {"Pc_label", "Pc_value", Quantity::Pressure, 0},
    {"Tin_label", "Tin_value", Quantity::Temperature, 0}, {"Pin_label", "Pin_value", Quantity::Pressure, 0},
    {"Vin_label", "Vin_value", Quantity::Volume, 0},      {"Pe_label", "Pe_value", Quantity::Pressure, 2},
    {"Te_label", "Te_value", Quantity::Temperature, 2},   {"Vl_label", "Vl_value", Quantity::Volume, 3},
    {"Vg_label", "Vg_value", Quantity::Volume, 3},
};

double modelValue(std::string_view value, const RunInputs& in, const RunState& s) {
    if (value == "Tc_value") return in.Tc;
    if (value == "Pc_value") return in.Pc;
    if (value == "Tin_value") return in.Tin;
    if (value == "Pin_value") return in.Pin;
    if (value == "Vin_value") return in.Vin;
    if (value == "Pe_value") return s.Peq;
    if (value == "Te_value") return s.Teq;
    if (value == "Vl_value") return s.Vliq;
    return s.Vgas;
}

// A unit's name longer than the model's: the label widens over its own side
// (right-aligned labels leftwards), a value after a left-aligned one moves
// right, rather than one covering the other. Back where they were once it fits.
void makeRoomForName(QLabel* label, QLabel* value) {
    for (QLabel* l : {label, value})
        if (!l->property("madeAt").isValid())
            l->setProperty("madeAt", l->geometry());
    const QRect labelAt = label->property("madeAt").toRect(), valueAt = value->property("madeAt").toRect();
    label->setGeometry(labelAt);
    value->setGeometry(valueAt);
    constexpr int Gap = 3;  // px between a name and its value
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + Gap;
    if (needed <= label->contentsRect().width() && (label->alignment() & Qt::AlignRight ||
                                                     labelAt.left() + needed <= valueAt.left()))
        return;
    if (label->alignment() & Qt::AlignRight) {
        const int wider = std::max(labelAt.width(), needed + labelAt.width() - label->contentsRect().width());
        label->setGeometry(labelAt.right() + 1 - wider, labelAt.top(), wider, labelAt.height());
    } else {
        label->resize(std::max(labelAt.width(), needed), labelAt.height());
        value->move(std::max(valueAt.left(), labelAt.left() + needed), valueAt.top());
    }
}

}  // namespace

void ResultsWindow::offerUnits(UnitSystem* units) {
    units_ = units;
    if (fig_) {
        QMenu* menu = new SwitchMenu(QStringLiteral("Units"), fig_->contextMenu());
        auto* group = new QActionGroup(menu);
        for (const Preset& p : presets) {
            QAction* a = menu->addAction(QString::fromUtf8(p.title));
            a->setCheckable(true);
            a->setObjectName(QStringLiteral("units_") + QLatin1String(p.name));
            const UnitSystem system = *presetNamed(p.name);
            a->setChecked(system.T == units->T && system.P == units->P && system.V == units->V);
            group->addAction(a);
            connect(a, &QAction::triggered, this, [this, system] {
                const double M = units_->molarMass;
                *units_ = system;
                units_->molarMass = M;
                showUnits();
            });
        }
        fig_->contextMenu()->addMenu(menu);
    }
    if (!units->classic())
        showUnits();
}

void ResultsWindow::showUnits() {
    const UnitSystem u = shownUnits();
    // The figure moves the model's volumes itself, apart from the measured ones.
    if (fig_)
        fig_->setUnits(*units_);
    const bool twoPhases = hasTwoPhases(inputs_, state_);
    for (const ValueRow& row : rows) {
        auto* label = findChild<QLabel*>(QLatin1String(row.label));
        auto* value = findChild<QLabel*>(QLatin1String(row.value));
        if (!label || !value)
            continue;
        // The label names the unit in parentheses, as the model's first did.
        if (!label->property("modelText").isValid())
            label->setProperty("modelText", label->text());
        const QString model = label->property("modelText").toString();
        const QString unit = text(u.of(row.quantity).name);
        label->setText(QString(model).replace(QLatin1Char('(') + text(modelUnit(row.quantity).name) + QLatin1Char(')'),
                                              QLatin1Char('(') + unit + QLatin1Char(')')));
        makeRoomForName(label, value);
        if (row.decimals > 0 && !twoPhases)
            continue;  // no value to show
        const double x = modelValue(row.value, inputs_, state_);
        // The model's own units, the volume moved or not by a translation, keep the model's texts.
        const double shown = u.show(x, row.quantity);
        if (units_->classic()) {
            value->setText(QString::fromStdString(row.decimals > 0 ? fixedText(shown, row.decimals) : numberText(shown)));
        } else {
            const Unit& in = u.of(row.quantity);
            value->setText(row.decimals > 0
                               ? QString::fromStdString(fixedText(
                                     shown, std::max(decimalsIn(row.decimals, in, u.molarMass), decimalsForDigits(shown, MinDigits))))
                               : QString::number(shown, 'g', 10));
        }
        // Rounded to what the label holds, never cut, as when the window opened.
        fitNumber(value, shown, units_->classic() ? 1 : MinDigits);
    }
}
