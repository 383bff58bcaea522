// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitted_number.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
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

int decimalsForDigits(double x, int digits) {
    if (!std::isfinite(x) || x == 0) return 0;
    return digits - 1 - static_cast<int>(std::floor(std::log10(std::abs(x))));
}

void fitNumber(QLabel* label, double x, int minDigits) {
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
    const int fewest = std::max(0, decimalsForDigits(x, minDigits));
    if (text.find_first_of("eEn") == std::string::npos && point != std::string::npos) {
        for (int decimals = static_cast<int>(text.size() - point - 2); decimals >= fewest && shown.isEmpty(); --decimals) {
            const QString rounded = QString::fromStdString(fixedText(x, decimals));
            if (fits(rounded)) shown = rounded;
        }
    }
    for (int digits = 6; digits >= minDigits - 1 && shown.isEmpty(); --digits) {
        const QString rounded = QString::fromStdString(scientificText(x, digits));
        if (fits(rounded)) shown = rounded;
    }
    // Nothing with the digits asked for fits: the label grows to hold them;
    // with one digit asked for, the shortest form is cut by the label.
    if (shown.isEmpty()) {
        shown = QString::fromStdString(scientificText(x, minDigits - 1));
        if (minDigits > 1)
            label->resize(label->width() + metrics.horizontalAdvance(shown) - room + 1, label->height());
    }
    label->setText(shown);
    label->setToolTip(full);
}
