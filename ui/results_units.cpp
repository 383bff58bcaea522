// SPDX-License-Identifier: GPL-3.0-or-later
// The results window in the units chosen under "Units" in the chart's menu.

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "chart_figure.h"
#include "field_quantities.h"
#include "fitted_number.h"
#include "number_text.h"
#include "results_window.h"
#include "run_label.h"
#include "switch_menu.h"

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A label and its value: the field of the inputs or the result it shows,
// and the decimals the window gives it (0: the number as typed).
struct ValueRow {
    const char* label;
    const char* value;
    std::string_view field;
    int decimals;
};
constexpr ValueRow rows[] = {
    {"Tc_label", "Tc_value", "Tc", 0},   {"Pc_label", "Pc_value", "Pc", 0},  {"Tin_label", "Tin_value", "Tin", 0},
    {"Pin_label", "Pin_value", "Pin", 0}, {"Vin_label", "Vin_value", "Vin", 0}, {"Pe_label", "Pe_value", "Peq", 2},
    {"Te_label", "Te_value", "Teq", 2},  {"Vl_label", "Vl_value", "Vliq", 3}, {"Vg_label", "Vg_value", "Vgas", 3},
};

// The row's value in the model's units, and its quantity.
std::pair<double, Quantity> modelValue(std::string_view field, const RunInputs& in, const RunState& s) {
    if (const InputQuantity* input = inputQuantity(field))
        return {in.*input->field, input->quantity};
    const ResultQuantity* result = resultQuantity(field);
    return {s.*result->field, result->quantity};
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
        for (const UnitPreset& p : unitPresets()) {
            QAction* a = menu->addAction(QString::fromStdString(p.title()));
            a->setCheckable(true);
            a->setObjectName(QStringLiteral("units_") + text(p.name));
            const UnitSystem system = p.system();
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
        const auto [x, quantity] = modelValue(row.field, inputs_, state_);
        const QString unit = text(u.of(quantity).name);
        label->setText(QString(model).replace(QLatin1Char('(') + text(modelUnit(quantity).name) + QLatin1Char(')'),
                                              QLatin1Char('(') + unit + QLatin1Char(')')));
        makeRoomForName(label, value);
        if (row.decimals > 0 && !twoPhases)
            continue;  // no value to show
        // The model's own units, the volume moved or not by a translation, keep the model's texts.
        const double shown = u.show(x, quantity);
        if (units_->classic()) {
            value->setText(QString::fromStdString(row.decimals > 0 ? fixedText(shown, row.decimals) : numberText(shown)));
        } else {
            const Unit& in = u.of(quantity);
            value->setText(row.decimals > 0
                               ? QString::fromStdString(fixedText(
                                     shown, std::max(decimalsIn(row.decimals, in, u.molarMass), decimalsForDigits(shown, MinDigits))))
                               : QString::number(shown, 'g', 10));
        }
        // Rounded to what the label holds, never cut, as when the window opened.
        fitNumber(value, shown, units_->classic() ? 1 : MinDigits);
    }
}
