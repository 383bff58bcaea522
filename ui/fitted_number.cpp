// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitted_number.h"

#include <QLabel>
#include <cstdio>
#include <string>

#include "number_text.h"

namespace {

// x as d.ddde+XX with `digits` after the point, correctly rounded.
std::string scientificText(double x, int digits) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits, x);
    return buffer;
}

}  // namespace

void fitNumber(QLabel* label, double x) {
    const QString full = label->text();
    const int room = label->contentsRect().width();  // px
    const QFontMetrics metrics = label->fontMetrics();
    const auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= room; };
    if (fits(full)) {
        label->setToolTip({});
        return;
    }
    QString shown;
    const std::string text = full.toStdString();
    const std::size_t point = text.find('.');
    if (text.find_first_of("eEn") == std::string::npos && point != std::string::npos) {
        for (int decimals = static_cast<int>(text.size() - point - 2); decimals >= 0 && shown.isEmpty(); --decimals) {
            const QString rounded = QString::fromStdString(fixedText(x, decimals));
            if (fits(rounded)) shown = rounded;
        }
    }
    for (int digits = 6; digits >= 0 && shown.isEmpty(); --digits) {
        const QString rounded = QString::fromStdString(scientificText(x, digits));
        if (fits(rounded)) shown = rounded;
    }
    // Nothing fits: the shortest form, cut by the label, with the full one beside it.
    if (shown.isEmpty()) shown = QString::fromStdString(scientificText(x, 0));
    label->setText(shown);
    label->setToolTip(full);
}
